/*
 * Start-up components that load a scene or keep one object across loads, plus unscaled clock
 * reads.
 */
#include "core/SceneStart.h"

#include "core/Names.h"
#include "platform/time/Time.h"

namespace dm {

void DontDestroy::Awake() {
    // The flag lives in the RunState, so each new run accepts a first object again.
    if (objCreated1()) {
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
    objCreated1() = true;
}

void Initializer::Start() {
    if (!levelName.empty()) eng::World::current().loadScene(levelName);
}

void DemoTest::Start() {
    eng::World::current().loadScene(scenes::MainMenu);
}

float RealTime::time() {
    return eng::Time::unscaledTime();
}
float RealTime::deltaTime() {
    return eng::Time::unscaledDeltaTime();
}

}  // namespace dm
