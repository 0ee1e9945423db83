/*
 * Subtracts damage from the hit points, playing a random hit sound, and replaces the object with
 * an optional effect when they run out.
 */
#include "infantry/DamageManager.h"

#include "platform/core/Random.h"

namespace dm {

void DamageManager::ApplyDamage(int d) {
    if (HP < 0) return;
    if (!HitSound.empty())
        eng::AudioSource::PlayClipAtPoint(
            HitSound[size_t(eng::Random::Range(0, int(HitSound.size())))], transform()->position());
    HP -= d;
    // Exactly zero is already death: 20 points less a hit of 20.
    if (HP <= 0) Dead();
}

void DamageManager::Dead() {
    if (!Effect.empty()) eng::Instantiate(Effect, transform()->position(), transform()->rotation());
    eng::Destroy(gameObject());
}

}  // namespace dm
