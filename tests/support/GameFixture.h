#pragma once
// A fresh world with the standard modules (a sound recorder for audio) and an in-memory
// settings store, for game tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/RunState.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/automation/Script.h"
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
    // Runs script lines against the scene, a tick before each frame, as the game's --script
    // does; returns the failed lines (empty when every expectation held).
    std::string script(const std::string& text) {
        eng::ScriptRunner r;
        std::vector<std::string> errors;
        if (!r.loadText(text, "s", &errors)) return "bad script: " + errors.front();
        for (int i = 0; i < 60 * 120 && !r.finished(); ++i) {
            r.tick();
            frames(1);
        }
        std::string out = r.finished() ? "" : "script did not finish\n";
        for (const std::string& f : r.failures()) out += f + "\n";
        return out;
    }
    // Names of the clips played since the last call.
    std::vector<std::string> clipsPlayed() {
        std::vector<std::string> out;
        for (auto& p : eng::AudioSystem::get().played()) out.push_back(p.clip);
        eng::AudioSystem::get().clearPlayed();
        return out;
    }
};
