/*
 * Passes the agent's commands to the NavigationWorld held in world_, and answers path queries from
 * flags stored in the agent. Nothing here sets world_ or crowdIndex_; the service, a friend class,
 * can write them directly.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <limits>

#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

namespace eng {

void NavMeshAgent::OnEnable() {
    NavigationWorld::get().addAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->removeAgent(this);
}

void NavMeshAgent::OnDestroy() {
    if (world_) world_->removeAgent(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!world_ || !isActiveAndEnabled()) return false;
    return world_->agentSetDestination(this, target);
}

glm::vec3 NavMeshAgent::destination() const {
    if (hasDestination_) return destination_;
    // Without a crowd slot position_ may not match the object, so the transform answers instead.
    return crowdIndex_ >= 0 ? position_ : transform()->position();
}

float NavMeshAgent::remainingDistance() const {
    if (!world_) return std::numeric_limits<float>::infinity();
    return world_->agentRemainingDistance(this);
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && pathKnown_ && !failed_;
}

bool NavMeshAgent::pathPending() const {
    // With a destination but no crowd slot and no known path, both this and hasPath() are false.
    return hasDestination_ && !pathKnown_ && crowdIndex_ >= 0;
}

NavMeshAgent::PathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath()) return PathStatus::Invalid;
    return partial_ ? PathStatus::Partial : PathStatus::Complete;
}

void NavMeshAgent::setStopped(bool stopped) {
    // Stored first, because the call below passes only the agent; without a service the flag still
    // holds.
    stopped_ = stopped;
    if (world_) world_->agentSetStopped(this);
}

// Without a service the path flags are cleared here, but stopped_ keeps its value.
void NavMeshAgent::ResetPath() {
    if (world_)
        world_->agentResetPath(this);
    else
        hasDestination_ = pathKnown_ = arrived_ = failed_ = partial_ = false;
}

bool NavMeshAgent::Warp(const glm::vec3& pos) {
    if (!world_ || !isActiveAndEnabled()) return false;
    return world_->agentWarp(this, pos);
}

}  // namespace eng
