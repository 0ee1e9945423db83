// The first scene's splash: shown from the first frame, its bar following the work that gets
// the menu ready and the start-up wait, until the ad manager moves on to the menu five seconds
// later, once.
#include <gtest/gtest.h>

#include <string>

#include "core/Names.h"
#include "platform/ui/UIText.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScreen.h"
#include "support/GameFixture.h"

using namespace dm;

namespace {

struct Splash : GameFixture {
    void seconds(float s) { frames(int(s * 60.f + 0.5f)); }
};

}  // namespace

TEST_F(Splash, TheSplashShowsFromTheFirstFrameAndTheMenuLoadsOnceAfterFiveSeconds) {
    world->loadSceneNow(scenes::Splash);
    const int loads = world->sceneLoadCount();
    frames(1);
    SplashScreen* splash = eng::FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr) << "no splash in the first scene";
    ASSERT_TRUE(splash->percentage && splash->filler && splash->status);
    EXPECT_TRUE(splash->gameObject()->activeInHierarchy());
    EXPECT_TRUE(eng::GameObject::Find("GameName")->activeInHierarchy());
    // The bar only grows, and is full as the menu comes.
    int last = -1;
    while (world->time().unscaledTime < 4.95) {
        const int shown = std::stoi(splash->percentage->text);
        EXPECT_GE(shown, last) << "at " << world->time().unscaledTime << " s";
        last = shown;
        ASSERT_EQ(world->activeSceneName(), scenes::Splash)
            << "the menu came before five seconds, at " << world->time().unscaledTime << " s";
        frames(1);
    }
    EXPECT_GE(last, 98);
    EXPECT_EQ(splash->status->text, "Ready");
    EXPECT_FLOAT_EQ(splash->workDone(), 1.f);
    seconds(0.3f);
    EXPECT_EQ(world->activeSceneName(), scenes::MainMenu);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_EQ(eng::FindObjectOfType<SplashScreen>(), nullptr) << "the splash outlived its scene";
    seconds(8.f);
    EXPECT_EQ(world->activeSceneName(), scenes::MainMenu);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1) << "the menu was loaded more than once";
}

TEST_F(Splash, TheBarFollowsTheWorkThatIsNotDoneYet) {
    world->loadSceneNow(scenes::Splash);
    SplashScreen* splash = eng::FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    // Work that takes two seconds of frames holds the bar at half its share until it ends.
    int left = 120;
    splash->tasks = {
        {"Slow work", [&] { return --left <= 0; }, [&] { return 1.f - left / 120.f; }}};
    frames(61);
    EXPECT_EQ(splash->status->text, "Slow work");
    EXPECT_NEAR(splash->workDone(), 0.5f, 0.02f);
    EXPECT_NEAR(splash->progress(), 0.25f + 0.5f * 61.f / 300.f, 0.02f);
    frames(62);
    EXPECT_EQ(splash->status->text, "Ready");
}
