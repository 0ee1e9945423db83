#pragma once
// Touch aim of the main machine-gun turret and the rocket launcher; the battle controller
// sets its angles and yaw limits per firing position.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/World.h"

namespace dm {

class UIController;

class MouseLookingMachineTovik : public eng::Behaviour {
  public:
    float sensitivityX = 1.f;   // degrees per pixel-second of drag, horizontally
    float sensitivityY = 1.f;   // the same vertically (always set equal to sensitivityX)
    float minimumX = -360.f;    // lowest yaw
    float maximumX = 360.f;     // highest yaw
    float minimumY = -60.f;     // lowest pitch
    float maximumY = 60.f;      // highest pitch
    float delayMouse = 1.f;     // not read
    bool leftTouch = true;      // aims with the left part of the screen, tracking one finger
    bool bothAxis = true;       // yaw and pitch on this object
    float rotationX = 0.f;      // current yaw
    float rotationY = 0.f;      // current pitch
    float rotationXtemp = 0.f;  // yaw at the end of the previous frame
    float rotationYtemp = 0.f;  // pitch at the end of the previous frame
    glm::quat originalRotation{1.f, 0.f, 0.f, 0.f};  // base rotation
    float stunY = 0.f;                               // extra pitch that decays
    eng::Ref<eng::GameObject> Rotation;              // object whose rotation at start is the base
    glm::vec2 controllerPositionTemp{0.f};           // the lagging anchor
    glm::vec2 controllerPositionNext{0.f};           // the finger's latest point
    std::string tex;                                 // not read
    glm::vec4 bounds{0.f};                           // (0, 0, W/6, H), set on creation, not read
    int width = 0;                                   // not read
    int dir = -1;                                    // vertical drag direction
    eng::Ref<eng::Transform> forRoot;                // receives the yaw when not bothAxis
    int machineId = 0;                               // not read
    eng::Ref<eng::GameObject> Cam;                   // camera eased towards the weapon
    eng::Ref<eng::GameObject> OtherObject;           // copies the weapon's local rotation
    bool IsChange = false;                           // freezes the component while set
    int index = -1;  // tracked finger in the touch list, -1 for none

    // Sets the unused bounds.
    void Awake() override;
    // Takes the base rotation and freezes the rigid body.
    void Start() override;
    // Turns with the tracked finger.
    void Update() override;
    // Wraps angle by one turn and clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // An extra pitch kick that decays.
    void Stun(float val);
    // Drops the tracked finger so the next touch becomes the anchor.
    void ChangePosition();
    // Current yaw.
    float GetRotationX() const;
    // Current pitch.
    float GetRotationY() const;
    // No effect.
    void EnableTouch();

  private:
    // With a HUD, only a press on its drag area aims; alone, every touch does.
    bool dragAllowed();
    eng::Ref<UIController> hud_;
    int hudSearch_ = 0;
    bool dragWasOn_ = false;
};

}  // namespace dm
