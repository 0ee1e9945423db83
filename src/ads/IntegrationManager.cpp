/*
 * Mediates interstitials and rewarded videos over three ad networks. Awake registers one manager,
 * Start then creates the networks, and after that the adverts are loaded ahead of time by polling
 * sequences and delayed calls. A game event walks an ordered list until one network shows
 * something, while a rewarded video prefers NetworkC and falls back to NetworkB. Both rewarded
 * paths share a single reward slot, which runReward empties when the advert has been earned.
 * Update drives the networks and the shared AdScreen, and keeps the game paused and silent while
 * an advert is up.
 */
#include "ads/IntegrationManager.h"

#include "ads/BannerStrip.h"
#include "ads/NetworkBEvents.h"
#include "core/Names.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/Summary.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/time/Time.h"

namespace dm {

using eng::Wait;
using eng::ads::AdScreen;
using eng::ads::ShowResult;

namespace {

const char* const kNetworkAWhere = "Default";  // NetworkA's default location
const char* const kPlacementVideo = "video";
const char* const kPlacementRewarded = "rewardedVideo";

}  // namespace

// The table is built on the first call and then shared, so the returned pointer stays valid for
// the whole run. OnGameFail (5) gives NetworkC, NetworkB, NetworkA; OnMoreGames (7) gives the
// reverse.
const std::vector<IntegrationManager::adRequest>* IntegrationManager::AdPlacement::of(EventName e) {
    using R = adRequest;
    static const std::vector<std::vector<R>> lists = [] {
        const std::vector<R> cba = {R::NetworkC, R::NetworkB, R::NetworkA};
        const std::vector<R> abc = {R::NetworkA, R::NetworkB, R::NetworkC};
        // Ten entries match the EventName values 0 to 9. An event added as 10 needs a longer
        // table, otherwise the range check below returns nullptr and GameEvent ignores it.
        std::vector<std::vector<R>> l(10, cba);
        l[size_t(EventName::OnMoreGames)] = abc;
        l[size_t(EventName::OnExitScreen)] = abc;
        return l;
    }();
    const int i = int(e);
    if (i < 0 || i >= int(lists.size())) return nullptr;
    return &lists[size_t(i)];
}

// A manager arriving with a later scene destroys its own object and returns before touching the
// screen or the registration, so the first one keeps its networks and its pending reward.
void IntegrationManager::Awake() {
    if (instance_ && instance_.get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    AdScreen::get().reset();  // nothing of an earlier run stays on screen
    config = GetComponent<AdIdsManager>();
    eng::DontDestroyOnLoad(gameObject());
}

void IntegrationManager::Start() {
    if (instance_.get() != this) return;
    // Engages the status with every network marked as not started. startNetworks refuses to run
    // while it is empty, so this has to come before InitializeAds.
    isInitialized = InitializeStatus{};
    InitializeAds();
}

void IntegrationManager::OnDestroy() {
    // A rejected duplicate must not reset the advert screen that the registered manager is using.
    if (instance_.get() != this) return;
    // Time scale and volume are global and would stay at 0 if the manager went away under an
    // advert.
    releaseGame();
    AdScreen::get().reset();
}

void IntegrationManager::InitializeAds() {
    eng::Time::setTimeScale(1.f);
    // Invoke finds its target by this string, so the name must match an entry of ENG_METHODS in
    // the header. The call is made whether or not the networks can start.
    Invoke("LoadMainMenu", 5.f);
    startNetworks();
}

void IntegrationManager::startNetworks() {
    // No identifiers, no networks; and they start once.
    if (!config || !isInitialized || a_) return;
    // Each network draws from its own stream of the run's seed.
    const uint64_t seed = eng::Random::currentSeed();
    // Three different constants give three different seeds for any run seed, and the same run seed
    // gives the same three again. a_ also serves as the mark that the networks have been started.
    a_ = std::make_unique<eng::ads::NetworkA>(profileA, seed ^ 0xA11CE5ull);
    b_ = std::make_unique<eng::ads::NetworkB>(profileB, seed ^ 0xB0B5ull);
    c_ = std::make_unique<eng::ads::NetworkC>(profileC, seed ^ 0xC0FFEEull);
    initializeNetworkCAds();
    initializeNetworkA();
    // Until this delayed call runs, the NetworkB status stays false and has() reports nothing
    // ready there, although b_ already exists.
    Invoke("IntializeNetworkB", 2.f);
}

void IntegrationManager::initializeNetworkCAds() {
    // The network's own answer becomes the status. While it is false, has() refuses NetworkC's
    // adverts whatever the polling sequences find.
    isInitialized->NetworkCAds = c_->initialize(config->networkCAdsKey, config->TestMode);
    LoadNetworkCInterstitial();
    LoadNetworkCRewarded();
    if (config->UsingBanner) StartSequence(BannerWait());
}

void IntegrationManager::initializeNetworkA() {
    a_->create(config->appID, config->appSignature);
    a_->setAutoCacheAds(true);
    a_->cacheInterstitial(kNetworkAWhere);
    // The call-back holds a checked Ref rather than a bare this, so a call arriving after the
    // manager is gone does nothing.
    eng::Ref<IntegrationManager> self(this);
    a_->onDidFailToLoadInterstitial([self](std::string where, std::string error) {
        if (self) self->FailInterstitialLoad(where, error);
    });
    isInitialized->NetworkA = true;
}

void IntegrationManager::IntializeNetworkB() {
    if (!config || !b_) return;
    b_->setSdkKey(config->networkBSdkKey);
    eng::Ref<IntegrationManager> self(this);
    // The receiver is in place before initializeSdk, so events from start-up onwards reach the
    // manager.
    b_->setEventReceiver([self](const std::string& ev) {
        if (self) self->onNetworkBEventReceived(ev);
    });
    b_->initializeSdk();
    isInitialized->NetworkB = true;
    LoadNetworkBInterstital();
    LoadNetworkBRewarded();
}

void IntegrationManager::LoadMainMenu() {
    // Only from the first scene: a run started elsewhere keeps its scene.
    eng::World& w = eng::World::current();
    if (w.activeSceneName() == scenes::Splash) w.loadScene(1);
}

void IntegrationManager::Update() {
    // Unscaled time is needed because holdGame sets the time scale to 0; with scaled time an
    // advert could never run to its end.
    const float dt = eng::Time::unscaledDeltaTime();
    if (a_) a_->tick(dt);
    if (b_) b_->tick(dt);
    if (c_) c_->tick(dt);
    AdScreen& screen = AdScreen::get();
    // The game is held from the frame after the advert came up, so that a caller that pauses
    // as it asks (the pause button) gets its own time scale back afterwards.
    if (screen.showing()) holdGame();
    screen.tick(dt);
    // Tested again after the tick, so an advert that closes in this frame gives the game back in
    // the same frame.
    if (!screen.showing()) releaseGame();
}

void IntegrationManager::holdGame() {
    // Update calls this on each frame of an advert. Without the guard the second call would save
    // the 0 set by the first, and releaseGame would restore a paused, silent game.
    if (holding_) return;
    holding_ = true;
    savedScale_ = eng::Time::timeScale();
    savedVolume_ = eng::AudioListener::volume;
    eng::Time::setTimeScale(0.f);
    eng::AudioListener::volume = 0.f;
}

void IntegrationManager::releaseGame() {
    if (!holding_) return;
    holding_ = false;
    eng::Time::setTimeScale(savedScale_);
    eng::AudioListener::volume = savedVolume_;
}

// --- what the game asks for ---

void IntegrationManager::GameEvent(EventName e) {
    const std::vector<adRequest>* list = placement(e);
    if (!list) return;
    // A network that shows nothing returns false and asks for a load instead, so the walk goes on.
    // For OnExitScreen with only NetworkB ready, NetworkA is asked to cache, NetworkB shows, and
    // NetworkC is not asked.
    for (adRequest r : *list)
        if (showAd(r)) break;
}

bool IntegrationManager::HasRewardedVideo() const {
    return has(isAvailable::NetworkCRewarded) || has(isAvailable::NetworkBRewarded);
}

// With no video ready, onEarned is dropped and only loads are started, so callers check
// HasRewardedVideo first.
void IntegrationManager::ShowRewardedVideo(std::function<void()> onEarned) {
    if (has(isAvailable::NetworkCRewarded)) {
        ShowNetworkCAd_RewardedVideo(std::move(onEarned));
    } else if (has(isAvailable::NetworkBRewarded)) {
        LoadNetworkCRewarded();
        ShowNetworkBRewarded(std::move(onEarned));
    } else {
        LoadNetworkBRewarded();
        LoadNetworkCRewarded();
    }
}

bool IntegrationManager::showAd(adRequest r) {
    switch (r) {
        case adRequest::NetworkA:
            return ShowNetworkA();
        case adRequest::NetworkB:
            return ShowNetworkBInterstial();
        case adRequest::NetworkC:
            return ShowNetworkCSkippable();
    }
    return false;
}

// The status and pointer tests come before the network is asked, so this can be called before
// Start and between the staggered starts. The show methods rely on a true answer when they use the
// network pointers unchecked.
bool IntegrationManager::has(isAvailable kind) const {
    if (!isInitialized) return false;
    switch (kind) {
        case isAvailable::NetworkCRewarded:
            return isInitialized->NetworkCAds && c_ && c_->isReady(kPlacementRewarded);
        case isAvailable::NetworkCInterstitial:
            return isInitialized->NetworkCAds && c_ && c_->isReady(kPlacementVideo);
        case isAvailable::NetworkBInterstitial:
            return isInitialized->NetworkB && b_ && b_->hasPreloadedInterstitial();
        case isAvailable::NetworkBRewarded:
            return isInitialized->NetworkB && b_ && b_->isIncentInterstitialReady();
        case isAvailable::NetworkA:
            return isInitialized->NetworkA && a_ && a_->hasCachedInterstitial(kNetworkAWhere);
    }
    return false;
}

// --- NetworkA ---

bool IntegrationManager::ShowNetworkA() {
    if (has(isAvailable::NetworkA)) return a_->showInterstitial(kNetworkAWhere);
    return RequestNetworkAAd();
}

bool IntegrationManager::RequestNetworkAAd() {
    if (a_ && !a_->hasCachedInterstitial(kNetworkAWhere)) a_->cacheInterstitial(kNetworkAWhere);
    // Caching shows nothing in this call, so false sends GameEvent on to the next network.
    return false;
}

void IntegrationManager::FailInterstitialLoad(const std::string& location,
                                              const std::string& error) {
    eng::Log::info("NetworkA could not load an interstitial at " + location + ": " + error);
    RequestNetworkAAd();
}

// --- NetworkB ---

bool IntegrationManager::ShowNetworkBInterstial() {
    if (has(isAvailable::NetworkBInterstitial)) {
        b_->showInterstitial();
        Invoke("LoadNetworkBInterstital", 10.f);
        return true;
    }
    LoadNetworkBInterstital();
    return false;
}

void IntegrationManager::LoadNetworkBInterstital() {
    if (!b_) return;
    b_->preloadInterstitial();
    (void)b_->isIncentInterstitialReady();
}

void IntegrationManager::LoadNetworkBRewarded() {
    if (b_) b_->loadRewardedInterstitial();
}

void IntegrationManager::ShowNetworkBRewarded(std::function<void()> callback) {
    // The slot is filled before the show, so the reward event finds the action waiting.
    rewardCallBack = std::move(callback);
    // The ready video is shown; the network loads the next one after it.
    b_->showRewardedInterstitial();
    b_->loadRewardedInterstitial();
}

void IntegrationManager::RequestNetworkBBanner() {
    if (b_ && config) b_->showAd(config->bannerPosition == BannerPosition::Bottom);
}

void IntegrationManager::onNetworkBEventReceived(const std::string& ev) {
    if (ev.find("REWARDAPPROVEDINFO") == std::string::npos) return;
    // The amount only decides whether the event counts; it is not handed to the reward.
    // "REWARDAPPROVEDINFO|10" pays once, while "REWARDAPPROVEDINFO|" is logged and pays nothing.
    if (!networkBRewardAmount(ev)) {
        eng::Log::warn("NetworkB reward without a readable amount ignored: " + ev);
        return;
    }
    runReward();
}

void IntegrationManager::runReward() {
    // At most once per advert: the slot is emptied before the action runs.
    auto f = std::exchange(rewardCallBack, nullptr);
    if (!f) return;
    ++rewardsPaid;
    // The action may itself ask for another video: the slot is already free, so the new action is
    // kept.
    f();
}

// --- NetworkC ---

bool IntegrationManager::ShowNetworkCSkippable() {
    if (has(isAvailable::NetworkCInterstitial)) {
        c_->show(kPlacementVideo);
        NetworkCInterstitialLoaded = false;
        Interstital.reset();
        Invoke("LoadNetworkCInterstitial", 10.f);
        return true;
    }
    LoadNetworkCInterstitial();
    return false;
}

void IntegrationManager::LoadNetworkCInterstitial() {
    if (!c_) return;
    // Stopping the earlier wait first leaves at most one poll running for this placement, however
    // often a load is asked for.
    StopSequence(interWait_);
    interWait_ = StartSequence(InterstitialWait());
}

void IntegrationManager::LoadNetworkCRewarded() {
    if (!c_) return;
    StopSequence(rewardWait_);
    rewardWait_ = StartSequence(RewardedWait());
}

void IntegrationManager::ShowNetworkCAd_RewardedVideo(std::function<void()> callback) {
    rewardCallBack = std::move(callback);
    eng::Ref<IntegrationManager> self(this);
    c_->show(kPlacementRewarded, [self](ShowResult r) {
        if (self) self->AdFinished(r);
    });
}

// Only a finished video pays. Every result clears the loaded state and starts waiting for the next
// video.
void IntegrationManager::AdFinished(ShowResult result) {
    if (result == ShowResult::Finished) runReward();
    NetworkCRewardedLoaded = false;
    RewardedAd.reset();
    LoadNetworkCRewarded();
}

eng::Sequence IntegrationManager::InterstitialWait() {
    while (!c_->isReady(kPlacementVideo)) co_await Wait::realSeconds(0.25f);
    Interstital = kPlacementVideo;
    NetworkCInterstitialLoaded = true;
}

eng::Sequence IntegrationManager::RewardedWait() {
    while (!c_->isReady(kPlacementRewarded)) co_await Wait::frames(1);
    RewardedAd = kPlacementRewarded;
    NetworkCRewardedLoaded = true;
}

// NetworkC gets the first chance at the banner. Each failed check adds 1 to count and waits 0.5 s,
// so count reaches 41 after 41 waits, about 20.5 s, and the next check turns to NetworkB.
// Readiness is tested before the limit, so NetworkC still wins if it is ready on that last check.
eng::Sequence IntegrationManager::BannerWait() {
    for (;;) {
        if (c_->isReady(config->BannerPlacemenId)) {
            if (!requestedNetworkBBanner) {
                c_->showBanner(config->BannerPlacemenId,
                               config->bannerPosition == BannerPosition::Bottom);
                networkCBannerShown = true;
            }
            co_return;
        }
        if (count > 40) {
            RequestNetworkBBanner();
            requestedNetworkBBanner = true;
            co_return;
        }
        ++count;
        co_await Wait::realSeconds(0.5f);
    }
}

// A network that has not been created counts as 0, so the totals can be read at any time.
int IntegrationManager::interstitialsShown() const {
    return (a_ ? a_->counts().interstitialsShown : 0) + (b_ ? b_->counts().interstitialsShown : 0) +
           (c_ ? c_->counts().interstitialsShown : 0);
}
int IntegrationManager::videosShown() const {
    return (b_ ? b_->counts().videosShown : 0) + (c_ ? c_->counts().videosShown : 0);
}
int IntegrationManager::bannersShown() const {
    return (b_ ? b_->counts().bannersShown : 0) + (c_ ? c_->counts().bannersShown : 0);
}

void IntegrationManager::registerSummary() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::RunSummary::addContributor("ads", [](nlohmann::json& j) {
        // The world is checked before the manager is looked up, since the summary may be written
        // when no world exists; the figures are then 0.
        const IntegrationManager* m = eng::World::exists() ? Instance() : nullptr;
        j["ads"] = {{"interstitial", m ? m->interstitialsShown() : 0},
                    {"rewarded_video", m ? m->videosShown() : 0},
                    // The banners that came on screen (a network's show call alone is not one).
                    {"banner", m && BannerStrip::live() ? BannerStrip::live()->shown : 0},
                    {"rewards_paid", m ? m->rewardsPaid : 0}};
    });
}

}  // namespace dm
