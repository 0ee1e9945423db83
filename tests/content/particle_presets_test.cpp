// The game's particle effects: each one runs, and the one-shots clean up after themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/ParticlePresets.h"
#include "platform/kits/ParticleRegistry.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace {

using namespace eng;
using dm::ParticlePresets;

struct ParticleTest : ::testing::Test {
    World world;
    // Steps the world in whole frames. The added half keeps a quotient just under a whole number
    // from losing a frame, so 8 s at 0.05 s gives 160.
    void run(float seconds, float dt = 0.05f) {
        int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // The rate over time is zero here, so steady emission has to come from the preset that is
    // applied afterwards.
    ParticleSystem* make(const std::string& name = "fx") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->startLifetime = 10.f;
        ps->startSpeed = 0.f;
        ps->rateOverTime = 0.f;
        return ps;
    }
};

}  // namespace

TEST_F(ParticleTest, EveryPresetRunsAndOneShotsCleanUpAfterThemselves) {
    Log::setQuiet(true);
    EXPECT_FALSE(ParticlePresets::apply("water_splash", *make()));
    Log::setQuiet(false);
    // Held through Ref because effects may destroy their own objects during the run; a Ref then
    // tests false, where a raw pointer would dangle.
    std::vector<std::pair<std::string, Ref<GameObject>>> fx;
    int peak = 0;
    for (const std::string& name : ParticlePresets::names()) {
        ParticleSystem* ps = make(name);
        ASSERT_TRUE(ParticlePresets::apply(name, *ps)) << name;
        fx.push_back({name, Ref<GameObject>(ps->gameObject())});
    }
    // The count is sampled after each of ten frames, so a burst that has died again by the tenth
    // still shows in the peak.
    for (int i = 0; i < 10; ++i) {
        run(0.05f);
        peak = std::max(peak, ParticleRegistry::totalParticles());
    }
    EXPECT_GT(peak, 0);
    run(8.f);
    for (auto& [name, ref] : fx) {
        // After 8.5 s in total, only these three may still have their object, and they must still
        // hold live particles.
        bool loops = name == "fire" || name == "smoke" || name == "rocket_trail";
        EXPECT_EQ(bool(ref), loops) << name;
        if (loops) {
            EXPECT_GT(ref->GetComponent<ParticleSystem>()->particleCount(), 0) << name;
        }
    }
}
