#pragma once
// The player's body: reports hits to the battle's health pool and shows low-health effects.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class PlayerHealth : public eng::Behaviour {
  public:
    // Kinds of player body.
    enum class PlayerType : int { character = 0, tank = 1 };

    float health = 0.f;                               // 100 from the first frame
    bool player_die = false;                          // never set by the game
    eng::Ref<eng::Animator> playerAnimator;           // the body's animator
    std::string painFadeObject;                       // screen effect spawned on low health
    eng::Ref<eng::GameObject> bottomCollider;         // enabled when the body falls
    eng::Ref<eng::GameObject> SceneBottomCollider;    // enabled when the body falls
    eng::Ref<eng::GameObject> IgnitionEffect;         // not used
    PlayerType selectedType = PlayerType::character;  // not read
    int count = 0;                                    // hits since the last one that counted

    // Health 100, alive.
    void Start() override;
    // Every fourth hit counts against the pool.
    void DamagePlayer(float damagValue, bool via_tank);
    // Lowers health only.
    void Damage(int damaghValue, bool last_Lion);
    // Health 200.
    void resetPlayerHealth();
    // Spawns the pain effect.
    void DamageEffect();
    // Throws the body up and lets it fall.
    void ShowgameOverEffect();
    // The same throw, lighter and without the colliders.
    void Test();

  private:
    void throwBody(float mass);
};

}  // namespace dm
