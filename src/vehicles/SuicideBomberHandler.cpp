/*
 * Runs one bomber from spawn to death. Start places it at a random start point, and half a second
 * later StartPlayer picks a random destination. FixedUpdate then steers the agent there, and on
 * arrival waitForblast schedules Blast. Blast and a fatal hit in OnCollisionEnter both end in
 * DieBomber, and the flags blasted and isDie tell the two endings apart and keep the death from
 * being counted twice.
 */
#include "vehicles/SuicideBomberHandler.h"

#include "battle/BaseDamageHandler.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/Names.h"
#include "infantry/BattleRefs.h"
#include "platform/core/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIImage.h"
#include "vehicles/SuicideBomberAnimController.h"

namespace dm {

namespace {

// A ticking sound after a delay (the bomber may be gone by then).
eng::Sequence tickAfter(SuicideBomberHandler* self, float sec) {
    co_await eng::Wait::seconds(sec);
    // Tested after the wait, so switching sound off during the delay silences this tick too.
    if (self->audioSou && Constants::isSoundOn() && !self->bombSound.empty())
        self->audioSou->PlayOneShot(
            self->bombSound[size_t(eng::Random::Range(0, int(self->bombSound.size())))]);
}

}  // namespace

void SuicideBomberHandler::Start() {
    gameSceneController = findBattleController();
    animController = GetComponent<SuicideBomberAnimController>();
    navMeshAgent = GetComponent<eng::NavMeshAgent>();
    GameSceneController* c = gameSceneController.get();
    if (c && !c->startingPositions.empty() && navMeshAgent) {
        const auto& start =
            c->startingPositions[size_t(eng::Random::Range(0, int(c->startingPositions.size())))];
        if (start) transform()->setPosition(start->position());
    }
    audioSou = GetComponent<eng::AudioSource>();
    PlaySound(1.5f);
    if (c) c->PlayBomberSound(false);
    // Keeps the full count, because hitsToDie is counted down and the health bar needs the ratio
    // of the two.
    initialHits = hitsToDie;
    if (c) basesInGame = c->Players;
    Invoke("StartPlayer", 0.5f);
}

// Sets isStart even when there is no destination; FixedUpdate then still returns early, because
// destiPosition stays null.
void SuicideBomberHandler::StartPlayer() {
    isStart = true;
    GameSceneController* c = gameSceneController.get();
    if (!c || c->destinationsPositions.empty()) return;
    if (navMeshAgent) navMeshAgent->setEnabled(true);
    destiPosition = c->destinationsPositions[size_t(
        eng::Random::Range(0, int(c->destinationsPositions.size())))];
}

void SuicideBomberHandler::FixedUpdate() {
    const GameSceneController* c = gameSceneController.get();
    if (!c || !c->isGameStarted || !isStart || isDie || isStartBombTime) return;
    if (!navMeshAgent || !destiPosition || !navMeshAgent->enabled()) return;
    navMeshAgent->SetDestination(destiPosition->position());
    navMeshAgent->speed = moveSpeed;
    const float left = navMeshAgent->remainingDistance();
    // Only a remaining distance above 1 and up to 2 starts the countdown: 1.5 does, 2.5 or 0 does
    // not.
    if (left > 1.f && left <= 2.f) {
        navMeshAgent->Stop();
        navMeshAgent->speed = 0.f;
        navMeshAgent->setEnabled(false);
        // Makes the guard at the top return on later steps, so the countdown is started once and
        // the disabled agent is left alone.
        isStartBombTime = true;
        waitForblast();
        if (animController) animController->Idle();
    }
}

void SuicideBomberHandler::waitForblast() {
    if (suicideBomb) suicideBomb->SetActive(false);
    // DieBomber cancels this call, so a bomber shot within the 5 seconds does not explode.
    Invoke("Blast", 5.f);
    PlaySound(0.5f);
    transform()->setLocalEulerAngles({0.f, 180.f, 0.f});
}

void SuicideBomberHandler::Blast() {
    // Must be set before DieBomber, which would otherwise record the explosion as a kill by the
    // player.
    blasted = true;
    // The object is destroyed only 1.5 seconds after this call, so the effect, the sound and the
    // base damage below still run on a live bomber.
    DieBomber();
    if (!explosionEffect.empty())
        if (eng::GameObject* fx = eng::Instantiate(explosionEffect, transform()->position()))
            eng::Destroy(fx, 1.f);
    if (Constants::isSoundOn() && audioSou && explosionSound) audioSou->PlayOneShot(explosionSound);
    // Only the bases still standing are hurt; a fallen base is not counted twice.
    for (auto& base : basesInGame)
        if (base && !base->isDestroyed()) base->BomberDamage();
}

// Shared by both endings: Blast calls it after setting blasted, OnCollisionEnter when the hits run
// out.
void SuicideBomberHandler::DieBomber() {
    // Shot down or caught by an air strike, not gone off: the player's kill.
    if (!isDie && !blasted) BattleRecord::noteKilled(transform()->root()->gameObject()->name);
    if (suicideBomb) suicideBomb->SetActive(false);
    // Set after the kill test above, which reads it; a second call finds it true and records
    // nothing more.
    isDie = true;
    // A bomber that reached its target has already had its agent disabled by FixedUpdate, so the
    // agent is skipped here.
    if (navMeshAgent && navMeshAgent->isActiveAndEnabled()) {
        navMeshAgent->speed = 0.f;
        navMeshAgent->Stop();
    }
    if (animController) animController->Die();
    if (eng::BoxCollider* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);
    CancelInvoke("Blast");
    eng::Destroy(gameObject(), 1.5f);
    // Played at a point in the world rather than through audioSou, at the main camera if there is
    // one and otherwise where the bomber stands.
    if (Constants::isSoundOn() && dieSound) {
        const eng::Camera* cam = eng::Camera::main();
        eng::AudioSource::PlayClipAtPoint(
            dieSound, cam ? cam->transform()->position() : transform()->position());
    }
}

void SuicideBomberHandler::OnCollisionEnter(const eng::Collision& collision) {
    if (isDie || !collision.gameObject) return;
    const std::string& name = collision.gameObject->name;
    // Hits are told apart by the exact name of the spawned object, so renaming either template
    // stops its damage. With the default 30 hits, 30 bullets or 3 rockets kill; other objects take
    // nothing off.
    if (name == "bullet_normal(Clone)")
        hitsToDie -= 1;
    else if (name == "bullet_rocket_Player(Clone)")
        hitsToDie -= 10;
    // After 10 bullets out of 30 the bar shows 20 / 30, about 0.67.
    if (healthbar && initialHits > 0)
        healthbar->setFillAmount(float(hitsToDie) / float(initialHits));
    // A rocket can take the count below zero, for example from 5 to -5, so the test is not for
    // exactly zero and the bar is set to 0 explicitly.
    if (hitsToDie <= 0) {
        DieBomber();
        if (healthbar) healthbar->setFillAmount(0.f);
        if (gameSceneController) gameSceneController->PlayBomberSound(true);
    }
}

void SuicideBomberHandler::LateUpdate() {
    // The search repeats each frame until an object with the tag is found, and again if the
    // reference becomes empty.
    if (!playerToLook) playerToLook = eng::GameObject::FindWithTag(tags::BarToLook);
    if (!playerToLook) return;
    // The bar's parent is turned, so whatever else hangs under it turns along with the fill.
    if (healthbar && healthbar->transform()->parent())
        healthbar->transform()->parent()->LookAt(playerToLook->transform());
    if (arrow) arrow->transform()->setLocalEulerAngles({90.f, 0.f, 0.f});
}

void SuicideBomberHandler::PlaySound(float sec) {
    StartSequence(tickAfter(this, sec));
}

}  // namespace dm
