#pragma once
// Small scene components of the start-up and scene changes: the duplicate guard, the
// first-scene loader, the menu loader and the unscaled clock.
#include <string>

#include "core/Names.h"
#include "core/RunState.h"
#include "platform/scene/World.h"

namespace dm {

// Keeps the first object that carries it alive across loads; later carriers are destroyed.
class DontDestroy : public eng::Behaviour {
public:
    // The first instance has registered (for the run).
    static bool& objCreated1() { return RunState::current().dontDestroyCreated; }
    void Awake() override;
};

// Loads the scene named levelName on its first frame; an empty name loads nothing (the first
// scene leaves the move to the menu to the ad manager).
class Initializer : public eng::Behaviour {
public:
    std::string levelName = scenes::MainMenu;
    bool isClearPlayerPrefs = false;  // kept for the scene data; nothing reads it
    void Start() override;
};

// Loads "MainMenu" on its first frame.
class DemoTest : public eng::Behaviour {
public:
    void Start() override;
};

// The real time and frame time that keep running while the time scale is 0.
class RealTime {
public:
    // Unscaled seconds since start.
    static float time();
    // Unscaled frame time.
    static float deltaTime();
};

}  // namespace dm
