#pragma once
// A scripted helicopter fly-by on the object's position and rotation tweens.
#include "platform/scene/World.h"

namespace dm {

class HeliMoveForward : public eng::Behaviour {
    ENG_METHODS(HeliMoveForward, eng::Behaviour) {
        t.add("DestroyHeli", &HeliMoveForward::DestroyHeli);
        t.add("moveForwardHeli", &HeliMoveForward::moveForwardHeli);
        t.add("rotateHeli", &HeliMoveForward::rotateHeli);
    }

    // Starts the fly-by and destroys the object 17 s later.
    void moveForwardHeli();
    // Enables the rotation tween.
    void rotateHeli();
    // Destroys the object.
    void DestroyHeli();
};

}  // namespace dm
