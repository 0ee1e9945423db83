#pragma once
// Free touch look used with the HUD's drag panel: turns while the panel is pressed.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/World.h"

namespace dm {

class GameSceneController;

class MouseLooking : public eng::Behaviour {
    ENG_METHODS(MouseLooking, eng::Behaviour) {
        t.add("SetOriginalRot", &MouseLooking::SetOriginalRot);
    }

    float sensitivityX = 1.f;   // degrees per pixel-second of drag, horizontally
    float sensitivityY = 1.f;   // the same vertically (always set equal to sensitivityX)
    float minimumX = -360.f;    // lowest yaw
    float maximumX = 360.f;     // highest yaw
    float minimumY = -60.f;     // lowest pitch
    float maximumY = 60.f;      // highest pitch
    float delayMouse = 1.f;     // not read
    float rotationX = 0.f;      // current yaw
    float rotationY = 0.f;      // current pitch
    float rotationXtemp = 0.f;  // yaw at the end of the previous frame
    float rotationYtemp = 0.f;  // pitch at the end of the previous frame
    glm::quat originalRotation{1.f, 0.f, 0.f, 0.f};        // base rotation
    float stunY = 0.f;                                     // extra pitch that decays
    glm::vec2 controllerPositionTemp{0.f};                 // the lagging anchor
    glm::vec2 controllerPositionNext{0.f};                 // the finger's latest point
    std::string tex;                                       // not read
    glm::vec4 bounds{0.f};                                 // not read
    int width = 0;                                         // not read
    int dir = 1;                                           // vertical drag direction
    eng::Ref<eng::Transform> root;                         // receives the pitch when set
    eng::Ref<GameSceneController> refGameSceneController;  // the battle controller
    int index = -1;  // tracked finger in the touch list, -1 for none

    // Takes the base rotation, freezes the rigid body, and takes the base again 2 s later.
    void Start() override;
    // Turns with the tracked finger.
    void Update() override;
    // Wraps angle by one turn and clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // An extra pitch kick that decays.
    void Stun(float val);
    // Base rotation = own local rotation.
    void SetOriginalRot();
    // Anchors on the touch the HUD handed over.
    void setControllerPositionTemp();
};

}  // namespace dm
