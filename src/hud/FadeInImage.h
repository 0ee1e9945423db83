#pragma once
// An image that fades in from transparent, a little every physics step.
#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class FadeInImage : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> ImageToFade;  // the image on this object
    glm::vec4 ref_color{1.f};            // its colour on creation
    float fadeAmount = 0.f;              // alpha reached (kept when hidden and shown again)
    float FadeValue = 0.005f;            // alpha added per physics step

    // Takes the image of this object and remembers its colour.
    void Awake() override;
    // One step more opaque, up to 1.
    void FixedUpdate() override;
};

}  // namespace dm
