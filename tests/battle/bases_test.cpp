// Bases: warnings in the order the health falls through them, the fill, fire at half
// health, destruction, and the repair's rising fill that re-arms the warnings.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/ShieldDetection.h"
#include "platform/ui/UIImage.h"

using namespace dm;
using battle_test::BattleFixture;
using Warnings = std::vector<std::pair<bool, int>>;

namespace {

// The pointers are filled by the configure callback in SetUp() and belong to the world, not to the
// fixture.
struct Bases : BattleFixture {
    eng::UIImage* fill = nullptr;
    eng::GameObject* fire = nullptr;
    eng::GameObject* intact = nullptr;
    eng::GameObject* wreck = nullptr;

    // One base of 100 with its fill image, fire and models, in a running level.
    void SetUp() override {
        // The order matters: build() needs the world made by the base set-up, and startRunning()
        // steps frames of the finished level.
        BattleFixture::SetUp();
        build([&](LevelOrganiser& l) {
            l.totalEnemies = 5;
            l.enemiesInFirstWave = 0;
            BaseDamageHandler* b = l.bases[0].get();
            // The fill image sits two levels down, base then Bar then Fill, and no field hands it
            // to the base. The base can reach it only through the hierarchy, so keep this nesting.
            eng::GameObject* bar = eng::GameObject::Create("Bar");
            bar->transform()->SetParent(b->transform(), false);
            eng::GameObject* f = eng::GameObject::Create("Fill");
            f->transform()->SetParent(bar->transform(), false);
            fill = f->AddComponent<eng::UIImage>();
            // The flag is the starting state: an undamaged base shows its intact model, with fire
            // and wreck hidden.
            auto child = [&](const char* name, bool on) {
                eng::GameObject* go = eng::GameObject::Create(name);
                go->transform()->SetParent(b->transform(), false);
                go->SetActive(on);
                return go;
            };
            fire = child("Fire", false);
            intact = child("Intact", true);
            wreck = child("Wreck", false);
            b->Explosions = fire;
            b->originalBase = intact;
            b->destroyedBase = wreck;
        });
        startRunning();
    }
};

}  // namespace

// 100 less 70 leaves 30, so the fill is 0.3 and the fire burns, being under half. The next 10
// leaves 20 and raises warning 3 alone, as those already given are not repeated.
TEST_F(Bases, SeventyThenTenRaiseTheWarningsInOrder) {
    BaseDamageHandler* b = bases[0];
    b->DamageBase(70.f, false);
    EXPECT_EQ(warnings, (Warnings{{false, 0}, {false, 1}, {false, 2}}));
    EXPECT_NEAR(fill->fillAmount(), 0.3f, 1e-5f);
    EXPECT_TRUE(fire->activeSelf());
    warnings.clear();
    b->DamageBase(10.f, false);
    EXPECT_EQ(warnings, (Warnings{{false, 3}}));
    EXPECT_FLOAT_EQ(b->health, 20.f);
    EXPECT_FLOAT_EQ(gsc->PlayerHealth_, 20.f);
}

// 150 against 100 overshoots, yet the fill stops at 0. With a single base, its loss also ends the
// level.
TEST_F(Bases, TheLastHitDestroysTheBaseAndLosesTheLevel) {
    BaseDamageHandler* b = bases[0];
    b->DamageBase(150.f, false);
    // One heavy hit: every warning at once; the lost level silences the "destroyed" one.
    EXPECT_EQ(warnings, (Warnings{{false, 0}, {false, 1}, {false, 3}, {false, 2}}));
    EXPECT_EQ(b->gameObject()->tag, "Untagged");
    EXPECT_FALSE(intact->activeSelf());
    EXPECT_TRUE(wreck->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
    EXPECT_EQ(gsc->BasesDestoryed, 1);
    EXPECT_TRUE(gsc->isGameOver);
}

// Health returns to 100 at once while the image climbs from 0.3 over several frames; IsStartFill
// is true during the climb. The bounds at half a second show that it is under way but not
// finished.
TEST_F(Bases, ARepairRaisesTheFillOverAboutASecondAndReArmsTheWarnings) {
    BaseDamageHandler* b = bases[0];
    b->DamageBase(70.f, false);
    warnings.clear();
    b->Refill_health();
    EXPECT_FLOAT_EQ(b->health, 100.f);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(b->IsStartFill);
    run(0.5f);
    EXPECT_GT(fill->fillAmount(), 0.45f);
    EXPECT_LT(fill->fillAmount(), 0.975f);
    run(2.f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    EXPECT_FALSE(b->IsStartFill);
    // 80 is left, which raises warning 0 again although the first hit had already used it up.
    // Warning 1 stays quiet at this level.
    b->DamageBase(20.f, false);
    EXPECT_EQ(warnings, (Warnings{{false, 0}}));
}

// Names carry the suffix of a spawned copy, so the match cannot be on the bare name. The tank
// variant counts like the normal enemy bullet, while the same bullet without the Enemy_ prefix
// does no armour damage.
TEST(Shield, ArmourDamageByProjectileName) {
    EXPECT_FLOAT_EQ(ShieldDetection::armourDamageOf("bullet_rocket(Clone)"), 6.f);
    EXPECT_FLOAT_EQ(ShieldDetection::armourDamageOf("Enemy_bullet_normal(Clone)"), 0.55f);
    EXPECT_FLOAT_EQ(ShieldDetection::armourDamageOf("Enemy_bullet_normalTank(Clone)"), 0.55f);
    EXPECT_FLOAT_EQ(ShieldDetection::armourDamageOf("bullet_normal(Clone)"), 0.f);
}
