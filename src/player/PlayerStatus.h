#pragma once
// The character/tank switch of the older scenes.
#include "platform/scene/World.h"

namespace dm {

class PlayerStatus : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> tank;            // the tank
    eng::Ref<eng::GameObject> player;          // the character
    eng::Ref<eng::GameObject> tank_Camera;     // tank camera
    eng::Ref<eng::GameObject> player_Camera;   // character camera
    eng::Ref<eng::GameObject> player_control;  // character controls
    eng::Ref<eng::GameObject> tank_control;    // tank controls
    eng::Ref<eng::GameObject> slider;          // tank slider
    eng::Ref<eng::Transform> playerPOS;        // where the character comes back
    bool isTank_active = false;                // the tank is manned

    // Registers in the older registry.
    void Awake() override;
    // Hides the tank controls and camera.
    void Start() override;
    // Toggles between character and tank.
    void switchPlayer();
};

}  // namespace dm
