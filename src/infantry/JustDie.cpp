/*
 * On NowDie the part leaves its parent, is thrown as a physics body and is destroyed 5 s later.
 * Start has to run first, or the animation and the sound are left out.
 */
#include "infantry/JustDie.h"

#include "core/Constants.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void JustDie::Start() {
    anim = GetComponent<eng::Animator>();
    audioSource = GetComponent<eng::AudioSource>();
}

void JustDie::NowDie() {
    if (anim) anim->SetTrigger("Die");
    transform()->SetParent(nullptr);
    eng::Rigidbody* rb = gameObject()->AddComponent<eng::Rigidbody>();
    rb->AddForce({0.5f, 2.5f, 0.5f}, eng::ForceMode::Impulse);
    rb->AddTorque({0.5f, 1.f, 0.5f});
    // With the parent gone, local scale is world scale, so the part falls at size 1.
    transform()->setLocalScale(glm::vec3(1.f));
    if (Constants::isSoundOn() && audioSource && !DieSound.empty())
        audioSource->PlayOneShot(DieSound[size_t(eng::Random::Range(0, int(DieSound.size())))]);
    eng::Destroy(gameObject(), 5.f);
    if (eng::BoxCollider* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);
}

}  // namespace dm
