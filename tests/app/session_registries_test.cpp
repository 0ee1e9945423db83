// Every session's world starts with the game's own scenes and templates, and nothing a
// previous session added to its registries carries over.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/Names.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "scenes/Scenes.h"

TEST(SessionRegistries, ANewSessionStartsWithItsOwn) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    dm::SessionOptions opts;
    opts.headless = true;
    {
        dm::GameSession first(opts);
        first.world().registerScene("Leftover", 77, [] {});
        first.world().registerTemplate("leftover", [](eng::GameObject&) {});
        first.world().registerScene(dm::scenes::MainMenu, 78, [] {});  // replaces the menu
    }
    dm::GameSession second(opts);
    eng::World& w = second.world();
    EXPECT_EQ(w.sceneByName("Leftover"), nullptr);
    EXPECT_FALSE(w.hasTemplate("leftover"));
    ASSERT_NE(w.sceneByName(dm::scenes::MainMenu), nullptr);
    EXPECT_EQ(w.sceneByName(dm::scenes::MainMenu)->buildIndex, dm::kSceneMainMenu);
    EXPECT_NE(w.sceneByIndex(dm::kSceneSplash), nullptr);
    EXPECT_NE(w.sceneByName(dm::scenes::Drenmoor), nullptr);
}
