#pragma once
// Local stand-ins for the three ad network client libraries. They speak the operations the
// game's ad manager calls (start, cache or load, ready, show, call-backs, and for NetworkB its
// text event codes); how long an advert takes to load, how often loading fails, whether a
// network fills at all and whether a video can be skipped come from a NetworkProfile. Every
// draw comes from the network's own seeded stream, so one seed gives the same adverts.
// Adverts play on the one AdScreen in real (unscaled) seconds; the game draws it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Random.h"

namespace eng::ads {

// How a stand-in network behaves.
struct NetworkProfile {
    float readySeconds = 2.f;         // from a load request until the advert is ready
    float failChance = 0.f;           // chance that a load fails (0..1)
    bool fills = true;                // false: a load never completes and never fails
    bool skippable = false;           // a video can be closed before its end
    float interstitialSeconds = 3.f;  // length of an interstitial
    float videoSeconds = 5.f;         // length of a rewarded video
};

enum class AdKind { Interstitial, RewardedVideo };
enum class ShowResult { Finished, Skipped, Failed };

// The advert on screen, if any: one at a time, over everything.
class AdScreen {
  public:
    struct Shown {
        std::string network;
        AdKind kind = AdKind::Interstitial;
        float length = 0.f;
        float elapsed = 0.f;
        bool skippable = false;
        std::function<void(ShowResult)> done;
    };
    static AdScreen& get();
    bool showing() const { return showing_; }
    const Shown& current() const { return shown_; }
    // Seconds until the advert ends by itself.
    float secondsLeft() const;
    // Puts an advert on screen; false (and nothing shown) when one is already showing.
    bool begin(Shown s);
    // Advances the advert; at its end it leaves the screen as watched to the end.
    void tick(float realDt);
    // The player closes it: a skippable advert ends as skipped; false when it cannot close.
    bool close();
    // Drops the advert without a result (a new run).
    void reset();

  private:
    void end(ShowResult r);
    bool showing_ = false;
    Shown shown_;
};

// One advert slot of a network: idle, loading, or ready.
class AdSlot {
  public:
    enum class State { Idle, Loading, Ready };
    // Starts a load when idle; a slot that is loading or ready stays as it is.
    void request(const NetworkProfile& p);
    // Advances a load; returns true when this tick made the load fail.
    bool tick(float dt, const NetworkProfile& p, Rng& rng);
    bool ready() const { return state_ == State::Ready; }
    State state() const { return state_; }
    // Takes the ready advert (the slot becomes idle).
    void consume() { state_ = State::Idle; }

  private:
    State state_ = State::Idle;
    float left_ = 0.f;
};

// Counts of what the networks did, for the run's summary and the tests.
struct NetworkCounts {
    int loadsRequested = 0;
    int loadsFailed = 0;
    int interstitialsShown = 0;
    int videosShown = 0;
    int bannersShown = 0;
};

class NetworkBase {
  public:
    explicit NetworkBase(std::string name, NetworkProfile p, uint64_t seed)
        : name_(std::move(name)), profile_(p), rng_(seed) {}
    virtual ~NetworkBase() = default;
    const std::string& name() const { return name_; }
    const NetworkProfile& profile() const { return profile_; }
    // New behaviour from now on; loads under way go on under it.
    void setProfile(const NetworkProfile& p) { profile_ = p; }
    const NetworkCounts& counts() const { return counts_; }
    bool bannerShown() const { return banner_; }
    // Where the banner was placed: the bottom centre of the screen, else the top centre.
    bool bannerBottom() const { return bannerBottom_; }
    // Advances the network's loads (real seconds).
    virtual void tick(float dt) = 0;

  protected:
    void request(AdSlot& s);
    // Shows the slot's advert on the screen; false when the slot is not ready.
    bool play(AdSlot& s, AdKind kind, std::function<void(ShowResult)> done);
    std::string name_;
    NetworkProfile profile_;
    Rng rng_;
    NetworkCounts counts_;
    bool banner_ = false;
    bool bannerBottom_ = true;
};

// Interstitials only, cached by location; a call-back reports failed loads.
class NetworkA : public NetworkBase {
  public:
    NetworkA(NetworkProfile p, uint64_t seed) : NetworkBase("NetworkA", p, seed) {}
    void create(const std::string& appId, const std::string& appSignature);
    void setAutoCacheAds(bool on) { autoCache_ = on; }
    void cacheInterstitial(const std::string& location);
    bool hasCachedInterstitial(const std::string& location) const;
    bool showInterstitial(const std::string& location);
    void onDidFailToLoadInterstitial(std::function<void(std::string, std::string)> f) {
        onFail_ = std::move(f);
    }
    void tick(float dt) override;

  private:
    bool created_ = false;
    bool autoCache_ = false;
    std::map<std::string, AdSlot> slots_;
    std::function<void(std::string, std::string)> onFail_;
};

// Interstitials, rewarded videos and a banner; reports what happens as text event codes.
class NetworkB : public NetworkBase {
  public:
    NetworkB(NetworkProfile p, uint64_t seed) : NetworkBase("NetworkB", p, seed) {}
    void setSdkKey(const std::string& key) { key_ = key; }
    void initializeSdk() { started_ = !key_.empty(); }
    void setEventReceiver(std::function<void(const std::string&)> f) { onEvent_ = std::move(f); }
    void preloadInterstitial();
    bool hasPreloadedInterstitial() const { return started_ && inter_.ready(); }
    void showInterstitial();
    void loadRewardedInterstitial();
    bool isIncentInterstitialReady() const { return started_ && video_.ready(); }
    // Shows the ready rewarded video; an earned one sends "REWARDAPPROVEDINFO|<amount>".
    void showRewardedInterstitial();
    void showAd(bool bottom) {
        if (started_) banner_ = true, bannerBottom_ = bottom, ++counts_.bannersShown;
    }
    void tick(float dt) override;

  private:
    void send(const std::string& ev) {
        if (onEvent_) onEvent_(ev);
    }
    std::string key_;
    bool started_ = false;
    AdSlot inter_, video_;
    std::function<void(const std::string&)> onEvent_;
};

// Interstitials, rewarded videos and a banner, addressed by placement identifiers.
class NetworkC : public NetworkBase {
  public:
    NetworkC(NetworkProfile p, uint64_t seed) : NetworkBase("NetworkC", p, seed) {}
    // Starts the network; true when it is running (a key is needed).
    bool initialize(const std::string& gameId, bool testMode);
    bool isReady(const std::string& placement);
    // Shows the placement's advert; the call-back (if any) gets how it ended.
    void show(const std::string& placement, std::function<void(ShowResult)> done = {});
    void showBanner(const std::string& placement, bool bottom);
    void tick(float dt) override;
    bool testMode() const { return testMode_; }

  private:
    bool started_ = false;
    bool testMode_ = false;
    std::map<std::string, AdSlot> slots_;
};

}  // namespace eng::ads
