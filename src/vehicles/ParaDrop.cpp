/*
 * Drops paratroopers one by one on a timer and turns each into a ground soldier after landing.
 * ParaDrop creates the falling trooper once armed; ParachuteFall lowers it, hides its parachute,
 * waits, then replaces it with the soldier, passing on its health and a firing spot.
 */
#include "vehicles/ParaDrop.h"

#include <cmath>
#include <limits>

#include "battle/BattleRecord.h"
#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "infantry/BattleRefs.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/EnemyHealth.h"
#include "platform/time/Time.h"

namespace dm {

namespace {

// The firing spot of the level's soldiers nearest to where a paratrooper landed.
eng::Transform* nearestFiringSpot(const glm::vec3& at) {
    const GameSceneController* c = findBattleController();
    const LevelOrganiser* level = c ? c->currentLevelMeta.get() : nullptr;
    if (!level) return nullptr;
    eng::Transform* best = nullptr;
    // Starting from the largest float lets the first spot found win; on a tie the earlier one
    // stays, and with no spots the result is null.
    float bestDistance = std::numeric_limits<float>::max();
    for (const ChunkPositions& group : level->chunks)
        for (const auto& m : group.positionMeta) {
            eng::Transform* spot = m ? m->destinationPoint.get() : nullptr;
            if (!spot) continue;
            const float d = glm::distance(spot->position(), at);
            if (d < bestDistance) bestDistance = d, best = spot;
        }
    return best;
}

}  // namespace

void ParaDrop::arm() {
    // A negative clock means not armed. Arming again changes nothing, so the drops under way keep
    // their timing.
    if (clock_ < 0.f) clock_ = 0.f;
}

void ParaDrop::Update() {
    if (clock_ < 0.f || dropped >= troops || trooper.empty()) return;
    // Nobody jumps into a battle that is over.
    const GameSceneController* c = findBattleController();
    if (c && (c->isGameOver || c->isGameCompleted)) return;
    clock_ += eng::Time::deltaTime();
    // With after at 5 and between at 2, drops fall due at 5, 7 and 9 s, at most one per update.
    if (clock_ < after + between * float(dropped)) return;
    if (!eng::World::current().hasTemplate(trooper)) return;
    ++dropped;
    // A soldier that enters the field (it stays the same soldier once it lands).
    if (eng::Instantiate(trooper, transform()->position() + glm::vec3(0.f, -2.5f, 0.f)))
        BattleRecord::noteSpawned(trooper);
}

void ParachuteFall::Update() {
    const float dt = eng::Time::deltaTime();
    if (!landed) {
        glm::vec3 p = transform()->position();
        p.y -= fallSpeed * dt;
        if (p.y <= ground) {
            // Clamping to the ground stops a long frame from carrying the trooper below it.
            p.y = ground;
            landed = true;
            // Sent once, as landed is already set and later updates skip this branch.
            gameObject()->SendMessage("disableParachutt");
        }
        transform()->setPosition(p);
        transform()->setEulerAngles({0.f, transform()->eulerAngles().y, 0.f});
        return;
    }
    // Standing time starts on the update after touchdown, because the falling branch returns
    // early.
    stood_ += dt;
    if (handedOver_ || stood_ < standFor) return;
    // Set before the soldier is created, so a further update cannot create a second one.
    handedOver_ = true;
    if (!soldier.empty() && eng::World::current().hasTemplate(soldier))
        if (eng::GameObject* s = eng::Instantiate(soldier, transform()->position())) {
            s->transform()->setRotation(transform()->rotation());
            // Damage taken in the air carries over, replacing the health the new soldier was
            // created with.
            if (auto* h = s->GetComponent<EnemyHealth>()) h->health = health;
            if (auto* f = s->GetComponent<CharacterEnemyFiring>())
                f->destination = nearestFiringSpot(transform()->position());
        }
    eng::Destroy(gameObject());
}

}  // namespace dm
