/*
 * Runs an air strike in three timed stages. ShowAirstrike spends a strike, spawns the blasts and
 * picks the zone for the player's firing position; half a second later EffectEnemies brings in
 * planes and sound and starts killEnemies, which works through the zone's objects. The chosen zone
 * is kept in a field, since the later stages read it after ShowAirstrike has returned.
 */
#include "battle/AirStrikeController.h"

#include "battle/AirStrikePositionHandler.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "infantry/DamageManagercs.h"
#include "infantry/EnemyHealth.h"
#include "store/StoreManager.h"
#include "vehicles/SuicideBomberHandler.h"

namespace dm {

using eng::Wait;

void AirStrikeController::Start() {
    // Backdating by the full 2 s cooldown lets a strike pass the check in ShowAirstrike right from
    // the start.
    airstrikeTime = eng::Time::time() - 2.f;
}

void AirStrikeController::ShowAirstrike() {
    if (eng::Time::time() - airstrikeTime < 2.f) return;
    StoreManager* store = GameController::Instance()->storeManager.get();
    if (!store) store = eng::FindObjectOfType<StoreManager>();
    if (store) store->GiveAirStrike(-1);
    BattleRecord::noteUsed(PaidUse::AirStrike);
    airstrikeTime = eng::Time::time();
    if (!blast.empty() && eng::World::current().hasTemplate(blast))
        for (const auto& t : targets)
            if (t) eng::Instantiate(blast, t->position(), t->rotation());
    // Called by name, so the string must match the entry in ENG_METHODS. The zone is set below,
    // well before the delay runs out.
    Invoke("EffectEnemies", 0.5f);
    if (GameSceneController* b = GameController::Instance()->gameSceneController.get()) {
        playerCurrentPos = b->CurrentPlayerPos;
        if (playerCurrentPos == -1)
            airStrikePositionHandler = rightPosition;
        else if (playerCurrentPos == 1)
            airStrikePositionHandler = leftPosition;
        else if (playerCurrentPos == 0)
            airStrikePositionHandler = centerPosition;
    }
}

void AirStrikeController::EffectEnemies() {
    StartSequence(killEnemies());
    if (Constants::isSoundOn() && airStrikeSound) {
        glm::vec3 at = transform()->position();
        if (eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera))
            at = cam->transform()->position();
        eng::AudioSource::PlayClipAtPoint(airStrikeSound, at);
    }
    if (!airStrikeParent.empty() && eng::World::current().hasTemplate(airStrikeParent)) {
        if (eng::GameObject* planes = eng::Instantiate(airStrikeParent)) {
            planes->transform()->setPosition(planesPosition);
            planes->transform()->setLocalEulerAngles(planesEuler);
            eng::Destroy(planes, 3.f);
        }
    }
}

// The zone is queried once, after the first wait, so enemies that enter later are not hit. With a
// strike at 10.0 s, the query comes at about 10.55 s and the third object is handled at about
// 10.75 s.
eng::Sequence AirStrikeController::killEnemies() {
    co_await Wait::seconds(0.05f);
    std::vector<eng::Ref<eng::GameObject>> objects;
    if (airStrikePositionHandler) objects = airStrikePositionHandler->GetObjects();
    for (const auto& o : objects) {
        // An object can be destroyed during the waits between kills, so each reference is tested
        // again when its turn comes.
        if (o) {
            if (auto* health = o->GetComponent<EnemyHealth>()) {
                health->setAirAttack();
                health->DamageEnemy(false, false, 0);
            } else if (auto* older = o->GetComponent<DamageManagercs>()) {
                older->ApplyDamage(older->HP);  // kills outright, as it does every enemy
            } else if (auto* bomber = o->GetComponent<SuicideBomberHandler>()) {
                bomber->DieBomber();
            }
        }
        co_await Wait::seconds(0.1f);
    }
}

}  // namespace dm
