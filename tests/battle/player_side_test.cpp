// The player's side of a shipped battle, headless: the base shield that the armour puts up,
// the barrels and crates of the field, the air strike.
#include <gtest/gtest.h>

#include "ShippedBattle.h"
#include "battle/AirStrikeController.h"
#include "battle/AirStrikePositionHandler.h"
#include "battle/ShieldDetection.h"
#include "core/Names.h"
#include "infantry/EnemyHealth.h"
#include "platform/physics/Physics.h"
#include "player/ObstacleExplosion.h"
#include "store/StoreManager.h"
#include "vehicles/SuicideBomberHandler.h"

using namespace dm;

namespace {

struct PlayerSide : battle_test::ShippedBattle {
    // Plays on for the given seconds, shooting every suicide bomber as it comes (their blast
    // is no fire the shield could stop).
    void runStoppingBombers(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.25f) {
            for (SuicideBomberHandler* b : eng::FindObjectsOfType<SuicideBomberHandler>())
                if (!b->isDie) b->DieBomber();
            run(0.25f);
        }
    }
};

}  // namespace

// The same seeded battle twice, the player idle: once with the armour put on, once bare. While
// the shield stands it stops the fire that would reach the bases and the armour bar runs down;
// once the armour is spent the bar goes and the shield drops.
TEST_F(PlayerSide, TheShieldKeepsTheBasesWholeWhileTheArmourLasts) {
    eng::Prefs::SetInt("SelectedArmour", 0);
    enter(1, 12);
    UIController* h = hud();
    ASSERT_NE(h, nullptr);
    const float start = basesHealth();
    h->ButtonClicks("ArmourPressed");
    ASSERT_TRUE(gsc()->shieldObj->activeSelf());
    // The player's own fire leaves the dome.
    eng::Ref<eng::GameObject> shot(
        eng::Instantiate("bullet_normal", {0.f, 7.f, 11.f},
                         eng::Transform::lookRotation({0.f, 0.25f, 1.f}, {0.f, 1.f, 0.f})));
    run(0.3f);
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->transform()->position().z, 45.f);

    const float full = h->remainingArmourValue;
    EXPECT_FLOAT_EQ(full, 100.f);
    float shielded = 0.f, armourMidway = full;
    while (gsc()->shieldObj->activeSelf() && shielded < 100.f) {
        runStoppingBombers(0.5f);
        shielded += 0.5f;
        if (shielded == 20.f) armourMidway = h->remainingArmourValue;
    }
    ASSERT_GT(shielded, 20.f);
    EXPECT_LT(armourMidway, full) << "the bar runs down while the shield takes the fire";
    EXPECT_FLOAT_EQ(basesHealth(), start) << "nothing reached the bases through the shield";
    if (!gsc()->shieldObj->activeSelf()) {
        EXPECT_FLOAT_EQ(h->remainingArmourValue, 0.f);
        EXPECT_FALSE(h->playerArmourSlider->transform()->parent()->gameObject()->activeSelf());
    }

    eng::Prefs::SetInt("SelectedArmour", -1);
    enter(1, 12);
    run(0.3f);
    runStoppingBombers(shielded);
    EXPECT_LT(basesHealth(), start) << "the same battle without the shield hurts the bases";
}

// A level from the middle of a mission places its barrels and crates on the field; two shots
// on a barrel blow it up and the blast kills the soldier standing next to it, counted as a
// kill. A crate only breaks.
TEST_F(PlayerSide, AShotBarrelKillsTheSoldierNextToItAndACrateOnlyBreaks) {
    enter(1, 12);
    std::vector<eng::Ref<ObstacleExplosion>> barrels, crates;
    for (ObstacleExplosion* o : eng::FindObjectsOfType<ObstacleExplosion>()) {
        EXPECT_EQ(o->gameObject()->tag, tags::Obstacle);
        (o->Explosive ? barrels : crates).emplace_back(o);
    }
    ASSERT_EQ(barrels.size(), 3u);
    ASSERT_EQ(crates.size(), 2u);

    // Wait for a soldier to come within the blast of a barrel.
    ObstacleExplosion* barrel = nullptr;
    EnemyHealth* victim = nullptr;
    for (int s = 0; s < 120 && !victim; ++s) {
        run(1.f);
        for (EnemyHealth* e : eng::FindObjectsOfType<EnemyHealth>())
            for (const auto& b : barrels)
                if (b && !e->isDied() && e->selectedType == EnemyHealth::enemyType::character &&
                    glm::distance(e->transform()->position(), b->transform()->position()) < 10.f) {
                    barrel = b.get();
                    victim = e;
                }
    }
    ASSERT_NE(victim, nullptr) << "no soldier came near a barrel";
    eng::Ref<EnemyHealth> soldier(victim);
    const int killed = gsc()->missionProgress.listOfTask[0];
    const float bulletHealth = 100.f - 50.f;

    auto shootDown = [&](ObstacleExplosion* at) {
        const glm::vec3 above = at->transform()->position() + glm::vec3(0.f, 4.f, 0.f);
        eng::Instantiate("bullet_normal", above,
                         eng::Transform::lookRotation({0.f, -1.f, 0.f}, {0.f, 0.f, 1.f}));
        run(0.1f);
    };
    shootDown(barrel);
    EXPECT_FLOAT_EQ(barrel->health, bulletHealth);
    EXPECT_FALSE(soldier->isDied());
    eng::Ref<ObstacleExplosion> shot(barrel);
    shootDown(barrel);
    run(0.3f);
    EXPECT_FALSE(shot) << "the barrel is gone";
    ASSERT_TRUE(soldier);
    EXPECT_TRUE(soldier->isDied());
    EXPECT_GT(gsc()->missionProgress.listOfTask[0], killed);

    // A crate breaks without a blast.
    const int before = gsc()->missionProgress.listOfTask[0];
    ObstacleExplosion* crate = crates[0].get();
    shootDown(crate);
    shootDown(crate);
    run(0.3f);
    EXPECT_FALSE(crates[0]);
    EXPECT_EQ(gsc()->missionProgress.listOfTask[0], before);
}

// The air strike from the HUD: the planes fly across the scene over the zone of the player's
// position, and the enemies inside the zone die, counted as kills; one strike is spent.
TEST_F(PlayerSide, TheStrikePlanesCrossTheZoneAndTheEnemiesThereDie) {
    enter(1, 12);
    run(20.f);  // the first wave is out on the field
    AirStrikeController* strike = GameController::Instance()->airStrikeController.get();
    ASSERT_NE(strike, nullptr);
    AirStrikePositionHandler* zone = strike->centerPosition.get();
    ASSERT_NE(zone, nullptr);
    const glm::vec3 centre = zone->transform()->position();
    auto inZone = [&](const glm::vec3& p) {
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(centre.x, centre.z)) < zone->radius;
    };
    std::vector<eng::Ref<EnemyHealth>> targets;
    for (EnemyHealth* e : eng::FindObjectsOfType<EnemyHealth>())
        if (!e->isDied() && e->selectedType == EnemyHealth::enemyType::character &&
            inZone(e->transform()->position()))
            targets.emplace_back(e);
    ASSERT_GE(targets.size(), 2u);
    const int killed = gsc()->missionProgress.listOfTask[0];

    StoreManager* store = GameController::Instance()->storeManager.get();
    ASSERT_NE(store, nullptr);
    store->GiveAirStrike(1);
    const int owned = store->GetAirStrikeCount();
    hud()->AirstrikeCalled();
    EXPECT_EQ(store->GetAirStrikeCount(), owned - 1);

    // Follow the planes: they appear, move, pass over the zone, and are gone after 3 s.
    bool seen = false, overZone = false;
    glm::vec3 first{0.f}, last{0.f};
    for (int f = 0; f < 4 * 60; ++f) {
        run(1.f / 60.f);
        if (eng::GameObject* p = eng::GameObject::Find("air_strike_planes(Clone)")) {
            last = p->transform()->position();
            if (!seen) first = last;
            seen = true;
            overZone = overZone || (inZone(last) && last.y > 5.f);
        }
    }
    ASSERT_TRUE(seen);
    EXPECT_GT(glm::distance(first, last), 150.f) << "the planes fly";
    EXPECT_TRUE(overZone);
    EXPECT_EQ(eng::GameObject::Find("air_strike_planes(Clone)"), nullptr);
    for (const auto& t : targets) {
        if (t) {
            EXPECT_TRUE(t->isDied());
        }
    }
    EXPECT_GE(gsc()->missionProgress.listOfTask[0], killed + int(targets.size()));
}
