#pragma once
// The third-person character: walking, its fire button, death and victory animations and the
// arrow that points at the level's target.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm {

class TargetLookAt;

class PlayerEventListener : public eng::Behaviour {
  public:
    std::string bullet;                        // projectile template fired by the button
    eng::Ref<eng::Transform> model;            // its animator plays the character
    eng::Ref<eng::Transform> bulletInitPoint;  // where the projectile starts
    glm::vec3 moveDirection{0.f};              // not read
    eng::Ref<TargetLookAt> arrowPointer;       // arrow pointing at the target

    // Subscribes to the joystick and button events.
    void OnEnable() override;
    // Unsubscribes.
    void OnDisable() override;
    // Unsubscribes.
    void OnDestroy() override;
    // Joystick moved: walk with "ThirdPersonJoyStick".
    void OnJoystickMove(const std::string& joystickName, float x, float y);
    // Joystick released: stop walking.
    void OnJoystickMoveEnd(const std::string& joystickName, float x, float y);
    // Button pressed: "Fire" shoots.
    void OnButtonPress(const std::string& buttonName);
    // Button released: "Exit" leaves for the start menu.
    void OnButtonRelease(const std::string& buttonName);
    // Death animation.
    void playDieAnimation();
    // A random victory dance.
    void playWiningAnimation();
    // Shows the arrow pointing at t.
    void setPointer(eng::Transform* t);

  private:
    void unsubscribe();
    std::vector<int> subs_;
};

}  // namespace dm
