// Soldiers that no camera sees are not posed every frame, and the battle plays exactly as if
// they were: their shots leave from the same muzzle points, and the bases take the same hits.
#include <gtest/gtest.h>

#include <vector>

#include "ShippedBattle.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorCulling.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

struct Played {
    std::vector<glm::vec3> shots;  // every enemy bullet, frame after frame
    float basesHealth = 0.f;
    size_t mostHeld = 0;    // most soldiers waiting for their pose at once
    bool someSeen = false;  // before the cameras went blind, some soldiers were posed
    size_t soldiers = 0;    // animators that cull
};

struct UnseenSoldiers : battle_test::ShippedBattle {
    // Plays the seeded level for a while; with `blind`, the cameras look at nothing from
    // half-way on, so no soldier is seen.
    Played play(bool cull, bool blind) {
        Played p;
        enter(1, 5, 1);
        eng::AnimatorCulling* culling = eng::AnimatorCulling::find();
        if (!culling) {
            ADD_FAILURE() << "no animator culling in the battle";
            return p;
        }
        culling->enabled = cull;
        const int frames = 60 * 40;
        for (int i = 0; i < frames; ++i) {
            if (blind && i == frames / 2)
                for (eng::Camera* c : eng::Camera::allCameras()) c->farClipPlane = 0.31f;
            session->step();
            for (const auto& o : eng::World::current().objects())
                if (o->name == "Enemy_bullet_normal(Clone)" && o->activeInHierarchy())
                    p.shots.push_back(o->transform()->position());
            p.mostHeld = std::max(p.mostHeld, culling->heldCount());
            if (cull && i < frames / 2 && i % 30 == 0) {
                size_t culls = 0;
                for (eng::Animator* a : eng::World::current().findObjectsOfType<eng::Animator>())
                    culls += a->cullUnseen && a->isActiveAndEnabled();
                p.someSeen = p.someSeen || culling->heldCount() < culls;
            }
        }
        for (eng::Animator* a : eng::World::current().findObjectsOfType<eng::Animator>())
            if (a->cullUnseen) ++p.soldiers;
        p.basesHealth = basesHealth();
        return p;
    }
};

}  // namespace

TEST_F(UnseenSoldiers, PlayExactlyAsPosedOnesWhetherTheCamerasSeeThemOrNot) {
    const Played posed = play(false, true);
    const Played culled = play(true, true);
    ASSERT_GT(culled.soldiers, 0u);
    EXPECT_EQ(posed.mostHeld, 0u);
    EXPECT_TRUE(culled.someSeen) << "soldiers in view are posed";
    EXPECT_GE(culled.mostHeld, culled.soldiers) << "blind cameras see no soldier";
    ASSERT_GT(posed.shots.size(), 100u) << "the soldiers fire";
    ASSERT_EQ(culled.shots.size(), posed.shots.size());
    for (size_t i = 0; i < posed.shots.size(); ++i)
        ASSERT_EQ(culled.shots[i], posed.shots[i])
            << "bullet position " << i << " of " << posed.shots.size();
    EXPECT_EQ(culled.basesHealth, posed.basesHealth);
    EXPECT_LT(culled.basesHealth, 100.f * float(gsc()->Players.size())) << "shots land";
}
