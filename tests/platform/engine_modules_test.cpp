// The standard modules: installed once in frame order, found (never made) by their lookups.
#include <gtest/gtest.h>

#include "platform/animation/AnimatorCulling.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EngineModules.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/ui/Tweener.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

// Lookups on a world without modules return null and leave its list empty, so code may probe for a
// module without bringing it into being. The list after installation is then turned into names and
// compared in order, so a swapped, lacking or extra module fails.
TEST(EngineModules, InstalledInFrameOrderAndFoundWithoutBeingMade) {
    World world;
    EXPECT_EQ(UiSystem::find(), nullptr);
    EXPECT_EQ(PhysicsWorld::find(), nullptr);
    EXPECT_EQ(NavigationWorld::find(), nullptr);
    EXPECT_TRUE(world.modules().empty()) << "looking up does not create";

    installStandardModules(world);
    std::vector<std::string> kinds;
    for (EngineModule* m : world.modules()) {
        // A type without a branch here turns into "?", so a new standard module needs a branch as
        // well as its entry in standardModuleOrder().
        kinds.push_back(dynamic_cast<InputModule*>(m)       ? "input"
                        : dynamic_cast<PhysicsWorld*>(m)    ? "physics"
                        : dynamic_cast<NavigationWorld*>(m) ? "navigation"
                        : dynamic_cast<AudioSystem*>(m)     ? "audio"
                        : dynamic_cast<Tweener*>(m)         ? "tweens"
                        : dynamic_cast<UiSystem*>(m)        ? "interface"
                        : dynamic_cast<AnimatorCulling*>(m) ? "animation"
                                                            : "?");
    }
    EXPECT_EQ(kinds, standardModuleOrder());
    // get() returns a reference and find() a pointer; equal addresses show that both reach the one
    // installed object.
    EXPECT_EQ(&UiSystem::get(), UiSystem::find());
    EXPECT_EQ(&PhysicsWorld::get(), PhysicsWorld::find());
    EXPECT_EQ(&NavigationWorld::get(), NavigationWorld::find());
    EXPECT_EQ(&Tweener::get(), world.module<Tweener>());
    EXPECT_EQ(&AudioSystem::get(), world.module<AudioSystem>());
    EXPECT_EQ(world.modules().size(), standardModuleOrder().size());
}

// Lookups are remembered per world: they follow modules coming and going, and a second world
// answers with its own.
TEST(EngineModules, LookupsFollowModulesComingAndGoing) {
    World outer;
    installStandardModules(outer);
    PhysicsWorld* outerPhysics = PhysicsWorld::find();
    ASSERT_NE(outerPhysics, nullptr);
    {
        World inner;
        // The newer world answers alone: outer still has its physics, yet there is no falling back
        // to it.
        EXPECT_EQ(PhysicsWorld::find(), nullptr);
        auto* p = static_cast<PhysicsWorld*>(inner.addModule(std::make_unique<PhysicsWorld>()));
        EXPECT_EQ(PhysicsWorld::find(), p);
        inner.removeModule(p);
        // The line before last found p, so a remembered answer that outlived the removal would
        // show up here.
        EXPECT_EQ(PhysicsWorld::find(), nullptr);
        EXPECT_EQ(inner.module<Tweener>(), nullptr);
    }
    // Leaving the block destroyed inner, and the lookup must return to outer's module, not to null
    // or to p.
    EXPECT_EQ(PhysicsWorld::find(), outerPhysics);
    outer.removeModule(outerPhysics);
    EXPECT_EQ(outer.module<PhysicsWorld>(), nullptr);
    EXPECT_NE(outer.module<Tweener>(), nullptr);
}

TEST(EngineModulesDeathTest, AMissingModuleIsNamed) {
    // The threadsafe style runs the test binary afresh for the child process, so threads alive in
    // this one cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World bare;
            UiSystem::get();
        },
        "interface module is not installed");
    EXPECT_DEATH(
        {
            World bare;
            AudioSystem::get();
        },
        "audio module is not installed");
}
