// The VIP helicopter in the battle scene: it registers itself, enters at one of its spawn
// record's start points, and once the enemy is alerted it fires, chases its destination points
// and drops paratroopers whose parachutes go when they land and who fight on as soldiers.
#include <gtest/gtest.h>

#include "VehicleBattle.h"
#include "battle/BaseDamageHandler.h"
#include "battle/LevelCheck.h"
#include "battle/LevelFile.h"
#include "platform/kits/WaypointMover.h"
#include "player/UniversalController.h"
#include "vehicles/HeliAI.h"
#include "vehicles/ParaDrop.h"
#include "vehicles/VIPHeli.h"

using namespace dm;
using nlohmann::json;
using vehicles_test::VehicleBattle;

namespace {

// The test level with a VIP helicopter as its one helicopter: it hovers at the 5th point of
// its route, far out, and chases two points in front of the compound.
json vipFile() {
    // The route's six points lie 20 apart, from z = 240 down to 240 - 100 = 140. The fifth, sky4,
    // is at z = 160, where the helicopter is to hover.
    json doc = battle_test::goodFile();
    json sky = json::array();
    for (int i = 0; i < 6; ++i) {
        doc["points"]["sky" + std::to_string(i)] = json::array({0, 30, 240 - 20 * i});
        sky.push_back("sky" + std::to_string(i));
    }
    // There is one message per point, and "StopHeli" stands at index 4, matching sky4. Adding or
    // removing a point means changing both lists together.
    doc["paths"]["sky"] = {{"points", sky},
                           {"messages", json::array({"", "", "", "", "StopHeli", ""})}};
    // Both start points are about 72 units from the route's first point (60 across, 40 along), so
    // the test can tell which of the two places it entered at.
    doc["points"]["from_w"] = json::array({-60, 30, 200});
    doc["points"]["from_e"] = json::array({60, 30, 200});
    doc["points"]["hover_1"] = json::array({-10, 20, 80});
    doc["points"]["hover_2"] = json::array({10, 20, 80});
    doc["bases"]["hq"]["health"] = 100000;  // the level stays open however long it runs
    json vip = battle_test::vehicleAt("sky0", "vip_helicopter", "sky");
    vip["heliOrigins"] = json::array({"from_w", "from_e"});
    vip["heliDestinations"] = json::array({"hover_1", "hover_2"});
    auto& level = doc["missions"][0]["levels"][0];
    // One helicopter at the start and a single wave of zero: no second one can confuse the test,
    // which expects exactly one.
    level["HeliParams"] = {{"enemiesCount", 1},
                           {"totalWaves", 1},
                           {"initialCount", 1},
                           {"initialMeta", json::array({vip})},
                           {"waveGenerationCount", json::array({0})},
                           {"enemiesInWaveArray", json::array({0})}};
    level["totalEnemies"] = 9;
    return doc;
}

// Each object has one transform, so looking through the transforms counts objects. The comparison
// adds 1 for a match and 0 otherwise; the name must match in full, "(Clone)" included.
int countNamed(const std::string& name) {
    int n = 0;
    for (eng::Transform* t : eng::FindObjectsOfType<eng::Transform>())
        n += t->gameObject()->name == name;
    return n;
}

}  // namespace

TEST_F(VehicleBattle, TheVipHelicopterEntersChasesAndDropsParatroopers) {
    // The set-up is kept to 2 s so the helicopter is still within 12 units of its start point when
    // it is measured.
    GameSceneController* gsc = enter(vipFile(), 2.f);
    ASSERT_NE(gsc, nullptr);
    auto vips = eng::FindObjectsOfType<VIPHeli>();
    ASSERT_EQ(vips.size(), 1u);
    eng::GameObject* heli = vips[0]->gameObject();
    ASSERT_NE(UniversalController::InstanceIfExists(), nullptr);
    EXPECT_EQ(UniversalController::InstanceIfExists()->VIP_heli.get(), vips[0]) << "registered";
    const glm::vec3 p = heli->transform()->position();
    // Either start point may have been taken, so the nearer one is judged.
    const float fromStart = std::min(glm::distance(p, glm::vec3(-60, 30, 200)),
                                     glm::distance(p, glm::vec3(60, 30, 200)));
    EXPECT_LT(fromStart, 12.f) << "it enters at one of its start points";
    EXPECT_GT(glm::distance(p, glm::vec3(0, 30, 240)), 30.f) << "not at its route's start";

    auto* ai = heli->GetComponent<HeliAI>();
    auto* mover = heli->GetComponent<eng::WaypointMover>();
    // The helicopter flies its route during the briefing. The pause at sky4 has to come before
    // startGame(), so that the next check can show that hovering alone does not begin the chase.
    ASSERT_TRUE(runUntil(60.f, [&] { return mover->isPaused(); })) << "never reached its hover";
    EXPECT_FALSE(ai->canUpdate) << "no chase before the alert";
    gsc->startGame();
    ASSERT_TRUE(runUntil(20.f, [&] { return ai->canUpdate; })) << "the chase never began";
    EXPECT_TRUE(gsc->canAlert);
    // Kept as the baseline for the last check. The hover is at z = 160, so a value above 130 means
    // it has not yet moved in.
    const float zAtChase = heli->transform()->position().z;
    EXPECT_GT(zAtChase, 130.f);
    EXPECT_EQ(countNamed("paratrooper(Clone)"), 0);

    // Four seconds into the chase the first paratrooper jumps, under his parachute.
    ASSERT_TRUE(runUntil(8.f, [&] { return countNamed("paratrooper(Clone)") > 0; }));
    auto falls = eng::FindObjectsOfType<ParachuteFall>();
    ASSERT_FALSE(falls.empty());
    // Held by reference because the figure is removed soon after landing, and the test has to see
    // that happen.
    eng::Ref<eng::GameObject> trooper = falls[0]->gameObject();
    eng::Transform* chute = trooper->transform()->Find("parachute");
    ASSERT_NE(chute, nullptr);
    EXPECT_TRUE(chute->gameObject()->activeSelf());
    // Soldiers of the same name may already be on the field, so the landing is judged by the
    // growth in their number.
    const int soldiersBefore = countNamed("wave_soldier(Clone)");
    ASSERT_TRUE(runUntil(10.f, [&] { return falls[0]->landed; })) << "never landed";
    EXPECT_NEAR(trooper->transform()->position().y, 0.f, 1e-3f);
    // Has to be checked before the next run(), during which the figure and its parachute go away.
    EXPECT_FALSE(chute->gameObject()->activeSelf()) << "the parachute goes on landing";
    run(1.f);
    EXPECT_FALSE(trooper) << "the soldier takes over from the figure";
    EXPECT_GE(countNamed("wave_soldier(Clone)"), soldiersBefore + 1);

    run(10.f);
    EXPECT_EQ(heli->GetComponent<ParaDrop>()->dropped, 2);
    // From about z = 160 towards the points at z = 80, it must have come at least 40 units closer.
    EXPECT_LT(heli->transform()->position().z, zAtChase - 40.f) << "it chases its points";
}

// Needs no scene: the document goes through the reader and the check as text.
TEST(VehicleLevelData, AHelicoptersPointsMustBeOnTheField) {
    auto faultsOf = [](const json& doc) {
        std::vector<std::string> faults;
        LevelFile f = LevelFileReader::parse(doc.dump(), "t.json", &faults);
        // The check runs only on a file that was read without faults, so a reading fault hides
        // whatever the check would have found. The callback answers yes to every name it is given.
        if (faults.empty())
            faults = LevelCheck::check(f, "t.json", [](const std::string&) { return true; });
        return faults;
    };
    json doc = vipFile();
    EXPECT_TRUE(faultsOf(doc).empty());
    // This is a reference into doc, so the edits below change what the next faultsOf(doc) call
    // reads.
    auto& vip = doc["missions"][0]["levels"][0]["HeliParams"]["initialMeta"][0];
    vip["heliOrigins"][1] = "nowhere";
    // A plain text where a list belongs. This fault is expected first, although heliOrigins[1] is
    // wrong as well.
    vip["heliDestinations"] = "hover_1";
    const auto faults = faultsOf(doc);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("heliDestinations"), std::string::npos) << faults[0];
    vip["heliDestinations"] = json::array({"hover_1"});
    // With the list restored, the unknown point must be the one fault left, named by its full
    // place in the file.
    EXPECT_EQ(faultsOf(doc),
              std::vector<std::string>{
                  "t.json: mission 1 level 1: HeliParams.initialMeta[0].heliOrigins[1]: "
                  "no point named \"nowhere\""});
}
