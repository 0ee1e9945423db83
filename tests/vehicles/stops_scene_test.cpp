// Vehicles on the level file's paths in the battle scene: the waypoint messages of a path
// halt a humvee at its firing point facing its base with its wheels still, and a helicopter
// at its hover point; the game's own paths carry those messages.
#include <gtest/gtest.h>

#include "VehicleBattle.h"
#include "battle/BaseDamageHandler.h"
#include "battle/LevelFile.h"
#include "platform/kits/WaypointMover.h"
#include "vehicles/RotateTyres.h"
#include "vehicles/TankAI.h"

using namespace dm;
using nlohmann::json;
using vehicles_test::VehicleBattle;

namespace {

// The test level with its one vehicle, a humvee, on a seven-point lane that halts it at the
// last point, and a helicopter on a route that halts it at its fifth.
json laneFile() {
    json doc = battle_test::goodFile();
    json lane = json::array(), sky = json::array();
    for (int i = 0; i < 7; ++i) {
        doc["points"]["lane" + std::to_string(i)] = {20, 0, 100 - 10 * i};
        lane.push_back("lane" + std::to_string(i));
    }
    for (int i = 0; i < 6; ++i) {
        doc["points"]["sky" + std::to_string(i)] = {-30, 20, 120 - 12 * i};
        sky.push_back("sky" + std::to_string(i));
    }
    doc["paths"]["lane"] = {{"points", lane},
                            {"messages", json::array({"", "", "", "", "", "", "Enemy_AtPoint"})}};
    doc["paths"]["sky"] = {{"points", sky},
                           {"messages", json::array({"", "", "", "", "StopHeli", ""})}};
    auto& level = doc["missions"][0]["levels"][0];
    level["tankParams"]["initialMeta"][0] = battle_test::vehicleAt("lane0", "humvee", "lane");
    level["HeliParams"] = {
        {"enemiesCount", 1},
        {"totalWaves", 1},
        {"initialCount", 1},
        {"initialMeta", json::array({battle_test::vehicleAt("sky0", "helicopter", "sky")})},
        {"waveGenerationCount", json::array({0})},
        {"enemiesInWaveArray", json::array({0})}};
    level["totalEnemies"] = 9;
    return doc;
}

eng::GameObject* firstWith(const char* name) {
    for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag("Enemy"))
        if (e->name == name) return e;
    return nullptr;
}

}  // namespace

TEST_F(VehicleBattle, PathMessagesHaltVehiclesAtTheirPointsFacingTheBase) {
    GameSceneController* gsc = enter(laneFile());
    ASSERT_NE(gsc, nullptr);
    eng::GameObject* humvee = firstWith("humvee(Clone)");
    eng::GameObject* heli = firstWith("helicopter(Clone)");
    ASSERT_NE(humvee, nullptr);
    ASSERT_NE(heli, nullptr);
    auto* road = humvee->GetComponent<eng::WaypointMover>();
    auto* air = heli->GetComponent<eng::WaypointMover>();
    auto wheels = humvee->GetComponentsInChildren<RotateTyres>();
    ASSERT_FALSE(wheels.empty());
    for (auto* w : wheels) EXPECT_TRUE(w->enabled()) << "wheels turn while it drives";

    // The humvee's stop is the lane's last point, the helicopter's one short of its route's end.
    ASSERT_TRUE(runUntil(40.f, [&] { return !road->isMoving() && air->isPaused(); }))
        << "humvee at " << road->currentIndex() << ", helicopter at " << air->currentIndex();
    EXPECT_EQ(road->currentIndex(), 6);
    EXPECT_EQ(air->currentIndex(), 4);
    const glm::vec3 parked = humvee->transform()->position();
    EXPECT_LT(glm::distance(parked, glm::vec3(20, 0, 40)), 0.5f);
    EXPECT_LT(glm::distance(heli->transform()->position(), glm::vec3(-30, 20, 72)), 0.5f);
    for (auto* w : wheels) EXPECT_FALSE(w->enabled()) << "wheels stand still while parked";

    // Both turn to the base they attack (about the vertical axis only).
    const glm::vec3 base = gsc->Players[0]->transform()->position();
    for (eng::GameObject* v : {humvee, heli}) {
        glm::vec3 to = base - v->transform()->position();
        to.y = 0.f;
        EXPECT_GT(glm::dot(v->transform()->forward(), glm::normalize(to)), 0.999f) << v->name;
    }
    run(3.f);
    EXPECT_LT(glm::distance(humvee->transform()->position(), parked), 1e-3f) << "stays parked";
}

TEST(VehicleLevelData, TheGamesTracksHaltVehiclesAndItsRoutesHaltHelicopters) {
    std::vector<std::string> faults;
    const LevelFile f = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    ASSERT_TRUE(faults.empty());
    int tracks = 0, routes = 0;
    for (const auto& [name, pts] : f.paths) {
        const bool track = name.rfind("track_", 0) == 0, route = name.rfind("air_", 0) == 0;
        if (!track && !route) continue;
        ASSERT_TRUE(f.pathMessages.count(name)) << name;
        const auto& m = f.pathMessages.at(name);
        ASSERT_EQ(m.size(), pts.size()) << name;
        if (track) {
            ++tracks;
            EXPECT_EQ(m[6], "Enemy_AtPoint") << name;
        } else {
            ++routes;
            EXPECT_EQ(m[4], "StopHeli") << name;
        }
    }
    EXPECT_EQ(tracks, 5);
    EXPECT_EQ(routes, 4);
}
