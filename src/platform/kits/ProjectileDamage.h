#pragma once
// The moving part of a projectile: flies along its forward axis and sweeps the path of each
// fixed step with physics queries, so fast projectiles never pass through thin targets. On a
// hit it tells the object's behaviours through OnCollisionEnter and, unless a game component
// takes the impact over, damages the hit-point holder it hit, spawns its impact effect and
// goes away. It also goes away when its lifetime ends.
//
// The projectiles of a world fly together, once each fixed step after every FixedUpdate and
// just before the physics step, one after the other in the order they were enabled (the
// order their own FixedUpdate would have run in), each seeing what the ones before it hit.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace eng {

class Collider;
class ProjectileFlight;
struct RaycastHit;

class ProjectileDamage : public Behaviour {
    ENG_METHODS(ProjectileDamage, Behaviour) { t.add("Kill", &ProjectileDamage::Kill); }

    std::string impactEffect;             // template spawned at the hit ("" = none)
    float impactEffectLife = 2.f;         // seconds the impact effect lives
    Ref<GameObject> owner;                // the shooter; never hit
    int damage = 20;                      // hit points taken from a HitPoints holder
    std::vector<std::string> targetTags;  // tags it damages; empty = every tag
    std::vector<std::string> ignoreTags;  // tags it flies through
    float speed = 80.f;                   // metres per second along the forward axis
    float gravity = 0.f;                  // downward acceleration of the flight, m/s²
    float lifeTime = 3.f;                 // seconds before it removes itself
    float radius = 0.f;                   // > 0: the sweep is a sphere of this radius
    bool handleImpact = true;             // false: a game component decides what a hit does
    bool stopOnHit = true;                // the flight ends at the first hit

    ~ProjectileDamage() override;
    // Notes the launch time.
    void Start() override;
    // Joins the world's flight, at its end.
    void OnEnable() override;
    // Leaves it.
    void OnDisable() override;
    // True when the tag is one it flies through.
    bool ignores(const std::string& tag) const;
    // True when the tag is one it damages.
    bool targets(const std::string& tag) const;
    // The default impact: damage, effect, removal.
    void defaultImpact(GameObject* hit, const glm::vec3& point, const glm::vec3& normal);
    // True once it has hit something.
    bool hasHit() const { return hit_; }
    // Current flight velocity.
    glm::vec3 velocity() const { return velocity_; }
    // The projectile as the other side of a contact, for a behaviour of what it struck: a hit
    // found by the flight sweep reaches only the projectile's own behaviours.
    Collision asContact() const;

  private:
    friend class ProjectileFlight;
    // Moves one fixed step and reports the first thing in the way.
    void fly(float dt);
    bool passesThrough(const Collider* c) const;
    bool sweep(const glm::vec3& from, const glm::vec3& dir, float len, RaycastHit& out) const;
    void report(const RaycastHit& h);
    void Kill();
    double launched_ = 0;
    bool started_ = false;
    bool hit_ = false;
    const Collider* collider_ = nullptr;  // its own, found at launch
    glm::vec3 velocity_{0.f};
    glm::vec3 facedVelocity_{0.f};                 // the velocity it last turned to face
    glm::quat facedRotation_{1.f, 0.f, 0.f, 0.f};  // the rotation that turn gave
    ProjectileFlight* flight_ = nullptr;           // the flight it is in, while enabled
    size_t flightSlot_ = 0;                        // its place there
};

}  // namespace eng
