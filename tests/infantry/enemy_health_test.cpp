// Enemy health: damage by weapon and upgrade level, the damage shown, the single death and
// its report, the kinds the templates report, and the side detectors.
#include <gtest/gtest.h>

#include "battle/LevelOrganiser.h"
#include "core/PrefKeys.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/DamageSideDetection.h"
#include "infantry/EnemyFixture.h"
#include "infantry/EnemyHealth.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "vehicles/WreckBurn.h"

using dm::EnemyHealth;
using Kind = dm::EnemyHealth::enemyType;

namespace {

// Hits enemies through DamageEnemy and ApplyDamage and checks the health left, the visible effects
// and what a death sets off. Bare enemies with a chosen kind and health serve the arithmetic,
// while spawned templates serve whatever needs their parts, such as fires, an animator or a wreck.
// Damage depends on upgrade levels stored in the preferences, and a kill counts in the battle's
// task list only while the battle runs, so tests set these up before the hit.
struct EnemyHealthTest : EnemyFixture {
    // A bare enemy of a kind and health, past its first frame.
    EnemyHealth* enemy(Kind kind, int health) {
        // Kind and health are set before the first frame, so start-up code already sees them. The
        // tag is set so that a later "Untagged" can only come from the death.
        eng::GameObject* go = eng::GameObject::Create("enemy");
        go->tag = "Enemy";
        auto* hp = go->AddComponent<EnemyHealth>();
        hp->selectedType = kind;
        hp->health = health;
        frames(1);
        return hp;
    }
};

// One row of the damage table: the stored level of each weapon and the health that one hit of it
// must take. The two levels are independent settings, so each expected loss follows its own level.
struct DamageCase {
    Kind kind;
    int mgLevel;
    int rocketLevel;
    int perBullet;
    int perRocket;
};

TEST_F(EnemyHealthTest, DamageFollowsTheWeaponAndItsStoredUpgradeLevel) {
    const DamageCase cases[] = {
        {Kind::tank, 0, 0, 10, 150},      {Kind::tank, 1, 1, 15, 200},
        {Kind::tank, 2, 2, 25, 250},      {Kind::heli, 3, 3, 35, 350},
        {Kind::AirCraft, 4, 4, 10, 150},  {Kind::tank, -1, 7, 10, 150},
        {Kind::character, 3, 3, 10, 150},  // soldiers always take the level-0 values
    };
    // Levels 0 to 3 have their own values; -1, 4 and 7 lie outside and fall back to those of level
    // 0. For the helicopter at level 3, health goes 2000, 1965 after a bullet, 1615 after a rocket
    // and 1258 after a rocket with 7 extra.
    for (const DamageCase& c : cases) {
        eng::Prefs::SetInt(dm::keys::gunDamage(0), c.mgLevel);
        eng::Prefs::SetInt(dm::keys::gunDamage(1), c.rocketLevel);
        // Each case gets a new enemy, and 2000 health outlasts the largest total loss, 742, so
        // death never cuts a sum short.
        EnemyHealth* hp = enemy(c.kind, 2000);
        // The first argument picks the weapon, true for a bullet and false for a rocket; the
        // second turns on the extra amount passed third.
        hp->DamageEnemy(true, false, 0);
        EXPECT_EQ(hp->health, 2000 - c.perBullet) << int(c.kind) << " mg " << c.mgLevel;
        hp->DamageEnemy(false, false, 0);
        EXPECT_EQ(hp->health, 2000 - c.perBullet - c.perRocket)
            << int(c.kind) << " rocket " << c.rocketLevel;
        hp->DamageEnemy(false, true, 7);  // the extra amount comes on top
        EXPECT_EQ(hp->health, 2000 - c.perBullet - 2 * c.perRocket - 7);
    }
}

TEST_F(EnemyHealthTest, AnUnknownKindTakesOnlyTheExtraAmount) {
    // The cast makes a value outside the named kinds. The bullet takes nothing, and the rocket
    // takes only its extra 5, so 100 ends at 95.
    EnemyHealth* hp = enemy(Kind(9), 100);
    hp->DamageEnemy(true, false, 0);
    hp->DamageEnemy(false, true, 5);
    EXPECT_EQ(hp->health, 95);
}

TEST_F(EnemyHealthTest, HealthBySelectedLevel) {
    struct Row {
        int level;
        Kind kind;
        int expected;
    };
    const Row rows[] = {
        {1, Kind::character, 100}, {9, Kind::tank, 220},       {9, Kind::heli, 200},
        {10, Kind::tank, 240},     {12, Kind::heli, 250},      {13, Kind::tank, 390},
        {14, Kind::heli, 400},     {15, Kind::character, 150}, {15, Kind::tank, 880},
        {15, Kind::heli, 920},     {15, Kind::AirCraft, 77},   {0, Kind::tank, 77},
        {16, Kind::heli, 77}};
    // The last argument, 77, is the health to keep when the table has no entry: levels 0 and 16,
    // and the AirCraft kind at level 15. No table value here equals it, so a fallback cannot pass
    // for an entry.
    for (const Row& r : rows) {
        EXPECT_EQ(EnemyHealth::healthForLevel(r.kind, r.level, 77), r.expected)
            << "level " << r.level << " kind " << int(r.kind);
    }
    dm::GameController::Instance()->SelectedLevel = 13;
    EnemyHealth* hp = enemy(Kind::tank, 1);
    hp->SetHealthAccordingToLevel();
    EXPECT_EQ(hp->health, 390);
}

TEST_F(EnemyHealthTest, SoldiersDieAfterTenBulletsOrOneRocketWhateverTheUpgrades) {
    eng::Prefs::SetInt(dm::keys::gunDamage(0), 3);
    eng::Prefs::SetInt(dm::keys::gunDamage(1), 3);
    EnemyHealth* a = enemy(Kind::character, 100);
    // Nine bullets of 10 leave 10 health and the tenth reaches exactly 0, which already counts as
    // dead. With the level 3 value of 35 the third bullet would have killed, so this also shows
    // that soldiers ignore upgrades.
    for (int i = 0; i < 9; ++i) a->DamageEnemy(true, false, 0);
    EXPECT_FALSE(a->isDied());
    a->DamageEnemy(true, false, 0);
    EXPECT_TRUE(a->isDied());
    EXPECT_EQ(a->gameObject()->tag, "Untagged");

    EnemyHealth* b = enemy(Kind::character, 100);
    b->DamageEnemy(false, false, 0);
    EXPECT_TRUE(b->isDied());
}

TEST_F(EnemyHealthTest, SmokeAndFiresShowAsAVehicleWearsDown) {
    eng::GameObject* tank = spawn("tank");
    frames(1);
    auto* hp = tank->GetComponent<EnemyHealth>();
    // The effect objects come from the template; stopping here keeps the calls below from going
    // through a null reference.
    ASSERT_TRUE(hp->F_chest && hp->f_left && hp->F_right);
    EXPECT_FALSE(hp->F_chest->activeSelf());
    // Health is written directly to come near each stage without a long run of hits; a bullet
    // takes 10 at the default level.
    hp->health = 85;
    hp->DamageEnemy(true, false, 0);  // 75: chest smoke
    EXPECT_TRUE(hp->F_chest->activeSelf());
    EXPECT_FALSE(hp->f_left->activeSelf());
    hp->health = 25;
    hp->DamageEnemy(true, false, 0);  // 15: both side fires
    EXPECT_TRUE(hp->f_left->activeSelf());
    EXPECT_TRUE(hp->F_right->activeSelf());
}

TEST_F(EnemyHealthTest, TheNinthHitOnASoldierPlaysItsHitReaction) {
    eng::GameObject* soldier = spawn("wave_soldier");
    frames(1);
    auto* hp = soldier->GetComponent<EnemyHealth>();
    auto* anim = soldier->GetComponent<eng::Animator>();
    // Enough health for all 17 bullets, which take 170 in total, so the soldier stays alive while
    // hits are counted.
    hp->health = 1000;
    for (int i = 0; i < 8; ++i) hp->DamageEnemy(true, false, 0);
    EXPECT_FALSE(anim->GetBool("Hit"));
    hp->DamageEnemy(true, false, 0);
    EXPECT_TRUE(anim->GetBool("Hit"));
    // Cleared by hand, since otherwise the flag left by the ninth hit would hide whether the next
    // eight set it again.
    anim->SetBool("Hit", false);
    for (int i = 0; i < 8; ++i) hp->DamageEnemy(true, false, 0);  // the count restarted
    EXPECT_FALSE(anim->GetBool("Hit"));
}

TEST_F(EnemyHealthTest, AnAirStrikeKillsAnyKindOnceAndLaterHitsDoNothing) {
    for (Kind k : {Kind::character, Kind::tank, Kind::heli, Kind::AirCraft}) {
        EnemyHealth* hp = enemy(k, 5000);
        // The mark turns the next hit into a kill whatever the health: an ordinary rocket would
        // leave most of the 5000. Health ends at exactly 0, and later hits do not push it below.
        hp->setAirAttack();
        hp->DamageEnemy(false, false, 0);
        EXPECT_TRUE(hp->isDied()) << int(k);
        EXPECT_EQ(hp->health, 0);
        hp->DamageEnemy(true, true, 50);
        hp->ApplyDamage(50);
        EXPECT_EQ(hp->health, 0) << "a dead enemy takes no more damage";
    }
}

TEST_F(EnemyHealthTest, ADeathIsReportedOnceWithTheKindOfItsTemplate) {
    // Without a running battle the controller ignores kills and no count would move.
    runBattle();
    struct Row {
        const char* templ;
        int kind;
    };
    const Row rows[] = {{"wave_soldier", 0}, {"tank", 1},       {"humvee", 1},  {"enemy_ship", 1},
                        {"main_ship", 1},    {"helicopter", 2}, {"aircraft", 2}};
    for (const Row& r : rows) {
        eng::GameObject* go = spawn(r.templ, {0.f, 20.f, 0.f});
        frames(1);
        auto* hp = go->GetComponent<EnemyHealth>();
        // Counts add up from row to row, so each row compares with a copy taken just before its
        // kill. Comparing the whole array also shows that no other kind was counted. Planes and
        // helicopters share slot 2, although their health kinds differ.
        const auto before = battle->missionProgress.listOfTask;
        hp->setAirAttack();
        hp->DamageEnemy(false, false, 0);
        hp->DamageEnemy(false, false, 0);  // a second hit on the dead enemy counts nothing
        auto expected = before;
        ++expected[size_t(r.kind)];
        EXPECT_EQ(battle->missionProgress.listOfTask, expected) << r.templ;
        frames(5);
    }
}

TEST_F(EnemyHealthTest, KillsWhileTheBattleIsNotRunningAreIgnoredByTheController) {
    battle->isGameStarted = false;
    EnemyHealth* hp = enemy(Kind::character, 10);
    hp->DamageEnemy(true, false, 0);
    EXPECT_TRUE(hp->isDied());
    EXPECT_EQ(battle->missionProgress.listOfTask, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(EnemyHealthTest, ApplyDamageMarksDeathWithoutAReport) {
    // The battle runs, so the zero counts at the end come from ApplyDamage itself and not from a
    // controller that ignores kills.
    runBattle();
    EnemyHealth* hp = enemy(Kind::tank, 40);
    hp->ApplyDamage(40);
    EXPECT_TRUE(hp->isDied());
    EXPECT_EQ(hp->gameObject()->tag, "Untagged");
    EXPECT_EQ(battle->missionProgress.listOfTask, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(EnemyHealthTest, EveryTemplateCarriesTheHealthOfItsKind) {
    struct Row {
        const char* templ;
        Kind kind;
    };
    const Row rows[] = {
        {"wave_soldier", Kind::character}, {"tank", Kind::tank},      {"humvee", Kind::tank},
        {"enemy_ship", Kind::tank},        {"main_ship", Kind::tank}, {"helicopter", Kind::heli},
        {"aircraft", Kind::AirCraft}};
    for (const Row& r : rows) {
        eng::GameObject* go = spawn(r.templ);
        ASSERT_NE(go->GetComponent<EnemyHealth>(), nullptr) << r.templ;
        EXPECT_EQ(go->GetComponent<EnemyHealth>()->selectedType, r.kind) << r.templ;
        EXPECT_EQ(go->tag, "Enemy") << r.templ;
        // Instances carry the template's name plus "(Clone)"; searches by name, as in the wreck
        // test, depend on this.
        EXPECT_EQ(go->name, std::string(r.templ) + "(Clone)");
    }
}

TEST_F(EnemyHealthTest, AWaveTankDeathFreesItsSpawnSlot) {
    eng::GameObject* levelObj = eng::GameObject::Create("level");
    auto* level = levelObj->AddComponent<dm::LevelOrganiser>();
    // All three slots start taken, so the one that the tank with Index 1 gives back stands out.
    level->tankFillIndex = {true, true, true};
    eng::GameObject* tank = spawn("tank");
    auto* hp = tank->GetComponent<EnemyHealth>();
    hp->IsFreeeTank = true;
    hp->Index = 1;
    frames(1);
    hp->setAirAttack();
    hp->DamageEnemy(false, false, 0);
    EXPECT_EQ(level->tankFillIndex, (std::vector<bool>{true, false, true}));
}

TEST_F(EnemyHealthTest, ATankDeathLeavesAWreckThatBurnsOutAndRemovesTheTank) {
    eng::GameObject* tank = spawn("tank", {5.f, 0.f, 5.f});
    frames(1);
    auto* hp = tank->GetComponent<EnemyHealth>();
    hp->setAirAttack();
    hp->DamageEnemy(false, false, 0);
    frames(2);
    EXPECT_EQ(objectsNamed("tank(Clone)"), 0);
    ASSERT_EQ(objectsNamed("tank_wreck(Clone)"), 1);
    eng::GameObject* wreck = nullptr;
    for (auto* w : eng::FindObjectsOfType<dm::WreckBurn>()) wreck = w->gameObject();
    ASSERT_NE(wreck, nullptr);
    // The reference turns false once the object is destroyed, whereas the plain pointer would
    // dangle, so survival is tested through it.
    const eng::Ref<eng::GameObject> ref(wreck);
    auto* burn = wreck->GetComponent<dm::WreckBurn>();
    // It burns from the kill until its fire stops, and leaves the physics world once settled.
    for (float t = 0.f; t + 1.f < burn->burnSeconds - 0.1f; t += 1.f) {
        // Sixty frames make one second. The loop stops short of the end of the fire: with a
        // burnSeconds of 10 it would make nine passes and check up to 9 s.
        frames(60);
        ASSERT_TRUE(ref) << "gone after " << t + 1.f << " s";
        EXPECT_TRUE(burn->burning()) << "at " << t + 1.f << " s";
    }
    for (eng::Collider* c : wreck->GetComponentsInChildren<eng::Collider>())
        EXPECT_FALSE(c->enabled()) << "a settled wreck stops no rounds";
    // Runs on from the end of the fire to the removal; the added second makes up for the part of
    // the burn that the loop left out.
    frames(int((burn->goneSeconds - burn->burnSeconds + 1.f) * 60.f));
    EXPECT_FALSE(ref) << "the burnt-out wreck goes";
}

TEST_F(EnemyHealthTest, ASideZoneReportsEachSoldierOnce) {
    eng::GameObject* soldier = spawn("wave_soldier");
    eng::GameObject* zone = eng::GameObject::Create("left");
    auto* side = zone->AddComponent<dm::DamageSideDetection>();
    frames(1);
    eng::Transform* marker = soldier->transform()->GetChild(0);
    ASSERT_EQ(marker->gameObject()->tag, "SideCheck");
    // The trigger is called directly, with no physics step. The zone changes the tag of the
    // soldier's marker child, and that changed tag is what sets apart a soldier already reported.
    side->OnTriggerEnter(soldier->GetComponent<eng::Collider>());
    EXPECT_EQ(marker->gameObject()->tag, " ");
}

}  // namespace
