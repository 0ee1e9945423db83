/*
 * Keeps the body's own health, passes counted hits on to the battle controller and throws the body
 * for the game-over effect. Only DamagePlayer reports to the controller; Damage and
 * resetPlayerHealth change the local value alone.
 */
#include "player/PlayerHealth.h"

#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void PlayerHealth::Start() {
    health = 100.f;
    player_die = false;
}

void PlayerHealth::DamagePlayer(float damagValue, bool) {
    if (player_die) return;
    // Only every fourth hit counts.
    if (++count < 4) return;
    // The three hits before this one are discarded, not added up: four hits of 30 take 100 to 70.
    count = 0;
    health -= damagValue;
    if (GameSceneController* gsc = GameController::Instance()->gameSceneController.get())
        gsc->SetPlayersHealth(damagValue);
    // Both ends are excluded: counted hits of 30 give 70, 40, then 10, which spawns the effect.
    if (health > 0.f && health < 20.f) DamageEffect();
}

void PlayerHealth::Damage(int damaghValue, bool) {
    health -= float(damaghValue);
}

void PlayerHealth::resetPlayerHealth() {
    health = 200.f;
}

void PlayerHealth::DamageEffect() {
    if (!painFadeObject.empty()) eng::Instantiate(painFadeObject);
}

void PlayerHealth::throwBody(float mass) {
    auto* body = GetComponent<eng::Rigidbody>();
    // Reuses an existing rigid body, so repeated throws do not add a second one.
    if (!body) body = gameObject()->AddComponent<eng::Rigidbody>();
    body->setMass(mass);
    body->setUseGravity(true);
    body->AddForce({0.5f, 25.f, 0.f}, eng::ForceMode::Impulse);
    body->AddTorque({0.f, 5.f, 0.f}, eng::ForceMode::Impulse);
}

void PlayerHealth::ShowgameOverEffect() {
    if (eng::GameObject* b = bottomCollider.get()) b->SetActive(true);
    if (eng::GameObject* b = SceneBottomCollider.get()) b->SetActive(true);
    throwBody(2.5f);
}

void PlayerHealth::Test() {
    throwBody(0.5f);
}

}  // namespace dm
