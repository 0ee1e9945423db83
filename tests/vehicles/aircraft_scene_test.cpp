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

namespace {

// The summary of M1 L12 played by the bot with this seed.
json playLevel12(int seed) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Application::resetQuit();
    SessionOptions opts;
    opts.scene = "Drenmoor";
    opts.mission = 1;
    opts.level = 12;
    opts.seed = seed;
    opts.autoplay = true;
    GameSession session(opts);
    if (!session.start(nullptr)) return json();
    for (int f = 0; f < 60 * 300 && session.step(); ++f) {
    }
    return json::parse(session.summaryLine());
}

}  // namespace

// Which wave point a helicopter takes is drawn, so the aircraft comes in most battles but not
// in every one: the first of a few seeds in which it came is judged.
TEST(AircraftInPlay, ALateLevelSendsAnAircraftThatCountsAsAHelicopterWhenShotDown) {
    json s;
    for (int seed = 1; seed <= 8; ++seed) {
        s = playLevel12(seed);
        ASSERT_TRUE(s.is_object()) << "the battle did not start";
        if (s["spawned"]["other"].get<int>() >= 1) break;
    }
    ASSERT_GE(s["spawned"]["other"].get<int>(), 1) << "no aircraft came in eight battles";
    ASSERT_EQ(s["result"], "won") << s.dump();
    EXPECT_EQ(s["killed"]["other"], s["spawned"]["other"]);
    // Helicopters and the aircraft together make the helicopter target.
    EXPECT_EQ(s["killed"]["helicopter"].get<int>() + s["killed"]["other"].get<int>(),
              s["kills"]["helicopters"].get<int>());
    EXPECT_EQ(s["kills"]["helicopters"], s["targets"]["helicopters"]);
}
