#pragma once
// Intro hand-over from the fake camera to the player.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class StandingTerroristFiring;

class Switch2MainPlayer : public eng::Behaviour {
  public:
    eng::Ref<eng::Camera> mainPlayer;          // the player's camera
    eng::Ref<eng::Camera> fakePlayer;          // the intro camera
    eng::Ref<eng::GameObject> fire;            // fire button
    eng::Ref<eng::GameObject> weapon_menu;     // weapon menu
    eng::Ref<eng::GameObject> movejoysticc1;   // movement stick
    eng::Ref<eng::GameObject> pause_btn;       // pause button
    eng::Ref<eng::GameObject> skip_btn;        // skip button
    eng::Ref<StandingTerroristFiring> terrot;  // the group activated on hand-over

    // Registers in the older registry.
    void Start() override;
    // Shows the controls, activates the terrorists and switches cameras.
    void enablePlayer();
};

}  // namespace dm
