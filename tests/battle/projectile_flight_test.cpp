// Rounds in flight in a shipped battle, headless: what the player's rounds and the enemy's
// bullets meet on their way.
#include <gtest/gtest.h>

#include "ShippedBattle.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace {

struct ProjectileFlight : battle_test::ShippedBattle {
    // A round of the template high over the field at from, heading for to; speed < 0 keeps
    // the template's.
    eng::GameObject* fire(const std::string& templ, glm::vec3 from, glm::vec3 to,
                          float speed = -1.f) {
        eng::GameObject* go =
            eng::Instantiate(templ, from, eng::Transform::lookRotation(to - from));
        if (go && speed >= 0.f) go->GetComponent<eng::ProjectileDamage>()->speed = speed;
        return go;
    }
};

}  // namespace

// A player's round stops at an enemy bullet in its way, which flies on; rounds that miss each
// other both fly on.
TEST_F(ProjectileFlight, APlayersRoundStopsAtAnEnemyBulletThatFliesOn) {
    enter(1, 1);
    const glm::vec3 a{0.f, 40.f, 20.f}, b{0.f, 40.f, 45.f};
    eng::Ref<eng::GameObject> bullet(fire("Enemy_bullet_normal", b, a, 0.f));
    eng::Ref<eng::GameObject> round(fire("bullet_normal", a, b));
    ASSERT_TRUE(bullet && round);
    run(0.25f);
    EXPECT_FALSE(round) << "the round went off at the bullet";
    ASSERT_TRUE(bullet) << "the bullet is not told of the round";
    EXPECT_NEAR(bullet->transform()->position().z, b.z, 1e-3f);

    // A round passing a metre beside it flies on past.
    eng::Ref<eng::GameObject> wide(
        fire("bullet_normal", a + glm::vec3(1.f, 0.f, 0.f), b + glm::vec3(1.f, 0.f, 0.f)));
    run(0.25f);
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->transform()->position().z, b.z);
}
