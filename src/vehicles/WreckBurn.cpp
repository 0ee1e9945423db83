#include "vehicles/WreckBurn.h"

#include "platform/kits/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace dm {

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
    if (!settled_ && age_ >= settleSeconds) {
        settled_ = true;
        if (auto* body = GetComponent<eng::Rigidbody>()) body->setIsKinematic(true);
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
    if ((burntOut_ && !alive) || age_ >= goneSeconds) eng::Destroy(gameObject());
}

}  // namespace dm
