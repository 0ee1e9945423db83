/*
 * Places a helicopter at a random origin and keeps it there until heli_canStart sets off its
 * timers. These fire entry 0 of the weapons controller on the same object and later let Update
 * begin the chase.
 */
#include "vehicles/HeliAI.h"

#include "core/Names.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"
#include "vehicles/HeliWeaponsController.h"

namespace dm {

void HeliAI::Start() {
    canUpdate = false;
    if (heli_origin.empty()) return;
    const auto& from = heli_origin[size_t(eng::Random::Range(0, int(heli_origin.size())))];
    if (from) transform()->setPosition(from->position());
}

void HeliAI::Update() {
    if (!canUpdate || heli_dest.empty()) return;
    const auto& to = heli_dest[size_t(eng::Random::Range(0, int(heli_dest.size())))];
    if (to) {
        const glm::vec3 p = transform()->position();
        // A destination is drawn anew on each update, and the step covers a tenth of the remaining
        // distance per second: 100 units away at 0.02 s moves 0.2.
        transform()->setPosition(p + (to->position() - p) * (eng::Time::deltaTime() * 0.1f));
    }
    if (eng::GameObject* player = eng::GameObject::FindWithTag(tags::Player))
        transform()->LookAt(player->transform());
}

void HeliAI::heli_canStart() {
    // Both timers keep running, so one shot a second from 5 s becomes three a second from 8 s.
    InvokeRepeating("heliFire", 5.f, 1.f);
    Invoke("canChase", 10.f);
    InvokeRepeating("heliFire", 8.f, 0.5f);
}

void HeliAI::canChase() {
    canUpdate = true;
}

void HeliAI::heliFire() {
    if (HeliWeaponsController* weapons = GetComponent<HeliWeaponsController>()) {
        weapons->CurrentWeapon = 0;
        weapons->LaunchWeapon();
    }
}

void HeliAI::destroyTank() {
    eng::Destroy(gameObject());
}

}  // namespace dm
