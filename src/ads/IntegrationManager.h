#pragma once
// The ad manager: interstitials at game events and rewarded videos, mediated over the three
// ad networks. Reached through its static Instance, which is null when the manager does not
// exist. Everything runs on the main thread: its waits are sequences of the frame loop and
// the networks' call-backs arrive from the frame too.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdIdsManager.h"
#include "ads/EventName.h"
#include "platform/ads/AdNetworks.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/World.h"

namespace dm {

class IntegrationManager : public eng::Behaviour {
    ENG_METHODS(IntegrationManager, Behaviour) {
        t.add("LoadMainMenu", &IntegrationManager::LoadMainMenu);
        t.add("IntializeNetworkB", &IntegrationManager::IntializeNetworkB);
        t.add("LoadNetworkBInterstital", &IntegrationManager::LoadNetworkBInterstital);
        t.add("LoadNetworkCInterstitial", &IntegrationManager::LoadNetworkCInterstitial);
    }

  public:
    // Which network to ask.
    enum class adRequest : int { NetworkA = 0, NetworkB = 1, NetworkC = 2 };
    // Which advert kind to test.
    enum class isAvailable : int {
        NetworkCRewarded = 0,
        NetworkCInterstitial = 1,
        NetworkBInterstitial = 2,
        NetworkBRewarded = 3,
        NetworkA = 4,
    };
    // Which networks have been started.
    struct InitializeStatus {
        bool NetworkCAds = false;
        bool NetworkB = false;
        bool NetworkA = false;
    };
    // The ordered list of networks tried at each game event.
    class AdPlacement {
      public:
        // e's list, or nullptr for a value outside the events.
        static const std::vector<adRequest>* of(EventName e);
    };

    // False: the first scene's manager starts without identifiers, so no advert shows (runs
    // driven by an automation script, until the script asks for adverts).
    static inline bool startsNetworks = true;

    // Adds the adverts shown by kind and the rewards paid to the run's summary (once).
    static void registerSummary();

    // The live manager, or nullptr.
    static IntegrationManager* Instance() { return instance_.get(); }

    // How the stand-in networks behave (set before the first frame).
    eng::ads::NetworkProfile profileA, profileB, profileC;

    // Registers the first instance (surviving loads); a later one destroys its object.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the networks with config's identifiers, once. The first frame does it; a manager
    // given its identifiers later (a script that asks for adverts) calls it itself.
    void startNetworks();

    // Reports a game event; may show an interstitial.
    void GameEvent(EventName e);
    // True when a rewarded video is ready.
    virtual bool HasRewardedVideo() const;
    // Shows a rewarded video and runs onEarned once it has been earned (the rewarded-video
    // call-back); a skipped or failed video never runs it.
    virtual void ShowRewardedVideo(std::function<void()> onEarned);

    const std::vector<adRequest>* placement(EventName e) const { return AdPlacement::of(e); }
    bool showAd(adRequest r);
    bool has(isAvailable kind) const;

    bool ShowNetworkA();
    bool RequestNetworkAAd();
    void FailInterstitialLoad(const std::string& location, const std::string& error);
    bool ShowNetworkBInterstial();
    void LoadNetworkBInterstital();
    void LoadNetworkBRewarded();
    void ShowNetworkBRewarded(std::function<void()> callback);
    void RequestNetworkBBanner();
    void onNetworkBEventReceived(const std::string& ev);
    bool ShowNetworkCSkippable();
    void LoadNetworkCInterstitial();
    void LoadNetworkCRewarded();
    void ShowNetworkCAd_RewardedVideo(std::function<void()> callback);
    void AdFinished(eng::ads::ShowResult result);
    void LoadMainMenu();
    void IntializeNetworkB();

    // State, readable for the game and the tests.
    AdIdsManager* config = nullptr;
    std::optional<InitializeStatus> isInitialized;
    bool NetworkCRewardedLoaded = false;
    bool NetworkCInterstitialLoaded = false;
    int count = 0;
    bool requestedNetworkBBanner = false;
    bool networkCBannerShown = false;
    bool hasRewardCallBack() const { return bool(rewardCallBack); }
    eng::ads::NetworkA* networkA() const { return a_.get(); }
    eng::ads::NetworkB* networkB() const { return b_.get(); }
    eng::ads::NetworkC* networkC() const { return c_.get(); }
    // Adverts shown and rewards paid in this run.
    int interstitialsShown() const;
    int videosShown() const;
    int bannersShown() const;
    int rewardsPaid = 0;

  protected:
    static inline eng::Ref<IntegrationManager> instance_;  // the registered manager

  private:
    void InitializeAds();
    void initializeNetworkCAds();
    void initializeNetworkA();
    void runReward();
    eng::Sequence InterstitialWait();
    eng::Sequence RewardedWait();
    eng::Sequence BannerWait();

    std::function<void()> rewardCallBack;                // one slot: a new request replaces it
    std::optional<std::string> RewardedAd, Interstital;  // NetworkC's loaded placements
    eng::SequenceHandle interWait_ = 0, rewardWait_ = 0;
    std::unique_ptr<eng::ads::NetworkA> a_;
    std::unique_ptr<eng::ads::NetworkB> b_;
    std::unique_ptr<eng::ads::NetworkC> c_;
    // The game under an advert: paused and silent, restored when it leaves.
    float savedScale_ = 1.f;
    float savedVolume_ = 1.f;
    bool holding_ = false;
    void holdGame();
    void releaseGame();
};

}  // namespace dm
