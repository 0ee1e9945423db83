/*
 * Simulates advert loading and showing for three networks. A request puts a slot into loading, the
 * network's tick counts it down to ready or back to idle on failure, and play moves a ready advert
 * from its slot to the one shared AdScreen. AdScreen ends it from its own tick or from close and
 * runs the call-back. Networks and screen advance only when ticked, so both need a tick.
 */
#include "platform/ads/AdNetworks.h"

#include <cmath>

namespace eng::ads {

AdScreen& AdScreen::get() {
    static AdScreen s;
    return s;
}

float AdScreen::secondsLeft() const {
    return showing_ ? std::max(0.f, shown_.length - shown_.elapsed) : 0.f;
}

bool AdScreen::begin(Shown s) {
    if (showing_) return false;
    shown_ = std::move(s);
    shown_.elapsed = 0.f;
    showing_ = true;
    return true;
}

void AdScreen::tick(float realDt) {
    if (!showing_) return;
    // A negative step counts as 0, so an advert never runs backwards.
    shown_.elapsed += std::max(0.f, realDt);
    if (shown_.elapsed >= shown_.length) end(ShowResult::Finished);
}

bool AdScreen::close() {
    if (!showing_) return false;
    // An advert that has run its full length counts as finished even if it could be skipped.
    // Before that, a skippable 5 s video closed at 2 s ends as skipped.
    if (shown_.elapsed >= shown_.length) return end(ShowResult::Finished), true;
    if (!shown_.skippable) return false;
    end(ShowResult::Skipped);
    return true;
}

void AdScreen::reset() {
    showing_ = false;
    shown_ = {};
}

void AdScreen::end(ShowResult r) {
    // The screen is free before the call-back runs, so the call-back may show the next one.
    auto done = std::move(shown_.done);
    showing_ = false;
    shown_ = {};
    if (done) done(r);
}

void AdSlot::request(const NetworkProfile& p) {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    left_ = p.readySeconds;
}

bool AdSlot::tick(float dt, const NetworkProfile& p, Rng& rng) {
    // With fills false the countdown does not move, so the slot stays loading.
    if (state_ != State::Loading || !p.fills) return false;
    left_ -= dt;
    if (left_ > 0.f) return false;
    // The stream is drawn from only when a countdown ends and failChance is above 0, so adding
    // draws elsewhere would change the adverts a seed gives.
    if (p.failChance > 0.f && rng.value() < p.failChance) {
        state_ = State::Idle;
        return true;
    }
    state_ = State::Ready;
    return false;
}

void NetworkBase::request(AdSlot& s) {
    // Counted before the slot changes state, so repeated requests during one load count once.
    if (s.state() == AdSlot::State::Idle) ++counts_.loadsRequested;
    s.request(profile_);
}

bool NetworkBase::play(AdSlot& s, AdKind kind, std::function<void(ShowResult)> done) {
    // Both checks come before the slot is consumed, so a refused show leaves a ready advert ready.
    if (!s.ready() || AdScreen::get().showing()) return false;
    AdScreen::Shown sh;
    sh.network = name_;
    sh.kind = kind;
    sh.length = kind == AdKind::Interstitial ? profile_.interstitialSeconds : profile_.videoSeconds;
    // An interstitial can be closed at any time; the profile decides only for videos.
    sh.skippable = kind == AdKind::Interstitial || profile_.skippable;
    sh.done = std::move(done);
    s.consume();
    AdScreen::get().begin(std::move(sh));
    ++(kind == AdKind::Interstitial ? counts_.interstitialsShown : counts_.videosShown);
    return true;
}

// --- NetworkA ---

void NetworkA::create(const std::string& appId, const std::string& appSignature) {
    created_ = !appId.empty() && !appSignature.empty();
}

void NetworkA::cacheInterstitial(const std::string& location) {
    if (created_) request(slots_[location]);
}

bool NetworkA::hasCachedInterstitial(const std::string& location) const {
    auto it = slots_.find(location);
    return created_ && it != slots_.end() && it->second.ready();
}

bool NetworkA::showInterstitial(const std::string& location) {
    if (!created_ || !play(slots_[location], AdKind::Interstitial, {})) return false;
    // play has just made the slot idle, so this starts the next load while the advert is still on
    // screen.
    if (autoCache_) cacheInterstitial(location);
    return true;
}

void NetworkA::tick(float dt) {
    for (auto& [loc, s] : slots_)
        if (s.tick(dt, profile_, rng_)) {
            ++counts_.loadsFailed;
            // The slot is already idle here, so the receiver may cache the same location again. A
            // new location is fine too, since inserting into a std::map keeps the loop's iterators
            // valid.
            if (onFail_) onFail_(loc, "no fill");
        }
}

// --- NetworkB ---

void NetworkB::preloadInterstitial() {
    if (started_) request(inter_);
}

void NetworkB::showInterstitial() {
    if (!started_) return;
    if (play(inter_, AdKind::Interstitial, [this](ShowResult) { send("HIDDENINTER"); }))
        send("DISPLAYEDINTER");
}

void NetworkB::loadRewardedInterstitial() {
    if (started_) request(video_);
}

void NetworkB::showRewardedInterstitial() {
    if (!started_) return;
    // A video watched to the end sends the reward, VIDEOSTOPPED and HIDDENINTER, in that order; a
    // skipped one sends only the last two. VIDEOBEGAN comes before them, as the call-back waits
    // for the advert's end.
    const bool shown = play(video_, AdKind::RewardedVideo, [this](ShowResult r) {
        if (r == ShowResult::Finished) send("REWARDAPPROVEDINFO|10");
        send("VIDEOSTOPPED");
        send("HIDDENINTER");
    });
    if (shown) send("VIDEOBEGAN");
}

void NetworkB::tick(float dt) {
    // The state before the tick tells a load that completes now from an advert that was ready
    // already, so LOADEDINTER goes out once per load.
    const bool interLoading = inter_.state() == AdSlot::State::Loading;
    if (inter_.tick(dt, profile_, rng_))
        ++counts_.loadsFailed, send("LOADFAILED");
    else if (interLoading && inter_.ready())
        send("LOADEDINTER");
    // A video that becomes ready sends no event; isIncentInterstitialReady has to be polled.
    if (video_.tick(dt, profile_, rng_)) ++counts_.loadsFailed, send("LOADFAILED");
}

// --- NetworkC ---

bool NetworkC::initialize(const std::string& gameId, bool testMode) {
    started_ = !gameId.empty();
    testMode_ = testMode;
    return started_;
}

bool NetworkC::isReady(const std::string& placement) {
    if (!started_) return false;
    AdSlot& s = slots_[placement];
    // The network loads its placements by itself: asking starts a load when none is under way.
    request(s);
    // The first call for a placement returns false, because a load completes only in tick.
    return s.ready();
}

void NetworkC::show(const std::string& placement, std::function<void(ShowResult)> done) {
    AdSlot& s = slots_[placement];
    const AdKind kind = placement == "rewardedVideo" ? AdKind::RewardedVideo : AdKind::Interstitial;
    // play gets a copy of done, so done can still be called with Failed when the show is refused.
    if (!started_ || !play(s, kind, done))
        if (done) done(ShowResult::Failed);
}

void NetworkC::showBanner(const std::string& placement, bool bottom) {
    // The banner needs a ready slot but does not consume it. Only isReady starts a load here, so
    // it has to be called for the placement beforehand.
    if (started_ && slots_[placement].ready())
        banner_ = true, bannerBottom_ = bottom, ++counts_.bannersShown;
}

void NetworkC::tick(float dt) {
    for (auto& [p, s] : slots_)
        if (s.tick(dt, profile_, rng_)) ++counts_.loadsFailed;
}

}  // namespace eng::ads
