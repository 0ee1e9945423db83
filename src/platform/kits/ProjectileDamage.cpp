#include "platform/kits/ProjectileDamage.h"

#include <algorithm>

#include "platform/kits/HitPoints.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

// The enabled projectiles of a world in the order they were enabled, flown one after the
// other once each fixed step.
class ProjectileFlight final : public PhysicsStepper {
  public:
    ~ProjectileFlight() override {
        for (ProjectileDamage* p : live_)
            if (p) p->flight_ = nullptr;
    }

    // The flight of the current world, made with its first projectile.
    static ProjectileFlight& of(PhysicsWorld& physics) {
        if (ProjectileFlight* f = physics.stepper<ProjectileFlight>()) return *f;
        return static_cast<ProjectileFlight&>(
            physics.addStepper(std::make_unique<ProjectileFlight>()));
    }

    void join(ProjectileDamage* p) {
        // Rounds that come and go while no step runs (a paused battle) leave no trail.
        if (!flying_ && holes_ > 32 && holes_ * 2 > live_.size()) compact();
        p->flight_ = this;
        p->flightSlot_ = live_.size();
        live_.push_back(p);
    }

    void leave(ProjectileDamage* p) {
        live_[p->flightSlot_] = nullptr;
        p->flight_ = nullptr;
        ++holes_;
    }

    void beforeStep(float dt) override {
        // By index: one enabled during the pass comes last and waits for its Start.
        flying_ = true;
        for (size_t i = 0; i < live_.size(); ++i) {
            ProjectileDamage* p = live_[i];
            if (p && !p->destroyPending() && !p->gameObject()->destroyPending()) p->fly(dt);
        }
        flying_ = false;
        if (holes_ > 32 && holes_ * 2 > live_.size()) compact();
    }

  private:
    void compact() {
        size_t n = 0;
        for (ProjectileDamage* p : live_)
            if (p) {
                p->flightSlot_ = n;
                live_[n++] = p;
            }
        live_.resize(n);
        holes_ = 0;
    }

    std::vector<ProjectileDamage*> live_;
    size_t holes_ = 0;
    bool flying_ = false;  // the pass runs: slots stay where they are
};

ProjectileDamage::~ProjectileDamage() {
    if (flight_) flight_->leave(this);
}

void ProjectileDamage::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::find(); physics && !flight_)
        ProjectileFlight::of(*physics).join(this);
}

void ProjectileDamage::OnDisable() {
    if (flight_) flight_->leave(this);
}

void ProjectileDamage::Start() {
    launched_ = World::current().time().time;
    collider_ = GetComponent<Collider>();
    started_ = true;
    velocity_ = transform()->forward() * speed;
}

bool ProjectileDamage::ignores(const std::string& tag) const {
    return std::find(ignoreTags.begin(), ignoreTags.end(), tag) != ignoreTags.end();
}

bool ProjectileDamage::targets(const std::string& tag) const {
    return targetTags.empty() ||
           std::find(targetTags.begin(), targetTags.end(), tag) != targetTags.end();
}

void ProjectileDamage::fly(float dt) {
    if (!started_ || hit_) return;
    World& w = World::current();
    if (w.time().time - launched_ >= lifeTime) {
        w.destroy(gameObject());
        return;
    }
    velocity_.y -= gravity * dt;
    const glm::vec3 from = transform()->position();
    const glm::vec3 step = velocity_ * dt;
    const float len = glm::length(step);
    RaycastHit hit;
    if (len > 1e-6f && sweep(from, step / len, len, hit)) {
        transform()->setPosition(hit.point);
        report(hit);
        return;
    }
    transform()->setPosition(from + step);
    // A straight flight keeps the heading it was given: turning to the same velocity again
    // would give the same rotation, so it is worked out only when something changed.
    if (glm::length(velocity_) > 1e-4f &&
        (velocity_ != facedVelocity_ || transform()->rotation() != facedRotation_)) {
        transform()->setForward(velocity_);
        facedVelocity_ = velocity_;
        facedRotation_ = transform()->rotation();
    }
}

bool ProjectileDamage::passesThrough(const Collider* c) const {
    GameObject* go = c->gameObject();
    if (go == gameObject() || go->transform()->IsChildOf(transform())) return true;
    if (GameObject* o = owner.get())
        if (go->transform()->root() == o->transform()->root()) return true;
    return ignores(go->tag);
}

bool ProjectileDamage::sweep(const glm::vec3& from, const glm::vec3& dir, float len,
                             RaycastHit& out) const {
    // The centre line first: every collider along it, nearest first, so an ignored one in
    // front does not hide the target behind it.
    thread_local std::vector<RaycastHit> hits;
    Physics::RaycastAllInto(hits, from, dir, len);
    for (const RaycastHit& h : hits)
        if (h.collider && !passesThrough(h.collider)) {
            out = h;
            return true;
        }
    // A fat projectile also touches what passes beside its centre line. The sphere starts
    // inside the projectile's own body, which it passes through, so that body is left out of
    // the cast: met first, it would hide whatever the rocket grazes.
    if (!(radius > 0.f)) return false;
    if (Physics::SphereCast(from, radius, dir, &out, len, Physics::AllLayers,
                            QueryTriggerInteraction::Ignore, collider_))
        return out.collider && !passesThrough(out.collider);
    return false;
}

Collision ProjectileDamage::asContact() const {
    Collision c;
    c.gameObject = gameObject();
    c.transform = transform();
    c.collider = GetComponent<Collider>();
    c.rigidbody = GetComponent<Rigidbody>();
    c.relativeVelocity = -velocity_;
    return c;
}

void ProjectileDamage::report(const RaycastHit& h) {
    GameObject* other = h.collider->gameObject();
    if (stopOnHit) hit_ = true;
    Collision c;
    c.gameObject = other;
    c.collider = h.collider;
    c.rigidbody = h.rigidbody;
    c.transform = other->transform();
    c.relativeVelocity = velocity_;
    c.contacts.push_back({h.point, h.normal});
    // Every behaviour of the projectile hears of the contact, like a physical one.
    for (Component* comp : gameObject()->components())
        if (auto* b = dynamic_cast<Behaviour*>(comp); b && b != this && b->isActiveAndEnabled())
            b->OnCollisionEnter(c);
    if (handleImpact)
        defaultImpact(other, h.point, h.normal);
    else if (stopOnHit && !gameObject()->destroyPending())
        World::current().destroy(gameObject());  // stopped by something the game let be
}

void ProjectileDamage::defaultImpact(GameObject* hit, const glm::vec3& point,
                                     const glm::vec3& normal) {
    World& w = World::current();
    if (hit && targets(hit->tag))
        if (auto* hp = hit->GetComponentInParent<HitPoints>()) hp->ApplyDamage(damage);
    if (!impactEffect.empty()) {
        const glm::quat rot = Transform::lookRotation(normal, glm::vec3(0, 1, 0));
        if (GameObject* fx = w.instantiate(impactEffect, point, rot))
            w.destroy(fx, impactEffectLife);
    }
    w.destroy(gameObject());
}

}  // namespace eng

namespace eng {

// "Kill" from a game component ends the projectile (a rocket that went off).
void ProjectileDamage::Kill() {
    World::current().destroy(gameObject());
}

}  // namespace eng
