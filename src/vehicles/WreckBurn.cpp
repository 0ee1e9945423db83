/*
 * FallWreck swaps a falling aircraft for its wreck template, handing over place and motion.
 * WreckBurn then ages a wreck through settling, burning out and removal, each driven by age_.
 */
#include "vehicles/WreckBurn.h"

#include "platform/kits/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace dm {

// Turns false as soon as the fire is told to stop, even while the last particles are still fading.
bool WreckBurn::burning() const {
    if (burntOut_) return false;
    for (eng::ParticleSystem* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>())
        if (ps->isEmitting()) return true;
    return false;
}

void WreckBurn::Start() {
    age_ = 0.f;
}

void WreckBurn::Update() {
    age_ += eng::Time::deltaTime();
    // A falling hulk settles only once it has come down (or at the latest after landSeconds).
    auto* body = GetComponent<eng::Rigidbody>();
    const bool moving = body && !body->isKinematic() && glm::length(body->velocity()) > 1.5f;
    // With landSeconds at 0 the wreck settles at settleSeconds, moving or not. With landSeconds at
    // 8, one still faster than 1.5 at 3.6 seconds waits until it slows down or reaches 8.
    if (!settled_ && age_ >= settleSeconds && (!moving || age_ >= landSeconds)) {
        settled_ = true;
        if (body) body->setIsKinematic(true);
        for (eng::Collider* c : gameObject()->GetComponentsInChildren<eng::Collider>())
            c->setEnabled(false);
    }
    if (!burntOut_ && age_ >= burnSeconds) {
        burntOut_ = true;
        for (eng::ParticleSystem* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>())
            ps->Stop(false);
    }
    bool alive = false;
    if (burntOut_)
        for (eng::ParticleSystem* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>())
            alive = alive || ps->isAlive(false);
    // goneSeconds caps the wait, so a lingering particle cannot keep the wreck.
    if ((burntOut_ && !alive) || age_ >= goneSeconds) eng::Destroy(gameObject());
}

void FallWreck::Update() {
    age_ += eng::Time::deltaTime();
    if (done_ || age_ < after) return;
    done_ = true;
    eng::Transform* t = transform();
    eng::GameObject* hulk =
        wreck.empty() ? nullptr : eng::Instantiate(wreck, t->position(), t->rotation());
    if (hulk) {
        // Motion carries over only if both objects have a rigid body.
        if (auto* from = GetComponent<eng::Rigidbody>())
            if (auto* to = hulk->GetComponent<eng::Rigidbody>()) {
                to->setVelocity(from->velocity());
                to->setAngularVelocity(from->angularVelocity());
            }
    }
    // Runs without a hulk too, so an empty template name simply removes the aircraft.
    eng::Destroy(gameObject());
}

}  // namespace dm
