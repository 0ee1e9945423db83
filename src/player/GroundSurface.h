#pragma once
// The battlefield's ground as a round meets it: where a shot strikes the ground (the level
// ground or the hills round it), the ground kicks up a spurt of dust of its own colour.
#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GroundSurface : public eng::Behaviour {
  public:
    // Seconds a kicked-up spurt lives (it is done well before).
    static constexpr float kEffectLife = 1.5f;

    glm::vec4 dust{0.6f, 0.52f, 0.4f, 1.f};  // the colour of the dust it throws up

    // The ground that a struck object belongs to, or nullptr.
    static GroundSurface* of(eng::GameObject* struck);
    // Throws up the ground's dust at a point, along the surface normal there; nullptr when
    // the struck object is not ground (or the effect is not in this scene).
    static eng::GameObject* kickUp(eng::GameObject* struck, const glm::vec3& point,
                                   const glm::vec3& normal);
};

}  // namespace dm
