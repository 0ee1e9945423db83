// The ground-attack aircraft of the late levels, played by the bot on the shipped level file:
// it comes with the helicopter waves, can be shot down, and its kill counts as a helicopter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

using namespace dm;
using nlohmann::json;

TEST(AircraftInPlay, ALateLevelSendsAnAircraftThatCountsAsAHelicopterWhenShotDown) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Application::resetQuit();
    SessionOptions opts;
    opts.scene = "Drenmoor";
    opts.mission = 1;
    opts.level = 12;
    opts.seed = 1;
    opts.autoplay = true;
    GameSession session(opts);
    ASSERT_TRUE(session.start(nullptr));
    for (int f = 0; f < 60 * 300 && session.step(); ++f) {
    }
    const json s = json::parse(session.summaryLine());
    ASSERT_EQ(s["result"], "won") << s.dump();
    EXPECT_GE(s["spawned"]["other"].get<int>(), 1) << "no aircraft came: " << s.dump();
    EXPECT_EQ(s["killed"]["other"], s["spawned"]["other"]);
    // Helicopters and the aircraft together make the helicopter target.
    EXPECT_EQ(s["killed"]["helicopter"].get<int>() + s["killed"]["other"].get<int>(),
              s["kills"]["helicopters"].get<int>());
    EXPECT_EQ(s["kills"]["helicopters"], s["targets"]["helicopters"]);
}
