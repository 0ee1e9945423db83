#pragma once
// One base of the player: its health, fill, warnings, fire, destroyed model and repair.
#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class BaseDamageHandler : public eng::Behaviour {
  public:
    float health = 0.f;                       // current health; the scene value is the full health
    eng::Ref<eng::GameObject> Explosions;     // fire and smoke shown at half health
    eng::Ref<eng::UIImage> GO;                // the base's health fill, found on the first frame
    float ScaleAmount = 1.f;                  // last health fraction shown
    float StartingHealth = 0.f;               // full health, copied from health on creation
    eng::ClipPtr BurningSound;                // fire loop
    eng::ClipPtr Off_Burning;                 // fire going out
    eng::Ref<eng::AudioSource> audioSource;   // the base's own audio source
    bool IsStartFill = false;                 // the fill is rising after a repair
    eng::Ref<eng::GameObject> baseCrack;      // crack decal shown while burning
    eng::Ref<eng::GameObject> originalBase;   // intact model
    eng::Ref<eng::GameObject> destroyedBase;  // destroyed model
    bool OnlyOnce = false;                    // the half-health warning has fired
    bool SecondOnce = false;                  // the third-left warning has fired
    bool ThirdOnce = false;                   // the quarter-left warning has fired
    bool LastOnce = false;                    // the destroyed warning has fired
    bool FirstOnce = false;                   // the first-damage warning has fired

    // Takes the full health and the audio source.
    void Awake() override;
    // Finds the health fill.
    void Start() override;
    // Raises the fill after a repair.
    void Update() override;

    // Applies damage, raising warnings and destroying the base at zero.
    void DamageBase(float damage, bool isRocket);
    // The blast of a suicide bomber (30 damage).
    void BomberDamage();
    // Repairs the base to full.
    void Refill_health();
    // Repairs the base and makes it a target again (continue).
    void Restart();
    // The base has fallen (health at or below 0) and stays down until a continue.
    bool isDestroyed() const { return health <= 0.f; }

  private:
    // Switches the base's box collider, when it has one.
    void setColliderEnabled(bool on);
};

}  // namespace dm
