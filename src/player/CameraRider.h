#pragma once
// The one battle camera rides on the first active mount of its list (the manned weapon's
// sights or the character's shoulder), and lets field-of-view tweens drive its camera.
#include <vector>

#include "platform/scene/World.h"
#include "platform/ui/FieldOfViewTarget.h"

namespace dm {

class CameraRider : public eng::Behaviour, public eng::FieldOfViewTarget {
  public:
    std::vector<eng::Ref<eng::Transform>> mounts;  // in order of preference; first active wins

    // Takes the pose of the active mount.
    void LateUpdate() override;
    // The camera's vertical field of view in degrees.
    float fieldOfView() const override;
    // Sets the camera's vertical field of view in degrees.
    void setFieldOfView(float degrees) override;
    // The mount followed now, or nullptr.
    eng::Transform* activeMount() const;
};

}  // namespace dm
