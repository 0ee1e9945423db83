/*
 * Enters the projectile in the physics world when enabled and takes it out when disabled or
 * destroyed, provided phys_ still links them.
 */
#include "platform/physics/SweptProjectile.h"

#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

SweptProjectile::~SweptProjectile() {
    if (phys_) phys_->projectileDisabled(this);
}

void SweptProjectile::OnEnable() {
    PhysicsWorld::get().impl().projectileEnabled(this);
}

void SweptProjectile::OnDisable() {
    if (phys_) phys_->projectileDisabled(this);
}

}  // namespace eng
