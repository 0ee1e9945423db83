#pragma once
// A character that walks the navigation mesh: give it a destination and it plans a path,
// steers round other agents and moves (and turns) its object's transform each frame.
//
// Path state after SetDestination: the path is planned during the frame's navigation update
// (after LateUpdate), over one or more frames for long paths. Until the whole path is known
// pathPending() is true and remainingDistance() reads Infinity (also while there is no
// destination or the agent is off the mesh); after that it reads the distance along the
// path, and 0 once the agent has arrived (within 10 cm, or as close as it can get). With a
// stopping distance the agent brakes to a halt that far short and the reading stays at what
// was left. An unreachable destination gives a partial path to the nearest reachable point.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"

namespace eng {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
  public:
    // How carefully the agent picks a velocity that avoids its neighbours.
    enum class Avoidance { Low, Medium, Good, High };
    // Whether the current path reaches the destination.
    enum class PathStatus { Complete, Partial, Invalid };

    // Top speed in metres per second.
    float speed = 3.5f;
    // Turning speed in degrees per second (when updateRotation).
    float angularSpeed = 120.f;
    // Largest change of velocity in metres per second squared.
    float acceleration = 8.f;
    // The agent halts this far (along the path) from its destination.
    float stoppingDistance = 0.f;
    // Radius other agents keep clear of.
    float radius = 0.5f;
    // Height of the agent.
    float height = 2.f;
    // Height of the transform above the mesh surface.
    float baseOffset = 0.f;
    // Quality of the avoidance of other agents.
    Avoidance avoidance = Avoidance::Good;
    // When false the agent simulates but leaves the transform's position alone.
    bool updatePosition = true;
    // When false the agent leaves the transform's rotation alone.
    bool updateRotation = true;

    // Sets the point to walk to (moved to the nearest point of the mesh); false when the agent
    // is disabled or off the mesh, or no mesh point lies near the destination.
    bool SetDestination(const glm::vec3& target);
    // The point on the mesh the agent walks to (its position when it has no destination).
    glm::vec3 destination() const;
    // Distance along the path to the destination; see the header comment.
    float remainingDistance() const;
    // True while the agent has a path (also after arriving, until ResetPath).
    bool hasPath() const;
    // True from SetDestination until the whole path is known.
    bool pathPending() const;
    // Whether the path reaches the destination or ends at the nearest reachable point.
    PathStatus pathStatus() const;
    // True while the agent is held in place (it keeps its path).
    bool isStopped() const { return stopped_; }
    // Holds the agent in place (it slows down at its acceleration) or lets it walk on.
    void setStopped(bool stopped);
    // Holds the agent in place.
    void Stop() { setStopped(true); }
    // Lets the agent walk on along its path.
    void Resume() { setStopped(false); }
    // Forgets the destination and the path; the agent slows to a halt.
    void ResetPath();
    // Current velocity in metres per second.
    glm::vec3 velocity() const { return velocity_; }
    // Where the simulation has the agent (the transform follows when updatePosition).
    glm::vec3 nextPosition() const { return position_; }
    // Moves the agent to a point on the mesh at once, keeping its destination; false when no
    // mesh point lies near pos or the agent is disabled.
    bool Warp(const glm::vec3& pos);
    // True while the agent stands on the navigation mesh and is simulated.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    // Joins the navigation service's crowd at the transform's position.
    void OnEnable() override;
    // Leaves the crowd and forgets the path.
    void OnDisable() override;
    // Leaves the crowd.
    void OnDestroy() override;

  private:
    friend class NavigationWorld;

    NavigationWorld* world_ = nullptr;  // the service the agent is registered with
    int crowdIndex_ = -1;               // slot in the crowd, -1 when not simulated
    bool joinWanted_ = true;            // try to join the crowd on the next update
    bool offMeshLogged_ = false;        // the off-mesh warning was written
    bool hasDestination_ = false;
    bool pathKnown_ = false;  // the whole path for the destination is planned
    bool arrived_ = false;
    bool failed_ = false;   // the crowd could not plan any path
    bool partial_ = false;  // the path ends at the nearest reachable point
    bool stopped_ = false;
    bool written_ = false;        // lastWritten_ holds the position last given to the transform
    glm::vec3 requested_{0.f};    // as passed to SetDestination
    glm::vec3 destination_{0.f};  // on the mesh
    glm::vec3 pathEnd_{0.f};      // where the planned path ends
    glm::vec3 position_{0.f};
    glm::vec3 velocity_{0.f};
    glm::vec3 lastWritten_{0.f};
    glm::vec3 failedJoinAt_{std::numeric_limits<float>::max()};
    // Near the end of the path: the speed that still lets it brake in time, whether it
    // avoids walls and others by steering (off for the last metre), and how long it has
    // stood short of a destination it cannot get closer to.
    float speedCap_ = std::numeric_limits<float>::infinity();
    bool finalApproach_ = false;
    float stuckTime_ = 0.f;
    float arrivedLeft_ = 0.f;  // remaining distance read after arrival
    // Parameters last given to the crowd, to notice changes.
    float sentSpeed_ = -1.f, sentAccel_ = -1.f, sentRadius_ = -1.f, sentHeight_ = -1.f;
    int sentAvoidance_ = -1;
    bool sentFinal_ = false;
    // In a crowd: the narrowed range it looks for neighbours in (0 = the full range) and
    // whether it samples fewer velocities; with what was last given to the crowd.
    float crowdRange_ = 0.f, sentCrowdRange_ = -1.f;
    bool crowded_ = false, sentCrowded_ = false;
    // Nothing to steer round in the last step (no agent, no wall in range), with what was
    // last given to the crowd.
    bool alone_ = false, sentAlone_ = false;
    // Remaining distance worked out this frame.
    mutable float remainingCache_ = 0.f;
    mutable uint64_t remainingFrame_ = ~uint64_t(0);
};

}  // namespace eng
