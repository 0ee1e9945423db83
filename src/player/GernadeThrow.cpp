/*
 * Spawns a grenade from its template, places and turns it, and keeps its capsule from colliding
 * with the thrower's.
 */
#include "player/GernadeThrow.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace dm {

void GernadeThrow::ThroughIt() {
    if (Gernade.empty()) return;
    eng::GameObject* g = eng::Instantiate(Gernade);
    if (!g) return;
    // Without a hand the thrower's own position serves; the heading comes from the thrower either
    // way.
    eng::Transform* from = origin ? origin.get() : transform();
    g->transform()->setPosition(from->position());
    g->transform()->setForward(transform()->forward());
    auto* mine = GetComponentInParent<eng::CapsuleCollider>();
    auto* theirs = g->GetComponent<eng::CapsuleCollider>();
    if (mine && theirs) eng::Physics::IgnoreCollision(mine, theirs);
}

}  // namespace dm
