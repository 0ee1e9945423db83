#pragma once
// A fresh world with the standard modules (a sound recorder for audio) and an in-memory
// settings store, for game tests.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "core/RunState.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/core/EngineModules.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "scenes/Scenes.h"

struct GameFixture : ::testing::Test {
    dm::RunScope runScope;  // each test is a run of its own: it starts blank, leaves nothing
    std::unique_ptr<eng::World> world;

    void SetUp() override {
        dm::registerEverythingOnce();
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Application::resetQuit();
        world = std::make_unique<eng::World>();
        eng::installStandardModules(*world);
        dm::registerScenes(world->scenes());
    }
    void TearDown() override { world.reset(); }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world->frame(dt);
    }
    // Names of the clips played since the last call.
    std::vector<std::string> clipsPlayed() {
        std::vector<std::string> out;
        for (auto& p : eng::AudioSystem::get().played()) out.push_back(p.clip);
        eng::AudioSystem::get().clearPlayed();
        return out;
    }
};
