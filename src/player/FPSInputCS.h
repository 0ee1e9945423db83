#pragma once
// Relays the movement joystick as "setHorizontal" and "setVertical" messages.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class FPSInputCS : public eng::Behaviour {
  public:
    // Subscribes to the joystick events.
    void OnEnable() override;
    // Unsubscribes.
    void OnDisable() override;
    // Unsubscribes.
    void OnDestroy() override;
    // Joystick moved: relays the axes of "Move_Turn_Joystick".
    void OnJoystickMove(const std::string& joystickName, float x, float y);
    // Joystick released: relays the axes of "Move_Turn_Joystick".
    void OnJoystickMoveEnd(const std::string& joystickName, float x, float y);
    // Sends zero to both axes.
    void StopAllMovements();

  private:
    void unsubscribe();
    std::vector<int> subs_;
};

}  // namespace dm
