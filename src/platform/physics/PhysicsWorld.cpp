/*
 * Gives the rest of the engine its way into physics, passing nearly every call on to the
 * implementation object it owns. Its own work is keeping the steppers and running them before each
 * simulation step.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsImpl.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() {
    return World::current().requireModule<PhysicsWorld>("physics");
}

PhysicsWorld* PhysicsWorld::find() {
    // Unlike get, this may be called when no world exists and then gives null.
    return World::exists() ? World::current().module<PhysicsWorld>() : nullptr;
}

// Steppers run first, so what they change counts in this same step.
void PhysicsWorld::fixedStep(float dt) {
    // By index: a stepper may add another (it first runs next step).
    for (size_t i = 0, n = steppers_.size(); i < n; ++i) steppers_[i]->beforeStep(dt);
    impl_->step(dt);
}

// The reference survives later additions, as the vector moves only the owning pointers.
PhysicsStepper& PhysicsWorld::addStepper(std::unique_ptr<PhysicsStepper> s) {
    steppers_.push_back(std::move(s));
    return *steppers_.back();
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
