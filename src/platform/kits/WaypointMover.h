#pragma once
// Carries its object along a waypoint path at a set speed (by setting the transform's
// position, no physics) and tells the object about every waypoint it reaches by sending it
// "reachedAtPoint" with the waypoint's index.
#include <cstdint>

#include "platform/kits/WaypointPath.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace eng {

class WaypointMover : public Behaviour {
    ENG_METHODS(WaypointMover, Behaviour) {
        t.add("StartMove", &WaypointMover::StartMove);
        t.add("Pause", &WaypointMover::Pause);
        t.add("Resume", &WaypointMover::Resume);
        t.add("Stop", &WaypointMover::Stop);
        t.add("SetSpeed", &WaypointMover::SetSpeed);
        t.add("SetBaseSpeed", &WaypointMover::SetBaseSpeed);
    }

    // Units per second of scaled time along the path (0 holds the mover where it is).
    float speed = 5.f;
    // The remembered speed that RestoreSpeed() returns to.
    float baseSpeed = 5.f;
    // Turn the object to face the direction of travel.
    bool lookAhead = true;
    // Facing turns about the vertical axis only (the object stays upright).
    bool yawOnly = true;
    // Degrees per second the facing turns at; 0 or less faces the new direction at once.
    float turnRate = 360.f;
    // After the last waypoint go on to the first again (a closed path always does).
    bool closeLoop = false;
    // A path starts by putting the object on waypoint 0; otherwise it walks there first.
    bool moveToPathStart = true;
    // setPath starts moving at once; otherwise the path waits for StartMove() or Resume().
    bool startOnSetPath = true;

    // Hands over a path (forgetting the old progress) and, with startOnSetPath, starts it.
    void setPath(Ref<WaypointPath> p);
    // The path in use, or nullptr.
    WaypointPath* path() const { return path_.get(); }
    // Starts the path from its beginning.
    void StartMove();
    // Stops in place and remembers where it was going.
    void Pause();
    // Goes on after Pause(); starts a path that was set but not started yet.
    void Resume();
    // Stops and forgets the progress (StartMove() begins again from waypoint 0).
    void Stop();
    // Sets the speed.
    void SetSpeed(float v) { speed = v; }
    // Sets the remembered speed.
    void SetBaseSpeed(float v) { baseSpeed = v; }
    // Sets the speed back to the remembered one.
    void RestoreSpeed() { speed = baseSpeed; }

    // Index of the last waypoint reached, -1 before the first.
    int currentIndex() const { return current_; }
    // Index of the waypoint being headed for.
    int targetIndex() const { return target_; }
    // True while a path is being followed (not paused, stopped or finished).
    bool isMoving() const { return state_ == State::Moving; }
    // True while paused.
    bool isPaused() const { return state_ == State::Paused; }
    // True once the last waypoint of an open path has been reached.
    bool hasFinished() const { return state_ == State::Finished; }

    void Update() override;

  private:
    enum class State { Idle, Moving, Paused, Finished };
    bool loops(const WaypointPath& p) const { return closeLoop || p.closed; }
    void face(const glm::vec3& dir, float dt, bool instantly);
    void report(const WaypointPath& p, int index);

    Ref<WaypointPath> path_;
    State state_ = State::Idle;
    int current_ = -1;
    int target_ = 0;
    bool armed_ = false;  // a path is set and waits to be started
    uint64_t run_ = 0;    // changes whenever the movement is restarted or stopped
};

}  // namespace eng
