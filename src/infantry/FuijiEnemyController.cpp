/*
 * Waits until the battle controller allows the alert, then shoots on a repeating timer until
 * NowDie cancels it. Update only polls for the alert; Shoot turns to the player, sets the firing
 * animation and leaves the shot to the CharacterEnemyFiring component.
 */
#include "infantry/FuijiEnemyController.h"

#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/Names.h"
#include "infantry/BattleRefs.h"
#include "infantry/CharacterEnemyFiring.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void FuijiEnemyController::Awake() {
    if (!anim) anim = GetComponent<eng::Animator>();
    if (!refenemyFiring) refenemyFiring = GetComponent<CharacterEnemyFiring>();
    Player = eng::GameObject::FindWithTag(tags::Player);
}

void FuijiEnemyController::Update() {
    if (once) return;
    if (!refGameScene) refGameScene = findBattleController();
    // once stays false while there is no controller or no alert, so the check repeats next frame.
    if (!refGameScene || !refGameScene->canAlert) return;
    once = true;
    // The first shot comes 5 s after the alert, then one every fireRate seconds: 0.25 gives four a
    // second.
    InvokeRepeating("Shoot", 5.f, fireRate);
}

void FuijiEnemyController::Shoot() {
    if (Player) transform()->LookAt(Player->transform());
    if (anim) anim->SetBool("canFire", true);
    if (refenemyFiring) refenemyFiring->enemyFire();
}

void FuijiEnemyController::NowDie() {
    // The object lives 5 s more, so without this it would go on shooting while it falls.
    CancelInvoke("Shoot");
    if (anim) anim->SetTrigger("Die");
    if (Constants::isSoundOn() && refenemyFiring && !DieSound.empty())
        refenemyFiring->PlaySound(DieSound[size_t(eng::Random::Range(0, int(DieSound.size())))]);
    transform()->SetParent(nullptr);
    eng::Rigidbody* rb = gameObject()->GetComponent<eng::Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<eng::Rigidbody>();
    // A kinematic body ignores forces, so this has to come before the impulse.
    rb->setIsKinematic(false);
    rb->setUseGravity(true);
    rb->AddForce({3.f, 15.f, 1.f}, eng::ForceMode::Impulse);
    rb->AddTorque({2.5f, 0.f, 7.f});
    eng::Destroy(gameObject(), 5.f);
}

}  // namespace dm
