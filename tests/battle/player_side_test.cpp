// The player's side of a shipped battle, headless: the base shield that the armour puts up,
// the barrels and crates of the field, grenades, the air strike, the arrow and the cheering
// soldier, the season of the field.
#include <algorithm>

#include <gtest/gtest.h>

#include "ShippedBattle.h"
#include "battle/AirStrikeController.h"
#include "battle/AirStrikePositionHandler.h"
#include "battle/EnvironmentHandler.h"
#include "battle/ShieldDetection.h"
#include "core/Names.h"
#include "infantry/EnemyHealth.h"
#include "infantry/TargetLookAt.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/ChangeMaterial.h"
#include "player/GernadeAI.h"
#include "player/ObstacleExplosion.h"
#include "player/PlayerTankStartingPos.h"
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
    float shielded = 0.f, armourMidway = full, whileShielded = start;
    while (gsc()->shieldObj->activeSelf() && shielded < 100.f) {
        runStoppingBombers(0.5f);
        shielded += 0.5f;
        if (shielded == 20.f) armourMidway = h->remainingArmourValue;
        // The bases as long as the dome still stands (fire after it drops may reach them).
        if (gsc()->shieldObj->activeSelf()) whileShielded = basesHealth();
    }
    ASSERT_GT(shielded, 20.f);
    EXPECT_LT(armourMidway, full) << "the bar runs down while the shield takes the fire";
    EXPECT_FLOAT_EQ(whileShielded, start) << "nothing reached the bases through the shield";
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
    // The strike goes down the zone's list one entry each 0.1 s, rocks and walls included.
    const size_t listed = zone->GetObjects().size();
    eng::AudioSystem::get().clearPlayed();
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
    // The strike's sound at the camera and the roar of the planes' pass, from the planes.
    bool strikeHeard = false, planesHeard = false;
    for (const eng::PlayedClip& p : eng::AudioSystem::get().played()) {
        strikeHeard = strikeHeard || p.clip == clips::air_strike;
        planesHeard =
            planesHeard || (p.clip == clips::jet_flyby && p.source == "air_strike_planes(Clone)");
    }
    EXPECT_TRUE(strikeHeard);
    EXPECT_TRUE(planesHeard);
    EXPECT_GT(glm::distance(first, last), 150.f) << "the planes fly";
    EXPECT_TRUE(overZone);
    EXPECT_EQ(eng::GameObject::Find("air_strike_planes(Clone)"), nullptr);
    // Until the end of the list (4 s of it have passed while the planes flew).
    run(std::max(0.f, 0.1f * float(listed) + 0.6f - 4.f));
    for (const auto& t : targets) {
        if (t) {
            EXPECT_TRUE(t->isDied());
        }
    }
    EXPECT_GE(gsc()->missionProgress.listOfTask[0], killed + int(targets.size()));
}

// The arrow over the firing position points at the level's target and turns after it every
// frame; the player's rig starts at the marked centre.
TEST_F(PlayerSide, TheArrowKeepsPointingAtTheTargetFromEveryPosition) {
    enter(1, 3);
    TargetLookAt* arrow = eng::FindObjectOfType<TargetLookAt>();
    ASSERT_NE(arrow, nullptr) << "the arrow is shown";
    ASSERT_TRUE(arrow->lookAtObj);
    const eng::Transform* target = arrow->lookAtObj.get();
    auto aimError = [&] {
        const glm::vec3 to = glm::normalize(target->position() - arrow->transform()->position());
        return glm::degrees(
            std::acos(glm::clamp(glm::dot(to, arrow->transform()->forward()), -1.f, 1.f)));
    };
    EXPECT_LT(aimError(), 1.f);
    auto* start = eng::FindObjectOfType<PlayerTankStartingPos>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->gameObject(), gsc()->CenterPosition.get());

    const glm::vec3 before = arrow->transform()->forward();
    gsc()->ChangePlayerPos(1);  // to the left tower
    run(0.1f);
    EXPECT_LT(aimError(), 1.f);
    EXPECT_GT(glm::length(arrow->transform()->forward() - before), 0.1f) << "it turned";
}

// When the level is won the cheering soldier comes out in a uniform of his own and rolls
// forward to stand up at the end of the roll.
TEST_F(PlayerSide, TheCheeringSoldierRollsForwardInARandomUniform) {
    enter(1, 1);
    eng::GameObject* cheer = gsc()->LevelUpPlayer.get();
    ASSERT_NE(cheer, nullptr);
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < gsc()->missionTasks.listOfTask[size_t(kind)]; ++i)
            gsc()->IncrementEnemiesCountWithType(kind);
    ASSERT_TRUE(gsc()->isGameCompleted);
    for (int f = 0; f < 10 * 60 && !cheer->activeSelf(); ++f) run(1.f / 60.f);
    ASSERT_TRUE(cheer->activeSelf());
    eng::Transform* body = cheer->transform()->Find("body");
    ASSERT_NE(body, nullptr);
    const glm::vec3 standing = body->localPosition();
    run(0.5f);
    EXPECT_GT(glm::length(body->localPosition() - standing), 0.3f) << "mid-roll";
    run(0.7f);
    auto* looks = cheer->GetComponentInChildren<ChangeMaterial>();
    ASSERT_NE(looks, nullptr);
    ASSERT_GE(looks->randomTexture, 0);
    ASSERT_LT(looks->randomTexture, int(looks->body.size()));
    EXPECT_EQ(looks->GetComponent<eng::MeshRenderer>()->material.colour,
              looks->body[size_t(looks->randomTexture)].colour);
}

// The HUD's grenade: the character throws it out over the field, it bursts after its fuse;
// one dropped at a soldier's feet hurts him with the rocket damage of his level.
TEST_F(PlayerSide, AGrenadeIsThrownBurstsAfterItsFuseAndHurtsTheSoldierNearIt) {
    enter(1, 12);
    UIController* h = hud();
    const int grenades = h->gernadesVal;
    ASSERT_GT(grenades, 0);
    gsc()->ShieldBehavious(true);  // thrown from inside the dome, it passes the shield
    h->ButtonClicks("GernadeFired");
    EXPECT_EQ(h->gernadesVal, grenades - 1);
    run(0.6f);
    eng::Ref<eng::GameObject> thrown(eng::GameObject::Find("gernade(Clone)"));
    ASSERT_TRUE(thrown) << "thrown half a second after the press";
    const glm::vec3 from = thrown->transform()->position();
    float highest = from.y;
    for (int f = 0; f < 60; ++f) {
        run(1.f / 60.f);
        ASSERT_TRUE(thrown);
        highest = std::max(highest, thrown->transform()->position().y);
    }
    EXPECT_GT(thrown->transform()->position().z - from.z, 8.f) << "out towards the enemy";
    EXPECT_LT(highest, from.y + 0.5f) << "nothing threw it up";
    run(2.f);
    EXPECT_FALSE(thrown) << "burst at the end of its fuse";

    // A soldier standing at his firing spot, and a grenade at his feet.
    EnemyHealth* soldier = nullptr;
    for (int s = 0; s < 120 && !soldier; ++s) {
        std::vector<std::pair<EnemyHealth*, glm::vec3>> seen;
        for (EnemyHealth* e : eng::FindObjectsOfType<EnemyHealth>())
            if (!e->isDied() && e->selectedType == EnemyHealth::enemyType::character)
                seen.push_back({e, e->transform()->position()});
        run(1.f);
        for (auto& [e, at] : seen)
            if (glm::distance(at, e->transform()->position()) < 0.05f && !e->isDied()) soldier = e;
    }
    ASSERT_NE(soldier, nullptr) << "no soldier stood still";
    eng::Ref<EnemyHealth> target(soldier);
    const int health = soldier->health;
    eng::GameObject* g =
        eng::Instantiate("gernade", soldier->transform()->position() + glm::vec3(1.f, 0.4f, 0.f),
                         eng::Transform::lookRotation({0.f, -1.f, 0.f}, {0.f, 0.f, 1.f}));
    g->GetComponent<GernadeAI>()->force = 20.f;  // a gentle drop
    // Held where it lands: a grenade bouncing off the soldier's body may roll out of range,
    // and how far depends on every other body in the world.
    if (auto* body = g->GetComponent<eng::Rigidbody>()) body->setIsKinematic(true);
    run(3.2f);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isDied() || target->health < health);
}

// The ground's season by level comes from the environment handler: the moor's grass early,
// snow in levels 6 to 10, desert from 11, each piece keeping its shade; disabled, the handler
// gives the grass back.
TEST_F(PlayerSide, TheEnvironmentGivesTheFieldItsSeasonByLevel) {
    struct Case {
        int level;
        glm::vec4 EnvironmentHandler::*floor;
        glm::vec4 EnvironmentHandler::*bags;
    };
    const Case cases[] = {
        {2, &EnvironmentHandler::grassFloorTexture, &EnvironmentHandler::grassTantTexture},
        {7, &EnvironmentHandler::snowFloorTexture, &EnvironmentHandler::snowTantTexture},
        {12, &EnvironmentHandler::desertFloorTexture, &EnvironmentHandler::desertTantTexture}};
    for (const Case& c : cases) {
        enter(1, c.level);
        auto* env = eng::FindObjectOfType<EnvironmentHandler>();
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(env->CurrentLevel, c.level);
        ASSERT_GT(env->floorMaterial->users(), 1u);
        ASSERT_GT(env->tantMaterial->users(), 1u);
        auto colourOf = [](const char* name) {
            eng::GameObject* go = eng::GameObject::Find(name);
            return go ? go->GetComponent<eng::MeshRenderer>()->material.colour : glm::vec4(-1.f);
        };
        EXPECT_EQ(colourOf("GroundTile"), env->*c.floor) << c.level;
        // The darker grass patches stay darker shades of the ground in every season.
        const glm::vec3 ground(colourOf("GroundTile"));
        int darker = 0;
        for (eng::MeshRenderer* r : eng::FindObjectsOfType<eng::MeshRenderer>()) {
            if (r->gameObject()->name != "GrassPatch") continue;
            const glm::vec3 patch(r->material.colour);
            darker += glm::distance(glm::normalize(patch), glm::normalize(ground)) < 1e-3f &&
                      glm::length(patch) < glm::length(ground) * 0.95f;
        }
        if (!EnvironmentHandler::textureSetFor(c.level).empty()) EXPECT_GT(darker, 5) << c.level;
        const glm::vec4 bag = colourOf("Sandbag");
        EXPECT_NEAR(
            glm::distance(glm::normalize(glm::vec3(bag)), glm::normalize(glm::vec3(env->*c.bags))),
            0.f, 1e-3f)
            << c.level;
        env->setEnabled(false);
        EXPECT_EQ(colourOf("GroundTile"), env->grassFloorTexture) << c.level;
    }
}
