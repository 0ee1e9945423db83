#pragma once
// A cross-hair that turns red over an enemy.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class AimAlert : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> aim;        // the cross-hair image
    eng::Ref<eng::Camera> lookingCam;  // camera to cast from (main camera when unset)

    // Red over an enemy, white otherwise.
    void FixedUpdate() override;
};

}  // namespace dm
