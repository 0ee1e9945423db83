/*
 * Moves an object along the points of a path at a set speed and sends messages as it reaches them.
 * setPath either starts the run or arms it for Resume; Update then spends each frame's travel
 * distance, passing several points if it reaches that far. StartMove and Stop both raise run_,
 * which lets Update notice that a message receiver restarted or stopped the mover in the middle of
 * its loop.
 */
#include "platform/kits/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

void WaypointMover::setPath(Ref<WaypointPath> p) {
    Stop();
    path_ = p;
    if (!path_) return;
    if (startOnSetPath)
        StartMove();
    else
        armed_ = true;
}

void WaypointMover::StartMove() {
    WaypointPath* p = path_.get();
    ++run_;
    current_ = -1;
    target_ = 0;
    armed_ = false;
    if (!p || p->count() == 0) {
        state_ = State::Idle;
        Log::warn("waypoint mover on " + (gameObject() ? gameObject()->name : std::string("?")) +
                  " has no path with waypoints to follow");
        return;
    }
    state_ = State::Moving;
    if (moveToPathStart) {
        // target_ stays 0, so the next Update finds this point at distance zero and still reports
        // it.
        transform()->setPosition(p->point(0));
        if (p->count() > 1) face(p->point(1) - p->point(0), 0.f, true);
    }
}

void WaypointMover::Pause() {
    if (state_ == State::Moving) state_ = State::Paused;
}

void WaypointMover::Resume() {
    if (state_ == State::Paused)
        state_ = State::Moving;
    else if (state_ == State::Idle && armed_)
        StartMove();
}

void WaypointMover::Stop() {
    ++run_;
    state_ = State::Idle;
    current_ = -1;
    target_ = 0;
    armed_ = false;
}

void WaypointMover::Update() {
    if (state_ != State::Moving) return;
    WaypointPath* p = path_.get();
    if (!p || p->count() == 0) {
        Stop();
        return;
    }
    float dt = Time::deltaTime();
    if (dt <= 0.f) return;

    const uint64_t run = run_;
    const int n = p->count();
    float step = std::max(0.f, speed) * dt;
    glm::vec3 pos = transform()->position();
    glm::vec3 travel(0.f);
    // Zero-length hops are allowed, but never more than one lap per frame.
    for (int hops = 0; hops <= n; ++hops) {
        // The path may have lost points since target_ was chosen.
        target_ = std::clamp(target_, 0, n - 1);
        glm::vec3 goal = p->point(target_);
        glm::vec3 d = goal - pos;
        float dist = glm::length(d);
        // With a step of 5 and points 2 and then 8 units apart, the first is reached, 3 units
        // remain, and the mover goes 3/8 of the way to the second.
        if (dist > step) {
            pos += d * (step / dist);
            travel = d;
            transform()->setPosition(pos);
            break;
        }
        if (dist > 0.f) travel = d;
        pos = goal;
        step -= dist;
        transform()->setPosition(pos);

        const int reached = target_;
        current_ = reached;
        // On a looping path of 4 points, reaching index 3 wraps the target to 0.
        if (reached == n - 1 && !loops(*p))
            state_ = State::Finished;
        else
            target_ = (reached + 1) % n;
        // State and target are settled before the messages go out, so a receiver's Pause, Stop or
        // new path is not overwritten afterwards.
        report(*p, reached);
        // The receivers may have paused, stopped, re-pathed or disabled the mover.
        if (state_ != State::Moving || run_ != run || !isActiveAndEnabled() || path_.get() != p)
            break;
    }
    if (lookAhead && glm::length(travel) > 0.f) face(travel, dt, false);
}

void WaypointMover::face(const glm::vec3& dir, float dt, bool instantly) {
    if (!lookAhead) return;
    glm::vec3 f = dir;
    if (yawOnly) f.y = 0.f;
    // A vertical direction flattened by yawOnly has no heading left, so the rotation stays as it
    // is.
    if (glm::length(f) < 1e-6f) return;
    glm::quat want = Transform::lookRotation(glm::normalize(f));
    if (instantly || turnRate <= 0.f) {
        transform()->setRotation(want);
        return;
    }
    glm::quat have = transform()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain. A dot of 0.707 gives 45 degrees, doubled to a
    // 90 degree turn.
    float cosHalf = std::min(1.f, std::abs(glm::dot(have, want)));
    float angle = glm::degrees(2.f * std::acos(cosHalf));
    // Snapping here also keeps the division below away from zero.
    if (angle < 1e-3f) {
        transform()->setRotation(want);
        return;
    }
    // At 180 degrees per second and 0.02 s, 3.6 of 90 degrees are turned, so t is 0.04; the cap
    // prevents overshoot.
    float t = std::min(1.f, turnRate * dt / angle);
    transform()->setRotation(glm::normalize(glm::slerp(have, want, t)));
}

void WaypointMover::report(const WaypointPath& p, int index) {
    // Copy the name first: a receiver may change the path's messages.
    std::string extra = p.message(index);
    gameObject()->SendMessage("reachedAtPoint", index);
    if (!extra.empty()) gameObject()->SendMessage(extra, index);
}

}  // namespace eng
