// A level's intro and its alert lookout in the battle scene: the intro plays and hands over
// to the briefing by itself; while the lookout stands no vehicle fires, and its fall lets them;
// the check refuses either flag on a level that lacks its object.
#include <gtest/gtest.h>

#include "VehicleBattle.h"
#include "battle/BaseDamageHandler.h"
#include "battle/LevelCheck.h"
#include "battle/LevelDescriptionPanel.h"
#include "hud/UIController.h"
#include "infantry/AlertScript.h"
#include "platform/graphics/Camera.h"
#include "vehicles/TankAI.h"

using namespace dm;
using nlohmann::json;
using vehicles_test::VehicleBattle;

namespace {

// The camera path comes down from z = 200 to z = 50. The flag and the path name are separate
// fields, so the refusal cases can take away or break one while the other stays.
json withIntro() {
    json doc = battle_test::goodFile();
    doc["points"]["i0"] = {0, 40, 200};
    doc["points"]["i1"] = {30, 30, 120};
    doc["points"]["i2"] = {0, 20, 50};
    doc["paths"]["flyover"] = json::array({"i0", "i1", "i2"});
    auto& level = doc["missions"][0]["levels"][0];
    level["isIntroNeeded"] = true;
    level["introPath"] = "flyover";
    return doc;
}

// The after value is in seconds. It is a parameter so that one test can wait for the alarm and
// another can try values out of range.
json withLookout(float after) {
    json doc = battle_test::goodFile();
    doc["points"]["lookout"] = json::array({-10, 0, 150});
    auto& level = doc["missions"][0]["levels"][0];
    level["isAlertNeeded"] = true;
    level["alertSentinel"] = json::object({{"at", "lookout"}, {"after", after}});
    return doc;
}

// A missing HUD or panel counts as not shown, so this can be polled while the scene is still being
// set up. A panel under a hidden parent does not count as shown either.
bool briefingShown() {
    auto* hud = eng::FindObjectOfType<UIController>();
    return hud && hud->descriptionPanel && hud->descriptionPanel->gameObject()->activeInHierarchy();
}

// Reading faults are returned alone; the level check runs only when the reader found none.
std::vector<std::string> checkFaults(const json& doc) {
    std::vector<std::string> faults;
    LevelFile f = LevelFileReader::parse(doc.dump(), "t.json", &faults);
    if (faults.empty())
        faults = LevelCheck::check(f, "t.json", [](const std::string&) { return true; });
    return faults;
}

// Compares whole lines, so a fault with a different place or wording does not match. Other faults
// in the list are ignored.
bool has(const std::vector<std::string>& faults, const std::string& line) {
    return std::find(faults.begin(), faults.end(), line) != faults.end();
}

}  // namespace

TEST_F(VehicleBattle, TheIntroFliesItsPathAndEndsInTheBriefingByItself) {
    // The intro begins at about 1.1 s, so after 2.5 s of set-up it has been playing for about 1.4
    // s.
    GameSceneController* gsc = enter(withIntro(), 2.5f);
    ASSERT_NE(gsc, nullptr);
    ASSERT_TRUE(gsc->introSceneObject) << "the level's intro is placed";
    EXPECT_TRUE(gsc->introInProgress);
    EXPECT_TRUE(gsc->introSceneObject->activeSelf());
    auto* hud = eng::FindObjectOfType<UIController>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->introPanel->activeInHierarchy()) << "with its skip button";
    EXPECT_FALSE(briefingShown());
    eng::Camera* cam = gsc->introSceneObject->GetComponentInChildren<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    // The camera's position is copied now, to be compared after four more seconds of flight.
    const glm::vec3 from = cam->transform()->position();
    // A helicopter crosses the intro: it waits at its start, then flies off east and banks.
    eng::GameObject* flyBy = eng::GameObject::Find("FlyByHelicopter");
    ASSERT_NE(flyBy, nullptr);
    EXPECT_LT(glm::distance(flyBy->transform()->position(), glm::vec3(212.35f, 53.f, 39.75f)),
              1e-3f);
    run(4.f);
    EXPECT_GT(glm::distance(cam->transform()->position(), from), 10.f) << "the camera flies";
    run(3.f);  // about 3 s into the fly-by's 15 s leg to x = 500
    // The leg is 500 - 212.35 = 287.65 long and takes 15 s, so 3 s cover about 57.5 and x should
    // be near 270. The tolerance of 25 is about 1.3 s of flight.
    EXPECT_NEAR(flyBy->transform()->position().x, 212.35f + 287.65f * 3.f / 15.f, 25.f);
    EXPECT_NE(flyBy->transform()->localEulerAngles().z, 0.f) << "it banks as it leaves";

    // Eleven seconds after it began (at 1.1 s of the set-up) the briefing takes over.
    ASSERT_TRUE(runUntil(8.f, [&] { return briefingShown(); })) << "stuck before the briefing";
    // By now 2.5 + 4 + 3 = 9.5 s had passed before the wait, and the intro is due to end at about
    // 12.1 s, so the briefing comes well inside the 8 s limit.
    EXPECT_FALSE(gsc->introInProgress);
    EXPECT_FALSE(hud->introPanel->activeInHierarchy());
    // The intro is switched off first and removed later, so the removal is checked after two more
    // seconds.
    run(2.f);
    EXPECT_FALSE(gsc->introSceneObject) << "the intro is removed";
}

TEST_F(VehicleBattle, NoVehicleFiresWhileTheLookoutStandsAndAllMayOnceItFalls) {
    // The 12 s are chosen to fall between the two measurements below, at 10 s and 12.5 s after the
    // start.
    GameSceneController* gsc = enter(withLookout(12.f));
    ASSERT_NE(gsc, nullptr);
    eng::GameObject* lookout = eng::GameObject::Find("AlertSentinel");
    ASSERT_NE(lookout, nullptr);
    ASSERT_NE(lookout->GetComponent<AlertScript>(), nullptr);
    // The reference shows whether the lookout still exists; the raw pointer could not be tested
    // after its removal.
    eng::Ref<eng::GameObject> post = lookout;
    gsc->startGame();
    run(10.f);  // well past the 4 to 6 s after which an ordinary level alerts
    EXPECT_TRUE(post);
    EXPECT_FALSE(gsc->canAlert);
    // This loop passes without looking at anything if there are no tanks, which is why the later
    // half asserts that some exist.
    for (TankAI* t : eng::FindObjectsOfType<TankAI>()) EXPECT_FALSE(t->canFind);
    EXPECT_FLOAT_EQ(gsc->Players[0]->health, 100.f) << "nobody has fired";
    // Brings the time since the start to 12.5 s, just past the lookout's 12 s.
    run(2.5f);
    EXPECT_FALSE(post) << "the lookout raises the alarm and is gone";
    EXPECT_TRUE(gsc->canAlert);
    // Six frames let the tanks take up the alert before they are looked at.
    run(0.1f);
    auto tanks = eng::FindObjectsOfType<TankAI>();
    ASSERT_FALSE(tanks.empty());
    for (TankAI* t : tanks) EXPECT_TRUE(t->canFind) << "the vehicles start their attack";
}

// Each case starts from a document that passes and spoils one thing, so the expected fault can be
// traced to that one edit.
TEST(VehicleLevelData, AFlagWhoseObjectTheLevelLacksIsRefused) {
    const std::string at = "t.json: mission 1 level 1: ";
    // The two starting documents must be free of faults themselves, or the cases below would prove
    // nothing.
    EXPECT_TRUE(checkFaults(withIntro()).empty());
    EXPECT_TRUE(checkFaults(withLookout(20)).empty());
    // The what text is printed when a case fails, to tell which one it was.
    struct Case {
        const char* what;
        json doc;
        std::string fault;
    };
    json noIntro = withIntro();
    noIntro["missions"][0]["levels"][0].erase("introPath");
    json badIntro = withIntro();
    badIntro["missions"][0]["levels"][0]["introPath"] = "nowhere";
    json noLookout = withLookout(20);
    noLookout["missions"][0]["levels"][0].erase("alertSentinel");
    json lostLookout = withLookout(20);
    lostLookout["missions"][0]["levels"][0]["alertSentinel"]["at"] = "gone";
    json oddLookout = withLookout(20);
    // A field the reader does not know is refused rather than ignored, so a misspelt name in a
    // level file shows up.
    oddLookout["missions"][0]["levels"][0]["alertSentinel"]["fuse"] = 3;
    // The expected texts are exact. Numbers are written with six decimals, so 0.5f reads 0.500000.
    // An after of 20 passes and 120 does not, so the test level's time lies above 20 s and no
    // higher than 120 s.
    const Case cases[] = {
        {"intro flag, no intro", noIntro,
         at + "isIntroNeeded: set, but the level has no intro (introPath)"},
        {"intro on a missing path", badIntro, at + "introPath: no path named \"nowhere\""},
        {"alert flag, no lookout", noLookout,
         at + "isAlertNeeded: set, but the level has no alertSentinel"},
        {"lookout on a missing point", lostLookout,
         at + "alertSentinel.at: no point named \"gone\""},
        {"a lookout that never calls", withLookout(120),
         at + "alertSentinel.after: 120.000000 is not from 1 s to below the level's time"},
        {"a lookout that calls at once", withLookout(0.5f),
         at + "alertSentinel.after: 0.500000 is not from 1 s to below the level's time"},
        {"an unknown lookout field", oddLookout,
         at + "alertSentinel.fuse: unknown field"},
    };
    for (const Case& c : cases) {
        const auto faults = checkFaults(c.doc);
        // The fault may stand anywhere in the list; on failure the first one found is printed for
        // comparison.
        EXPECT_TRUE(has(faults, c.fault)) << c.what << "\nwanted: " << c.fault
                                          << "\ngot: " << (faults.empty() ? "nothing" : faults[0]);
    }
}

TEST(VehicleLevelData, WaypointMessagesAreKnownOnePerWaypointAndWhereTheyAct) {
    // Replaces the road with the object form of a path, four points and the given messages, so the
    // number of entries and their places can be varied.
    auto pathWith = [](json messages) {
        json doc = battle_test::goodFile();
        doc["paths"]["road"] = {{"points", json::array({"r0", "r1", "r2", "r3"})},
                                {"messages", messages}};
        return doc;
    };
    // An empty text means no message at that waypoint, so four empty entries for four points are
    // correct.
    EXPECT_TRUE(checkFaults(pathWith(json::array({"", "", "", ""}))).empty());
    struct Case {
        json doc;
        std::string fault;
    };
    json extra = pathWith(json::array({"", "", "", ""}));
    extra["paths"]["road"]["speed"] = 3;
    // Waypoints are numbered from 0 in these faults. "StopHeli" at index 2 is refused because it
    // belongs at 4, the fifth point, and "Enemy_AtPoint" needs index 6, which a road of four
    // points does not have.
    const Case cases[] = {
        {pathWith(json::array({"", ""})),
         "t.json: paths.road.messages: 2 entries, not one per waypoint (4)"},
        {pathWith(json::array({"", "Honk", "", ""})),
         "t.json: paths.road.messages[1]: \"Honk\" is not a waypoint message"},
        {pathWith(json::array({"", "", "", "Enemy_AtPoint"})),
         "t.json: paths.road.messages[3]: \"Enemy_AtPoint\" acts only at waypoint 6"},
        {pathWith(json::array({"", "", "StopHeli", ""})),
         "t.json: paths.road.messages[2]: \"StopHeli\" acts only at waypoint 4"},
        {pathWith(json::array({"", 3, "", ""})),
         "t.json: paths.road.messages[1]: not a text"},
        {extra, "t.json: paths.road.speed: unknown field"},
    };
    for (const Case& c : cases) {
        const auto faults = checkFaults(c.doc);
        EXPECT_TRUE(has(faults, c.fault))
            << "wanted: " << c.fault << "\ngot: " << (faults.empty() ? "nothing" : faults[0]);
    }
}

// Reads the level file at the default path, not a test document, so a change to the game's levels
// can make this fail.
TEST(VehicleLevelData, MissionsOpenWithAnIntroAndLateLevelsWaitForTheirLookout) {
    std::vector<std::string> faults;
    const LevelFile f = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    // Stops here on a reading fault, so the loop does not judge levels that were read
    // incompletely.
    ASSERT_TRUE(faults.empty());
    for (const MissionDef& m : f.missions) {
        EXPECT_TRUE(m.levels[0].isIntroNeeded) << m.name;
        EXPECT_FALSE(m.levels[0].isAlertNeeded) << m.name;
        int alerts = 0;
        for (size_t l = 0; l < m.levels.size(); ++l) {
            if (!m.levels[l].isAlertNeeded) continue;
            ++alerts;
            // l counts from 0, so level 12 is index 11; the message gives the number as players
            // count it.
            EXPECT_GE(l + 1, 12u) << m.name << " level " << l + 1 << ": alerts come late";
        }
        // Every mission needs at least two lookout levels, so removing one from a mission that has
        // just two fails here.
        EXPECT_GE(alerts, 2) << m.name;
    }
}
