// The builders' shared kit: a click bound to a member, and meshes built once by name.
#include <gtest/gtest.h>

#include "platform/graphics/MeshBuilder.h"
#include "scenes/SceneKit.h"
#include "support/GameFixture.h"

namespace {

struct Counter : eng::Behaviour {
    static inline int clicks = 0;  // outside the object, so a call after its end shows
    void click() { ++clicks; }
};

struct SceneKit : GameFixture {};

}  // namespace

TEST_F(SceneKit, AClickReachesItsMemberWhileTheTargetLivesAndNothingAfter) {
    auto* button = eng::GameObject::Create("Button")->AddComponent<eng::UIButton>();
    eng::GameObject* host = eng::GameObject::Create("Host");
    Counter::clicks = 0;
    dm::kit::bindClick(button, host->AddComponent<Counter>(), &Counter::click);
    button->invokeClick();
    button->invokeClick();
    EXPECT_EQ(Counter::clicks, 2);
    eng::Destroy(host);
    frames(1);
    button->invokeClick();  // the target is gone: nothing is called
    EXPECT_EQ(Counter::clicks, 2);
}

TEST(SceneKitMeshes, ANamedMeshIsBuiltOnceAndShared) {
    int built = 0;
    auto make = [&] {
        ++built;
        return dm::kit::faceted(eng::MeshBuilder::box({1.f, 2.f, 3.f}));
    };
    dm::kit::MeshPtr a = dm::kit::cachedMesh("test/box123", make);
    dm::kit::MeshPtr b = dm::kit::cachedMesh("test/box123", make);
    dm::kit::MeshPtr c = dm::kit::cachedMesh("test/other", make);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
