// Enemy fire in a shipped battle, headless: what an enemy bullet does when it reaches the
// player's own body rather than a base.
#include <gtest/gtest.h>

#include "ShippedBattle.h"
#include "platform/scene/World.h"
#include "player/AllGameControllers.h"
#include "player/PlayerHealth.h"

using namespace dm;

namespace {

struct EnemyFire : battle_test::ShippedBattle {
    // Hands the battle to the character on foot (controller 0), whose body can be shot.
    PlayerHealth* onFoot() {
        auto* set = eng::FindObjectOfType<AllGameControllers>();
        if (!set) return nullptr;
        if (set->getCurrentControllerId() != 0)
            hud()->WeaponSwitcher(set->getCurrentControllerId());
        run(0.2f);
        if (set->getCurrentControllerId() != 0) return nullptr;
        return eng::FindObjectOfType<PlayerHealth>();
    }
    // An enemy rifle bullet fired at the chest of the given body from 4 m behind it, clear of the
    // bunker.
    void shootAt(PlayerHealth* body) {
        const glm::vec3 chest = body->transform()->position() + glm::vec3(0.f, 1.2f, 0.f);
        const glm::vec3 from = chest - glm::vec3(0.f, 0.f, 4.f);
        eng::Instantiate("Enemy_bullet_normal", from,
                         eng::Transform::lookRotation(chest - from, {0.f, 1.f, 0.f}));
        run(0.25f);
    }
};

}  // namespace

// Only every fourth hit on the body counts, and a counted hit lowers the body's health and
// the battle's pool by what the bullet takes from a base; the bases themselves are untouched.
TEST_F(EnemyFire, BulletsThatReachThePlayersBodyHurtHimEveryFourthHit) {
    enter(1, 2);
    PlayerHealth* body = onFoot();
    ASSERT_NE(body, nullptr) << "the character on foot carries no body";
    const float pool = gsc()->PlayerHealth_, bases = basesHealth(), own = body->health;

    for (int i = 0; i < 3; ++i) shootAt(body);
    EXPECT_FLOAT_EQ(gsc()->PlayerHealth_, pool) << "three hits change nothing";
    EXPECT_FLOAT_EQ(body->health, own);
    shootAt(body);
    EXPECT_FLOAT_EQ(gsc()->PlayerHealth_, pool - 0.5f) << "the fourth hit counts";
    EXPECT_FLOAT_EQ(body->health, own - 0.5f);
    for (int i = 0; i < 4; ++i) shootAt(body);
    EXPECT_FLOAT_EQ(gsc()->PlayerHealth_, pool - 1.f) << "and so does the eighth";
    EXPECT_FLOAT_EQ(basesHealth(), bases) << "no bullet went through him to a base";
}
