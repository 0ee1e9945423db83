#pragma once
// Animation of a first-person weapon model, driven by keys.
#include <string>

#include "platform/scene/World.h"

namespace eng {
class Animation;
}

namespace dm {

class WeaponControllercs : public eng::Behaviour {
    ENG_METHODS(WeaponControllercs, eng::Behaviour) {
        t.add("TakeIn", &WeaponControllercs::TakeIn);
        t.add("TakeOut", &WeaponControllercs::TakeOut);
    }

    // Kinds of weapon.
    enum class Type : int { Sniper = 0, Rifle = 1, Automatic = 2, Knife = 3 };

    Type type = Type::Sniper;  // kind of weapon
    float animSpeed = 1.f;     // speed of every clip
    float fireRate = 0.1f;     // seconds between shots
    float nextFire = 0.f;      // earliest time of the next shot
    float switchTime = 1.f;    // seconds a keyboard cycler waits between take-out and take-in

    // Sets the clips to play once.
    void Awake() override;
    // Reload and fire keys.
    void Update() override;
    // Plays "TakeIn".
    void TakeIn();
    // Cross-fades "TakeOut".
    void TakeOut();

  private:
    // The model's clip player with clip set to animSpeed, or nullptr.
    eng::Animation* anim(const std::string& clip) const;
    // One shot when the fire interval has passed.
    void shoot();
};

}  // namespace dm
