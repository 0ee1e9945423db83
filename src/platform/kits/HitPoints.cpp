/*
 * Subtracts damage until HP runs out, then runs the death steps once; dead_ is set before the
 * OnDeath message, so damage dealt from a handler is ignored.
 */
#include "platform/kits/HitPoints.h"

#include "platform/audio/AudioSource.h"

namespace eng {

void HitPoints::ApplyDamage(int damage) {
    if (dead_) return;
    HP -= damage;
    if (hitSound) AudioSource::PlayClipAtPoint(hitSound, transform()->position());
    if (HP > 0) return;
    HP = 0;
    dead_ = true;
    if (!deathEffect.empty()) {
        if (GameObject* fx = Instantiate(deathEffect, transform()->position())) Destroy(fx, 3.f);
    }
    gameObject()->SendMessage("OnDeath");
    if (destroyOnDeath) Destroy(gameObject());
}

}  // namespace eng
