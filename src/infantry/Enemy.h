#pragma once
// A free-roaming soldier: walks to random destinations and shoots a target in sight.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class Enemy : public eng::Behaviour {
    ENG_METHODS(Enemy, eng::Behaviour) {
        t.add("Fire", &Enemy::Fire);
        t.add("Attack", &Enemy::Attack);
        t.add("Dead", &Enemy::Dead);
    }

    // What the soldier does.
    enum class EnemyState : int { randomWalk = 0, walkWithHiding = 1, running = 2, targetSeen = 3 };
    // Kinds of soldier.
    enum class EnemyType : int { hiding = 0, walkable = 1, normal = 2 };

    std::string bullet;                                      // projectile template
    eng::Ref<eng::Transform> fireRoot;                       // muzzle
    eng::Ref<eng::Animator> animator;                        // the soldier's animator
    float HP = 100.f;                                        // hit points
    bool isDied = false;                                     // dead
    eng::Ref<eng::GameObject> target;                        // the object tagged "Player"
    float areaDistance = 20.f;                               // sight range
    std::vector<eng::Ref<eng::Transform>> walkDestinations;  // random walk points
    glm::vec3 movementTarget{0.f};                           // current walk destination
    bool canFollow = false;                                  // closes in on the target
    float lastAttackTime = 0.f;                              // time of the last attack
    float attackTime = 2.f;                                  // seconds between attacks
    float attackEasyTime = 1.f;                      // seconds after an attack before following
    EnemyState enemyState = EnemyState::randomWalk;  // what it does
    EnemyType enemyType = EnemyType::normal;         // not read
    eng::Ref<eng::CharacterController> character;    // moves the soldier

    // Takes the target and a first destination.
    void Start() override;
    // Walks or handles the target in sight.
    void Update() override;
    // Triggers "Shoot".
    void Attack();
    // Spawns a projectile at the muzzle.
    void Fire();
    // Sets "Dead".
    void Dead();
    // Takes damage on its own hit points; at zero it is dead (and no longer a target).
    void GetHit(float damage);
    // True when nothing lies between the soldier and the target.
    bool isTargetSeen() const;
    // A random walk destination (where it stands when it has none).
    glm::vec3 getTargetDestination() const;

  private:
    // Turns about the vertical axis to face a point.
    void faceFlat(const glm::vec3& at);
    // Moves forward at 1 unit per second for this frame.
    void stepForward();
};

}  // namespace dm
