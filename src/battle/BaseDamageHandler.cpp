/*
 * Keeps one base's health and turns each hit into bar fill, staged warnings, fire and finally
 * collapse. DamageBase does the work and passes the damage on to the battle controller;
 * Refill_health and Restart undo its effects, and Update then animates the bar. Awake must run
 * before any damage, because every threshold is a fraction of the health saved there.
 */
#include "battle/BaseDamageHandler.h"

#include <glm/glm.hpp>

#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UIImage.h"

namespace dm {

namespace {

GameSceneController* battle() {
    return GameController::Instance()->gameSceneController.get();
}

void warn(bool isdestroy, int index) {
    if (GameSceneController* b = battle()) b->ShowBaseAttack(isdestroy, index);
}

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void BaseDamageHandler::Awake() {
    StartingHealth = health;
    audioSource = GetComponent<eng::AudioSource>();
}

void BaseDamageHandler::Start() {
    eng::Transform* t = transform();
    if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0)
        GO = t->GetChild(0)->GetChild(0)->GetComponent<eng::UIImage>();
}

void BaseDamageHandler::Update() {
    if (!IsStartFill || !GO) return;
    // Each frame closes part of the gap to full: from 0.4 with a 0.02 s frame, the step is 0.6 *
    // 0.03, giving 0.418. Such easing slows down as it nears 1, so the last stretch is snapped.
    float fill = glm::mix(GO->fillAmount(), 1.f, eng::Time::deltaTime() * 1.5f);
    if (fill >= 0.975f) {
        fill = 1.f;
        IsStartFill = false;
    }
    GO->setFillAmount(fill);
}

// Each warning has its own flag and fires once until a repair clears it. With full health 300 the
// limits are about 261, 150, 100 and 75, and one heavy hit can cross several: falling from 300 to
// 60 raises warnings 0, 1, 3 and 2, in that order, provided Explosions is set.
void BaseDamageHandler::DamageBase(float damage, bool /*isRocket*/) {
    // A destroyed base takes no more damage: it was counted once when it fell, and its
    // health no longer belongs to the bar.
    if (isDestroyed()) return;
    const float F = StartingHealth;
    health -= damage;
    ScaleAmount = F != 0.f ? health / F : 0.f;
    if (GO && !IsStartFill) {
        if (ScaleAmount < 0.f) ScaleAmount = 0.f;
        GO->setFillAmount(ScaleAmount);
    }
    if (!FirstOnce && health <= F / 1.15f) {
        FirstOnce = true;
        warn(false, 0);
    }
    if (health <= F / 3.f && !SecondOnce) {
        warn(false, 1);
        SecondOnce = true;
    }
    if (health <= F * 0.25f && !ThirdOnce) {
        warn(false, 3);
        ThirdOnce = true;
    }
    if (health <= F * 0.5f && Explosions && !OnlyOnce) {
        show(Explosions, true);
        show(baseCrack, true);
        if (audioSource && Constants::isSoundOn()) {
            audioSource->clip = BurningSound;
            audioSource->loop = true;
            audioSource->Play();
        }
        warn(false, 2);
        OnlyOnce = true;
    }
    if (GameSceneController* b = battle()) b->SetPlayersHealth(damage);
    if (health <= 0.f) {
        // Dropping the tag and the collider takes the base out of play as a target; Restart puts
        // both back.
        gameObject()->tag = tags::Untagged;
        if (GameSceneController* b = battle()) b->BaseIsDestroyed();
        if (!LastOnce) {
            warn(true, 5);
            LastOnce = true;
        }
        setColliderEnabled(false);
        if (originalBase && destroyedBase) {
            originalBase->SetActive(false);
            destroyedBase->SetActive(true);
        }
        show(baseCrack, false);
    }
}

void BaseDamageHandler::BomberDamage() {
    DamageBase(30.f, false);
}

// Restores health and re-arms the warnings, but leaves tag and collider alone, which is enough for
// a base that still stands. The burning loop is stopped before the one-shot extinguishing sound
// starts.
void BaseDamageHandler::Refill_health() {
    health = StartingHealth;
    show(Explosions, false);
    show(baseCrack, false);
    if (audioSource) {
        audioSource->Stop();
        audioSource->clip = BurningSound;
        if (Off_Burning && Constants::isSoundOn()) audioSource->PlayOneShot(Off_Burning);
        audioSource->loop = false;
    }
    OnlyOnce = SecondOnce = ThirdOnce = LastOnce = FirstOnce = false;
    IsStartFill = true;
    if (GameSceneController* b = battle()) b->ShowRepairEffect();
}

// Health must be positive again before hits count, since DamageBase returns early for a fallen
// base.
void BaseDamageHandler::Restart() {
    Refill_health();
    gameObject()->tag = tags::Player;
    setColliderEnabled(true);
    IsStartFill = true;
}

void BaseDamageHandler::setColliderEnabled(bool on) {
    if (auto* box = GetComponent<eng::BoxCollider>()) box->setEnabled(on);
}

}  // namespace dm
