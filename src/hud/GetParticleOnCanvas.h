#pragma once
// Effects spawned on the HUD's buttons when they are pressed.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GetParticleOnCanvas : public eng::Behaviour {
  public:
    std::vector<std::string> Particle_effects;              // effect templates by action
    std::vector<eng::Ref<eng::GameObject>> effect_spawner;  // the button of each action
    eng::Ref<eng::GameObject> canvas;                       // kept for the scene; not read
    eng::Ref<eng::GameObject> camera;                       // kept for the scene; not read
    glm::vec3 position{0.f};                                // kept for the scene; not read

    // Spawns effect doaction (0 to 14) on its button; other values do nothing.
    void GetEffect(int doaction);
};

}  // namespace dm
