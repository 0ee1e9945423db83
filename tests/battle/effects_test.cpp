// What the player sees of the fight in a shipped battle, headless: the flash and tracers of
// his gun and the zoom while it fires, the heat on its gauge, hit markers and the points of
// each kill, blasts that shake the view near the bases, burning wrecks, the launcher's rounds
// and the smoke of a rocket in flight.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ShippedBattle.h"
#include "app/AutoplayBot.h"
#include "core/ScoreManager.h"
#include "hud/HitFeedback.h"
#include "infantry/EnemyHealth.h"
#include "platform/graphics/Camera.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIImage.h"
#include "player/GroundSurface.h"
#include "player/LauncherRounds.h"
#include "player/MuzzleFlare.h"
#include "store/StoreManager.h"
#include "vehicles/WreckBurn.h"

using namespace dm;

namespace {

struct Effects : battle_test::ShippedBattle {
    int flares() {
        int n = 0;
        for (MuzzleFlare* f : eng::FindObjectsOfType<MuzzleFlare>()) n += f->showing() ? 1 : 0;
        return n;
    }
    int namedObjects(const std::string& name) {
        int n = 0;
        for (auto& go : eng::World::current().objects())
            if (go->name == name && !go->destroyPending()) ++n;
        return n;
    }
    // Live particles of systems on objects called name (and their children).
    int particlesOf(const std::string& name) {
        int n = 0;
        for (eng::ParticleSystem* ps : eng::FindObjectsOfType<eng::ParticleSystem>())
            for (eng::Transform* t = ps->transform(); t; t = t->parent())
                if (t->gameObject()->name == name) {
                    n += ps->particleCount();
                    break;
                }
        return n;
    }
    eng::CameraShake* shake() {
        eng::Camera* cam = eng::Camera::main();
        return cam ? cam->GetComponent<eng::CameraShake>() : nullptr;
    }
    EnemyHealth* livingSoldier() {
        for (EnemyHealth* e : eng::FindObjectsOfType<EnemyHealth>())
            if (!e->isDied() && e->selectedType == EnemyHealth::enemyType::character) return e;
        return nullptr;
    }
};

}  // namespace

// Held fire on the turret: each round lights a flash at the muzzle and flies as a tracer, the
// view zooms in and the gauge fills with heat; on release the flashes stop, the view widens
// and the gauge cools.
TEST_F(Effects, HeldFireFlashesTheMuzzleZoomsInAndHeatsTheGaugeUntilReleased) {
    enter(1, 1);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    eng::UIImage* gauge = hud()->ref_machineGunHeater.get();
    ASSERT_NE(gauge, nullptr);
    const float restFov = cam->fieldOfView;
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.f);

    hud()->ButtonClicks("FireDown");
    int flashFrames = 0, sparkFrames = 0, tracerFrames = 0;
    for (int f = 0; f < 30; ++f) {
        run(1.f / 60.f);
        flashFrames += flares() > 0 ? 1 : 0;
        sparkFrames += particlesOf("sparks") > 0 ? 1 : 0;
        tracerFrames += namedObjects("bullet_normal(Clone)") > 0 ? 1 : 0;
    }
    EXPECT_GT(flashFrames, 15) << "a flash for most frames of a burst";
    EXPECT_GT(sparkFrames, 10);
    EXPECT_GT(tracerFrames, 20);
    EXPECT_LT(cam->fieldOfView, restFov - 3.f) << "zoomed in while firing";
    EXPECT_GT(gauge->fillAmount(), 0.2f);
    EXPECT_NEAR(gauge->fillAmount(), 1.f - hud()->gunCharge, 1e-5f);

    hud()->ButtonClicks("FireUp");
    run(0.5f);
    EXPECT_EQ(flares(), 0) << "no flash once the trigger is let go";
    EXPECT_EQ(particlesOf("sparks"), 0);
    EXPECT_NEAR(cam->fieldOfView, restFov, 0.01f) << "the zoom goes back";
    EXPECT_LT(gauge->fillAmount(), 0.05f) << "cooled";
}

// The bot's fire: rounds that strike an enemy leave a hit marker there, and each kill pops the
// points it earned above the body, a soldier's points on this level.
TEST_F(Effects, HitsShowMarkersAndEachKillPopsItsPoints) {
    enter(1, 1);
    HitFeedback* fb = HitFeedback::current();
    ASSERT_NE(fb, nullptr) << "the battle places its hit feedback";
    AutoplayBot::install(false);
    const int soldierPoints = GameController::Instance()->scoreManager->pointsFor(0);
    ASSERT_GT(soldierPoints, 0);
    bool marker = false, points = false;
    for (int s = 0; s < 60 * 40 && !(marker && points); ++s) {
        run(1.f / 60.f);
        marker = marker || fb->liveMarkers() > 0;
        for (const HitFeedback::Marker& m : fb->slots())
            if (m.life > 0.f && m.points > 0) {
                EXPECT_EQ(m.points, soldierPoints);
                points = true;
            }
    }
    EXPECT_TRUE(marker) << "no hit marker in 40 s of fire";
    EXPECT_TRUE(points) << "no kill points in 40 s of fire";
    run(HitFeedback::kPointsSeconds + 0.1f);
    // What is left is only what the last moment brought; a tag never outlives its time.
    for (const HitFeedback::Marker& m : fb->slots())
        if (m.life > 0.f) EXPECT_LT(m.age, m.life);
}

// A blast beside a base shakes the view, one far out on the field does not; the shake dies
// away and leaves the camera on its mount.
TEST_F(Effects, ABlastNearABaseShakesTheCameraAndAFarOneDoesNot) {
    enter(1, 1);
    eng::CameraShake* s = shake();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(gsc()->Players.empty());
    const glm::vec3 base = gsc()->Players[0]->transform()->position();

    eng::Instantiate("explosion_big", base + glm::vec3(0.f, 0.f, 250.f));
    run(0.1f);
    EXPECT_FALSE(s->isShaking()) << "250 m out";

    eng::Instantiate("explosion_big", base + glm::vec3(6.f, 0.f, 4.f));
    run(0.1f);
    EXPECT_TRUE(s->isShaking());
    EXPECT_GT(glm::length(s->positionOffset()), 0.f);
    run(1.f);
    EXPECT_FALSE(s->isShaking());
    EXPECT_EQ(glm::length(s->positionOffset()), 0.f);
}

// A tank killed on the field leaves a wreck that burns, with fire and smoke, for its whole
// life, and its kill pops a vehicle's points.
TEST_F(Effects, AKilledTankLeavesABurningWreckAndPopsItsPoints) {
    enter(1, 1);
    eng::GameObject* tank = eng::Instantiate("tank", glm::vec3(0.f, 0.f, 80.f));
    ASSERT_NE(tank, nullptr);
    run(0.1f);
    auto* hp = tank->GetComponent<EnemyHealth>();
    hp->setAirAttack();
    hp->DamageEnemy(false, false, 0);
    run(0.05f);
    const int tankPoints = GameController::Instance()->scoreManager->pointsFor(1);
    bool popped = false;
    for (const HitFeedback::Marker& m : HitFeedback::current()->slots())
        popped = popped || (m.life > 0.f && m.points == tankPoints);
    EXPECT_TRUE(popped);
    std::vector<WreckBurn*> wrecks = eng::FindObjectsOfType<WreckBurn>();
    ASSERT_EQ(wrecks.size(), 1u);
    const eng::Ref<eng::GameObject> wreck(wrecks[0]->gameObject());
    const float burn = wrecks[0]->burnSeconds;
    for (float t = 0.5f; t < burn - 0.5f; t += 1.f) {
        run(1.f);
        ASSERT_TRUE(wreck);
        EXPECT_TRUE(wrecks[0]->burning()) << t;
        EXPECT_GT(particlesOf("fire"), 0) << t;
        EXPECT_GT(particlesOf("smoke"), 0) << t;
    }
    run(wrecks[0]->goneSeconds - burn + 1.f);
    EXPECT_FALSE(wreck);
}

// A helicopter shot down falls, and its hulk burns where it came down, in a smaller fire than a
// tank's, until it burns out and goes.
TEST_F(Effects, AShotDownHelicopterBurnsWhereItCrashes) {
    enter(1, 1);
    eng::GameObject* heli = eng::Instantiate("helicopter", glm::vec3(0.f, 18.f, 80.f));
    ASSERT_NE(heli, nullptr);
    run(0.1f);
    auto* hp = heli->GetComponent<EnemyHealth>();
    hp->setAirAttack();
    hp->DamageEnemy(false, false, 0);
    run(1.f);
    std::vector<WreckBurn*> wrecks = eng::FindObjectsOfType<WreckBurn>();
    ASSERT_EQ(wrecks.size(), 1u) << "the helicopter leaves its hulk";
    const eng::Ref<eng::GameObject> wreck(wrecks[0]->gameObject());
    EXPECT_EQ(wreck->name, "heli_wreck(Clone)");
    EXPECT_EQ(namedObjects("helicopter(Clone)"), 0);
    run(4.f);
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wrecks[0]->burning());
    EXPECT_LT(wreck->transform()->position().y, 4.f) << "down on the ground";
    EXPECT_GT(particlesOf("fire"), 0);
    EXPECT_GT(particlesOf("smoke"), 0);
    float flame = 0.f;
    for (eng::ParticleSystem* ps : wreck->GetComponentsInChildren<eng::ParticleSystem>())
        if (ps->gameObject()->name == "fire") flame = std::max(flame, ps->startSize.max);
    eng::GameObject* tankHulk = eng::Instantiate("tank_wreck", glm::vec3(30.f, 0.f, 80.f));
    float tankFlame = 0.f;
    for (eng::ParticleSystem* ps : tankHulk->GetComponentsInChildren<eng::ParticleSystem>())
        if (ps->gameObject()->name == "fire") tankFlame = std::max(tankFlame, ps->startSize.max);
    EXPECT_LT(flame, tankFlame) << "burns to its size";
    eng::Destroy(tankHulk);
    run(wrecks[0]->goneSeconds);
    EXPECT_FALSE(wreck);
}

// On the launcher a lamp is lit for each round it holds; a fired rocket trails smoke and puts
// one lamp out.
TEST_F(Effects, TheLauncherShowsItsRoundsAndARocketTrailsSmoke) {
    eng::Prefs::SetInt("MissilesCount", 2);
    enter(1, 1);
    hud()->start();  // the briefing's START: the controls come up
    hud()->SwitchWeapon();
    run(0.2f);
    LauncherRounds* rounds = eng::FindObjectOfType<LauncherRounds>();
    ASSERT_NE(rounds, nullptr) << "the launcher is out";
    const int before = rounds->rounds();
    ASSERT_GE(before, 2);
    EXPECT_EQ(rounds->litLamps(), std::min(before, 4));

    hud()->RocketFiredFormLimited();  // loads
    run(1.5f);
    hud()->RocketFiredFormLimited();  // fires
    run(0.25f);
    ASSERT_EQ(namedObjects("bullet_rocket_Player(Clone)"), 1);
    EXPECT_GT(particlesOf("bullet_rocket_Player(Clone)"), 5) << "smoke behind the rocket";
    EXPECT_EQ(rounds->rounds(), before - 1);
    EXPECT_EQ(rounds->litLamps(), std::min(before - 1, 4));
}

// A thrown grenade trails smoke along its arc and bursts in a blast with a flash, embers,
// debris and smoke.
TEST_F(Effects, AThrownGrenadeTrailsSmokeAndBurstsInABlast) {
    enter(1, 3);
    ASSERT_GT(hud()->gernadesVal, 0);
    gsc()->ShieldBehavious(true);  // thrown from inside the dome, it passes the shield
    hud()->ButtonClicks("GernadeFired");
    run(0.8f);
    ASSERT_EQ(namedObjects("gernade(Clone)"), 1) << "in flight";
    EXPECT_GT(particlesOf("gernade(Clone)"), 3) << "smoke behind it";
    bool blast = false;
    for (int f = 0; f < 4 * 60 && !blast; ++f) {
        run(1.f / 60.f);
        blast = namedObjects("explosion_small(Clone)") > 0;
    }
    ASSERT_TRUE(blast) << "no blast at the end of its fuse";
    run(0.1f);
    for (const char* part : {"Flash", "Sparks", "Debris"}) EXPECT_GT(particlesOf(part), 0) << part;
    run(0.4f);
    EXPECT_GT(particlesOf("Smoke"), 0);
}

// Blasts one after another beside a base: each one flashes and shakes the view as the first
// did, yet after the first the battle builds no new blast object; the played one is handed out
// again.
TEST_F(Effects, RepeatedBlastsReuseOnePlayedEffectAndStillShowAndShake) {
    enter(1, 1);
    eng::CameraShake* s = shake();
    ASSERT_NE(s, nullptr);
    const glm::vec3 base = gsc()->Players[0]->transform()->position();
    std::set<eng::GameObject*> used;
    for (int i = 0; i < 12; ++i) {
        eng::GameObject* fx = eng::Instantiate("explosion_big", base + glm::vec3(6.f, 0.f, 4.f));
        ASSERT_NE(fx, nullptr);
        used.insert(fx);
        EXPECT_EQ(fx->transform()->position(), base + glm::vec3(6.f, 0.f, 4.f));
        run(0.1f);
        EXPECT_TRUE(s->isShaking()) << "blast " << i;
        EXPECT_GT(particlesOf("explosion_big(Clone)"), 0) << "blast " << i;
        for (int f = 0; f < 10 * 60 && fx->activeSelf(); ++f) run(1.f / 60.f);
        ASSERT_FALSE(fx->activeSelf()) << "blast " << i << " played out and back in the pool";
    }
    // One object for all of them (two if a blast of the battle's own took the first).
    EXPECT_LE(used.size(), 2u);
    EXPECT_GE(eng::World::current().poolStats("explosion_big").reused, 10);
}

// A long fight on the heaviest level: after the first half minute, the blasts, sparks and
// enemy muzzle flashes of the next minute come from the effects already built (a handful more
// at most, for a busier moment than any before), and the reused ones still show.
TEST_F(Effects, AHeavyBattleBuildsNoNewEffectsAfterItsFirstHalfMinute) {
    enter(2, 15);
    AutoplayBot::install(false);
    run(30.f);
    eng::World& w = eng::World::current();
    // Effects built so far, and handed out (built or reused).
    auto tally = [&w] {
        std::pair<int, int> t{0, 0};
        for (const char* k : {"explosion_small", "explosion_big", "hit_spark", "ground_hit",
                              "muzzle_flash_enemy"}) {
            const eng::World::PoolStats st = w.poolStats(k);
            t.first += st.built;
            t.second += st.built + st.reused;
        }
        return t;
    };
    const auto [built, handed] = tally();
    ASSERT_GT(handed, 50) << "a heavy fight shows effects";
    int seen = 0;
    for (int s = 0; s < 60 * 60; ++s) {
        run(1.f / 60.f);
        if (s % 30 == 0) seen += particlesOf("hit_spark(Clone)") > 0 ? 1 : 0;
    }
    const auto [builtAfter, handedAfter] = tally();
    EXPECT_GT(handedAfter - handed, 100) << "effects kept coming";
    EXPECT_LE(builtAfter - built, (handedAfter - handed) / 100)
        << "effects built anew after the warm-up: " << builtAfter - built << " of "
        << handedAfter - handed;
    EXPECT_GT(seen, 10) << "the reused sparks still show";
}

// A round of the turret's gun that strikes the ground, the level ground or the hills round the
// field, throws up a spurt of dust where its path meets the ground, coloured after the look's
// ground (green moor, snow, desert each their own), and no sparks.
TEST_F(Effects, ARoundThatStrikesTheGroundKicksUpDustOfTheLooksGroundWhereItLands) {
    struct Case {
        const char* what;
        int mission, level;
        float x, z;  // where it lands
    };
    const Case cases[] = {{"green, the level ground", 1, 1, 12.f, 70.f},
                          {"green, a hillside", 1, 1, 185.f, 120.f},
                          {"snow", 1, 8, -20.f, 90.f},
                          {"desert", 1, 13, 25.f, 60.f}};
    std::set<std::tuple<float, float, float>> dusts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.mission, c.level);
        // The round's path, from above and behind the spot, and where it meets the ground.
        eng::RaycastHit down;
        ASSERT_TRUE(eng::Physics::Raycast({c.x, 120.f, c.z}, {0.f, -1.f, 0.f}, &down, 200.f));
        const glm::vec3 from = down.point + glm::vec3(0.f, 14.f, -9.f);
        const glm::vec3 dir = glm::normalize(down.point - from);
        eng::RaycastHit meets;
        ASSERT_TRUE(eng::Physics::Raycast(from, dir, &meets, 40.f));
        GroundSurface* ground = GroundSurface::of(meets.collider->gameObject());
        ASSERT_NE(ground, nullptr) << "the path meets " << meets.collider->gameObject()->name;
        ASSERT_NE(eng::Instantiate("bullet_normal", from, eng::Transform::lookRotation(dir)),
                  nullptr);
        eng::GameObject* dust = nullptr;
        for (int f = 0; f < 30 && !dust; ++f) {
            run(1.f / 60.f);
            for (auto& go : eng::World::current().objects())
                if (go->name == "ground_hit(Clone)" && go->activeInHierarchy()) dust = go.get();
        }
        ASSERT_NE(dust, nullptr) << "no dust where the round struck";
        EXPECT_LT(glm::distance(dust->transform()->position(), meets.point), 0.3f);
        EXPECT_GT(glm::dot(dust->transform()->forward(), meets.normal), 0.9f)
            << "thrown up off the ground, not into it";
        run(0.1f);
        auto* ps = dust->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_GT(ps->particleCount(), 3);
        for (const eng::Particle& p : ps->particles())
            EXPECT_GT(p.position.y, meets.point.y - 0.05f) << "dust under the ground";
        EXPECT_EQ(glm::vec3(ps->startColor.max), glm::vec3(ground->dust) * 0.7f);
        dusts.insert({ground->dust.x, ground->dust.y, ground->dust.z});
        EXPECT_EQ(particlesOf("hit_spark(Clone)"), 0) << "no sparks off the ground";
    }
    EXPECT_EQ(dusts.size(), 3u) << "each look's ground its own dust";
}
