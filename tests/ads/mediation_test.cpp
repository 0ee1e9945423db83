// The ad manager over its three stand-in networks: the placement order at game events, the
// fall-back of rewarded videos, NetworkB's event codes, the banner wait, and the game held
// under an advert.
#include <optional>

#include "ads/AdsFile.h"
#include "ads/AdsFixture.h"
#include "ads/NetworkBEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/os/Paths.h"
#include "platform/time/Time.h"

using namespace ads_test;
using dm::EventName;
using dm::IntegrationManager;
using eng::ads::AdScreen;

namespace {

// Runs the ad manager over three networks whose behaviour each test picks, and checks which one
// shows, what gets paid and what the game gets back. A test calls install(), lets seconds() pass
// so the loads can finish, asks for an advert by a game event or a direct request, and plays it
// out with watch(). The screen is one shared object behind AdScreen::get(), while the counters are
// read from the manager and its networks. The two plain TESTs need no manager and check the
// reading of NetworkB's event text and of the ads file.
struct Mediation : GameFixture {
    IntegrationManager* m = nullptr;
    void install(NetworkProfile a, NetworkProfile b, NetworkProfile c, bool ids = true,
                 bool banner = false) {
        m = installManager(a, b, c, ids, banner);
    }
    // Sixty frames make a second, and the added half rounds to the nearest frame: 19.5 s gives
    // 1170 frames.
    void seconds(float s) { frames(int(s * 60.f + 0.5f)); }
    // Plays the advert on screen to its end.
    void watch() {
        // Gives up after 1800 frames, or 30 s, without a failure of its own, so the checks after
        // it must catch an advert that stays up.
        for (int i = 0; i < 60 * 30 && AdScreen::get().showing(); ++i) frames(1);
    }
};

}  // namespace

TEST(NetworkBEvents, OnlyAGrantWithADecimalAmountPays) {
    struct Case {
        const char* ev;
        std::optional<double> amount;
    };
    // An empty optional means that nothing is paid. The sign is kept, so -3 is still an amount,
    // and text after a second bar is ignored, so "5|x" gives 5. An exponent, a leading space or a
    // missing number gives no amount, and neither does a number behind another event's name, as in
    // LOADFAILED|10.
    for (const Case& c : {Case{"REWARDAPPROVEDINFO|10", 10.0}, Case{"REWARDAPPROVEDINFO|2.5", 2.5},
                          Case{"REWARDAPPROVEDINFO|-3", -3.0}, Case{"REWARDAPPROVEDINFO", {}},
                          Case{"REWARDAPPROVEDINFO|", {}}, Case{"REWARDAPPROVEDINFO|ten", {}},
                          Case{"REWARDAPPROVEDINFO|1e3", {}}, Case{"REWARDAPPROVEDINFO| 5", {}},
                          Case{"REWARDAPPROVEDINFO|5|x", 5.0}, Case{"DISPLAYEDINTER", {}},
                          Case{"VIDEOBEGAN", {}}, Case{"HIDDENINTER", {}}, Case{"VIDEOSTOPPED", {}},
                          Case{"LOADEDINTER", {}}, Case{"LOADFAILED|10", {}}}) {
        SCOPED_TRACE(c.ev);
        EXPECT_EQ(dm::networkBRewardAmount(c.ev), c.amount);
    }
}

TEST_F(Mediation, NetworkBEventsRunThePendingRewardOnceAndOnlyOnAGrant) {
    install(neverFills(), fills(0.5f), neverFills());
    seconds(3.f);
    int paid = 0;
    m->ShowNetworkBRewarded([&] { ++paid; });
    watch();  // the stand-in sends REWARDAPPROVEDINFO|10 at the end
    EXPECT_EQ(paid, 1);
    // The grant at the end of the video used up the call-back, so a repeated grant finds nothing
    // to run.
    m->onNetworkBEventReceived("REWARDAPPROVEDINFO|10");
    EXPECT_EQ(paid, 1) << "the call-back ran twice for one video";
    m->ShowNetworkBRewarded([&] { ++paid; });
    // Takes the second video off the screen before its end can send a grant, so the events sent by
    // hand below are the only ones that could pay.
    AdScreen::get().reset();
    for (const char* ev : {"REWARDAPPROVEDINFO", "REWARDAPPROVEDINFO|x", "VIDEOSTOPPED"})
        m->onNetworkBEventReceived(ev);
    EXPECT_EQ(paid, 1);
    // Events that are not a readable grant leave the call-back waiting, so a later grant could
    // still pay it.
    EXPECT_TRUE(m->hasRewardCallBack());
}

TEST_F(Mediation, GameEventsTryTheirNetworksInPlacementOrder) {
    // Every network ready: the first of each list shows.
    install(fills(0.1f), fills(0.1f), fills(0.1f));
    seconds(3.f);
    m->GameEvent(EventName::OnGameComplete);
    EXPECT_EQ(AdScreen::get().current().network, "NetworkC");
    watch();
    m->GameEvent(EventName::OnExitScreen);
    EXPECT_EQ(AdScreen::get().current().network, "NetworkA");
    watch();
    EXPECT_EQ(m->interstitialsShown(), 2);
    // The walk through a placement stops at the first network that shows, so NetworkB is not
    // reached in either event.
    EXPECT_EQ(m->networkB()->counts().interstitialsShown, 0) << "NetworkB asked after a show";
    EXPECT_EQ(m->placement(EventName(10)), nullptr);
    EXPECT_EQ(m->placement(EventName(-1)), nullptr);
    m->GameEvent(EventName(12));  // outside the events: nothing, no crash
    EXPECT_FALSE(AdScreen::get().showing());
}

TEST_F(Mediation, OnlyNetworkAReadyMakesTheOthersLoadAndShowsNetworkA) {
    install(fills(0.1f), neverFills(), neverFills());
    seconds(3.f);
    const int bLoads = m->networkB()->counts().loadsRequested;
    // NetworkC comes first for OnGameComplete, as the test above shows, so it has to be without an
    // interstitial for NetworkA to get its turn.
    ASSERT_FALSE(m->has(IntegrationManager::isAvailable::NetworkCInterstitial));
    m->GameEvent(EventName::OnGameComplete);
    ASSERT_TRUE(AdScreen::get().showing());
    EXPECT_EQ(AdScreen::get().current().network, "NetworkA");
    EXPECT_GE(m->networkC()->counts().loadsRequested, 1);
    EXPECT_GE(m->networkB()->counts().loadsRequested, bLoads);
    watch();
    // NetworkA caches the next one by itself.
    seconds(0.5f);
    m->GameEvent(EventName::OnGameFail);
    EXPECT_EQ(AdScreen::get().current().network, "NetworkA");
}

TEST_F(Mediation, ARewardedVideoFallsBackFromANetworkThatNeverFills) {
    install(neverFills(), fills(0.5f), neverFills());
    seconds(1.f);
    EXPECT_FALSE(m->HasRewardedVideo()) << "NetworkB starts 2 s after the others";
    // Three seconds have now passed, one of them after NetworkB's late start, so its video can be
    // ready.
    seconds(2.f);
    ASSERT_TRUE(m->HasRewardedVideo());
    int paid = 0;
    m->ShowRewardedVideo([&] { ++paid; });
    ASSERT_TRUE(AdScreen::get().showing());
    EXPECT_EQ(AdScreen::get().current().network, "NetworkB");
    EXPECT_EQ(AdScreen::get().current().kind, eng::ads::AdKind::RewardedVideo);
    watch();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(m->rewardsPaid, 1);
}

TEST_F(Mediation, ASkippedNetworkCVideoPaysNothingAndLoadsTheNext) {
    install(neverFills(), neverFills(), fills(0.5f, /*skippable=*/true));
    seconds(1.f);
    ASSERT_TRUE(m->HasRewardedVideo());
    int paid = 0;
    m->ShowRewardedVideo([&] { ++paid; });
    ASSERT_EQ(AdScreen::get().current().network, "NetworkC");
    // Half a second in, the video is still running, so the close below is a skip and not its
    // normal end.
    frames(30);
    ASSERT_TRUE(AdScreen::get().close());
    frames(2);
    EXPECT_EQ(paid, 0);
    // The flag drops with the skipped video and must come up again within the next second, or
    // NetworkC would have no further video to offer.
    EXPECT_FALSE(m->NetworkCRewardedLoaded);
    seconds(1.f);
    EXPECT_TRUE(m->NetworkCRewardedLoaded) << "no new rewarded wait after the skip";
}

TEST_F(Mediation, ASecondRequestReplacesThePendingReward) {
    install(neverFills(), fills(0.5f), fills(0.5f));
    seconds(3.f);
    int first = 0, second = 0;
    m->ShowRewardedVideo([&] { ++first; });  // NetworkC's video
    ASSERT_EQ(AdScreen::get().current().network, "NetworkC");
    m->ShowNetworkBRewarded([&] { ++second; });  // screen busy: only the call-back changes
    watch();
    // Both requests share one pending call-back. NetworkC's video is the one that ends, yet it
    // pays the call-back that came with the NetworkB request, and the first is dropped.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Mediation, NetworksThatFailEveryLoadNeverOfferAVideoAndKeepAsking) {
    install(failsEveryLoad(), failsEveryLoad(), failsEveryLoad());
    seconds(10.f);
    EXPECT_FALSE(m->HasRewardedVideo());
    int paid = 0;
    m->ShowRewardedVideo([&] { ++paid; });
    m->GameEvent(EventName::OnGameComplete);
    EXPECT_FALSE(AdScreen::get().showing());
    EXPECT_EQ(paid, 0);
    // NetworkA's failure call-back asks again after each failed load.
    EXPECT_GE(m->networkA()->counts().loadsFailed, 5);
    // Each failure leads to exactly one new request, so the only difference is the load still
    // under way: 5 failures go with 6 requests.
    EXPECT_EQ(m->networkA()->counts().loadsRequested, m->networkA()->counts().loadsFailed + 1);
}

TEST_F(Mediation, WithoutIdentifiersNoNetworkStarts) {
    install(fills(0.1f), fills(0.1f), fills(0.1f), /*ids=*/false);
    seconds(3.f);
    EXPECT_FALSE(m->HasRewardedVideo());
    m->GameEvent(EventName::OnGameComplete);
    EXPECT_FALSE(AdScreen::get().showing());
    // The optional holds a value even when no network starts, so the flags inside it tell the
    // result, not its presence.
    ASSERT_TRUE(m->isInitialized.has_value());
    EXPECT_FALSE(m->isInitialized->NetworkA || m->isInitialized->NetworkB ||
                 m->isInitialized->NetworkCAds);
}

TEST_F(Mediation, NetworkBsBannerIsAskedForOnceWhenNetworkCsNeverComes) {
    install(neverFills(), fills(0.5f), neverFills(), true, /*banner=*/true);
    // The two waits bracket the request: it has not been made at 19.5 s and has been made by 21 s.
    seconds(19.5f);
    EXPECT_FALSE(m->requestedNetworkBBanner);
    seconds(1.5f);
    EXPECT_TRUE(m->requestedNetworkBBanner);
    EXPECT_EQ(m->count, 41);
    EXPECT_EQ(m->networkB()->counts().bannersShown, 1);
    // Five more seconds would show a second request as a higher banner count.
    seconds(5.f);
    EXPECT_EQ(m->bannersShown(), 1);
    EXPECT_FALSE(m->networkCBannerShown);
}

TEST_F(Mediation, TheGameIsPausedAndSilentUnderAnAdvertAndGetsItsStateBack) {
    install(neverFills(), neverFills(), fills(0.2f));
    seconds(1.f);
    // A volume other than full shows that the old value comes back, and not just a fixed 1.
    eng::AudioListener::volume = 0.7f;
    m->GameEvent(EventName::OnGameComplete);
    ASSERT_TRUE(AdScreen::get().showing());
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(eng::AudioListener::volume, 0.f);
    watch();
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.7f);
    // A caller that pauses as it asks (the pause button) keeps its pause.
    seconds(11.f);
    m->GameEvent(EventName::OnGamePause);
    ASSERT_TRUE(AdScreen::get().showing());
    // The time scale is already 0 under the advert, so this changes no number, but the end of the
    // advert must now leave it at 0 where the first advert brought back 1.
    eng::Time::setTimeScale(0.f);
    watch();
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    // The volume is static and outlives the test, so it is put back to full for the tests that
    // follow.
    eng::AudioListener::volume = 1.f;
}

TEST(AdsFile, TheShippedFileIsReadAndFaultsNameTheirKey) {
    std::vector<std::string> faults;
    EXPECT_TRUE(dm::AdsFileReader::read(dm::AdsFileReader::defaultPath(), &faults));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();

    const std::string net = R"({"readySeconds": 1, "failChance": 0, "skippable": true,
        "interstitialSeconds": 2, "videoSeconds": 3})";
    const std::string ids = R"({"TestMode": true, "UsingBanner": false, "BannerPlacemenId": "b",
        "bannerPosition": "Bottom", "networkCAdsKey": "c", "networkBSdkKey": "b", "appID": "a",
        "appSignature": "s"})";
    // Only NetworkA's block and the ids can be varied; NetworkB and NetworkC keep the sound
    // values, and an empty second argument means the sound ids.
    auto file = [&](const std::string& a, const std::string& i = "") {
        return "{\"ids\": " + (i.empty() ? ids : i) + ", \"NetworkA\": " + a +
               ", \"NetworkB\": " + net + ", \"NetworkC\": " + net + "}";
    };
    faults.clear();
    // The unchanged text has to pass first, so that each refusal below comes from the one thing
    // its case changes.
    ASSERT_TRUE(dm::AdsFileReader::parse(file(net), "ads.json", &faults)) << faults.front();
    struct Case {
        std::string text, fault;
    };
    const std::string noFill = R"({"readySeconds": 1, "failChance": 1.5, "skippable": true,
        "interstitialSeconds": 2, "videoSeconds": 3})";
    const std::string noLength = R"({"readySeconds": 1, "failChance": 0, "skippable": true,
        "interstitialSeconds": 0, "videoSeconds": 3})";
    const std::string extra = R"({"readySeconds": 1, "failChance": 0, "skippable": true,
        "interstitialSeconds": 2, "videoSeconds": 3, "speed": 2})";
    std::string badPos = ids;
    // The 8 is the length of "Bottom" with its two quotes, so the result stays valid JSON and only
    // the value is wrong.
    badPos.replace(badPos.find("\"Bottom\""), 8, "\"Left\"");
    // The last three cases break the shape of the file instead of a value: no network blocks, an
    // array at the top, and text that is not JSON.
    for (const Case& c : {Case{file(noFill), "ads.json: NetworkA.failChance: 1.5 is not"},
                          Case{file(noLength), "ads.json: NetworkA.interstitialSeconds: 0"},
                          Case{file(extra), "ads.json: NetworkA.speed"},
                          Case{file(net, badPos), "ads.json: ids.bannerPosition: \"Left\""},
                          Case{"{\"ids\": " + ids + "}", "ads.json"}, Case{"[1]", "ads.json"},
                          Case{"{", "ads.json: not a JSON ads file"}}) {
        faults.clear();
        EXPECT_FALSE(dm::AdsFileReader::parse(c.text, "ads.json", &faults));
        ASSERT_FALSE(faults.empty());
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected text but may go on after it.
        EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
    }
}
