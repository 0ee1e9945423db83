// Shipped levels fought from a mounted machine: the battle hands the player the level's
// controller, the HUD shows that machine's panel with its compass and missile button, and the
// bot wins the level from it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "player/AllGameControllers.h"

using namespace dm;
using nlohmann::json;

namespace {

// Looks for one live object among all those with the name: an inactive namesake, or one about to
// be destroyed, does not end the search.
bool shown(eng::World& w, const std::string& name) {
    for (auto& o : w.objects())
        if (o->name == name && o->activeInHierarchy() && !o->destroyPending()) return true;
    return false;
}

}  // namespace

TEST(MachineLevels, TheLevelsMachineIsMannedItsCompassShowsAndTheBotWinsFromIt) {
    struct Case {
        int mission, level, controller;
    };
    for (const Case c : {Case{1, 4, 3}, Case{1, 7, 2}}) {
        SCOPED_TRACE("M" + std::to_string(c.mission) + " L" + std::to_string(c.level));
        // The settings store and the quit state belong to the process, not to a session, so both
        // are renewed before each case builds its session.
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Prefs::SetInt("tutorialCompleted", 1);
        eng::Application::resetQuit();
        SessionOptions opts;
        opts.scene = "Drenmoor";
        opts.mission = c.mission;
        opts.level = c.level;
        opts.seed = 1;
        opts.autoplay = true;
        GameSession session(opts);
        ASSERT_TRUE(session.start(nullptr));
        // Each stays true once set, because the battle's objects are no longer there to look at
        // when the bot has gone back to the menu.
        bool manned = false, compass = false, missileButton = false;
        // At most 18000 frames, which is 300 seconds at 60 a second; a battle still undecided by
        // then fails the result check below.
        for (int f = 0; f < 60 * 300 && session.step(); ++f) {
            // One look every 30 frames, or half a second, saves searching all objects on each
            // step, and the other scenes are passed over.
            if (f % 30 != 0 || session.world().activeSceneName() != "Drenmoor") continue;
            for (auto* all : eng::FindObjectsOfType<AllGameControllers>())
                manned |= all->currentcontrollerId == c.controller;
            compass |= shown(session.world(), "Compass");
            missileButton |= shown(session.world(), "MachineMissileBtn");
        }
        EXPECT_TRUE(manned) << "the level's machine is the one in use";
        EXPECT_TRUE(compass) << "its compass is on the HUD";
        EXPECT_TRUE(missileButton) << "and the machine's missile button";
        const json s = json::parse(session.summaryLine());
        EXPECT_EQ(s["result"], "won") << s.dump();
        EXPECT_GT(s["killed"]["soldier"].get<int>(), 0) << "the bot fights from the machine";
    }
}
