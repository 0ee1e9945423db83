#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsImpl.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    return World::current().requireModule<PhysicsWorld>("physics");
}

PhysicsWorld* PhysicsWorld::find() {
    return World::exists() ? World::current().module<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::sceneUnloading() {
    impl_->sceneUnloading();
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->setGravity(g);
}

void PhysicsWorld::syncTransforms() {
    impl_->syncTransforms();
}

bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSync;
}

void PhysicsWorld::setAutoSyncTransforms(bool on) {
    impl_->autoSync = on;
}

long PhysicsWorld::stepCount() const {
    return impl_->steps();
}

size_t PhysicsWorld::simulatedObjectCount() const {
    return impl_->objectCount();
}

size_t PhysicsWorld::touchingPairCount() const {
    return impl_->pairCount();
}

}  // namespace eng
