#pragma once
// The drag-to-aim scan shared by the three look components: a lagging anchor follows the
// finger, and the distance between them turns the weapon. Each component keeps its own
// fields; this works on them by name so the steps live in one place.
#include <optional>

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace dm::aim {

// How fingers are followed.
enum class Tracking {
    Strict,     // one tracked finger; a new touch or another moving finger ends the scan
    Loose,      // a new touch does not end the scan; other moving fingers are passed over
    RightZone,  // no tracking: the first touch in the zone anchors or turns
};

// What differs between the components.
struct Rules {
    Tracking tracking = Tracking::Strict;
    float k = 0.4f;          // share of the way the anchor moves to the finger each frame
    float zoneMinX = -1e9f;  // aim zone, screen x in pixels
    float zoneMaxX = 1e9f;
};

// What a scan decided.
struct Result {
    bool apply = true;                   // false: the frame ends without writing rotations
    std::optional<float> turnDirection;  // set when the compass direction changes (-1, 0, 1)
};

// Screen point of a touch with y counted from the top.
inline glm::vec2 screenPoint(const eng::Touch& t) {
    return {t.position.x, float(eng::Input::screenHeight()) - t.position.y};
}

inline bool ended(const eng::Touch& t) {
    return t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
}

// Makes touch i the tracked finger at index 0 with anchor and latest point on it.
template <class T>
void takeTouch(T& c, int i) {
    c.index = 0;
    c.controllerPositionTemp = c.controllerPositionNext = screenPoint(eng::Input::GetTouch(i));
}

// Re-anchoring after the tracked finger lifts: two fingers with the first tracked hand over to
// the second; a single finger becomes the tracked one; otherwise nothing.
template <class T>
void reanchor(T& c) {
    const int n = eng::Input::touchCount();
    if (n == 2 && c.index == 0)
        takeTouch(c, 1);
    else if (n == 1)
        takeTouch(c, 0);
}

// One turning step from the latest point p.
template <class T>
float turn(T& c, const glm::vec2& p, float k) {
    const float dt = eng::Time::deltaTime();
    c.controllerPositionNext = p;
    const glm::vec2 d = p - c.controllerPositionTemp;
    c.rotationX = c.rotationXtemp + d.x * c.sensitivityX * dt;
    c.rotationY = c.rotationYtemp + dt * c.sensitivityY * d.y * float(c.dir);
    c.controllerPositionTemp += k * (p - c.controllerPositionTemp);
    return d.x > 0.f ? 1.f : -1.f;
}

// Steps 2 to 6 of the per-frame aiming: finger bookkeeping, decay of the stun, the scan, the
// single-finger re-anchor, the wrap and the clamps.
template <class T>
Result scan(T& c, const Rules& r) {
    Result res;
    const int n = eng::Input::touchCount();
    if (n == 0) c.index = -1;
    c.sensitivityY = c.sensitivityX;
    c.stunY = c.stunY + (0.f - c.stunY) / 20.f;

    for (int i = 0; i < n; ++i) {
        const eng::Touch t = eng::Input::GetTouch(i);
        const glm::vec2 p = screenPoint(t);
        if (p.x < r.zoneMinX || p.x > r.zoneMaxX) {
            if (t.phase == eng::TouchPhase::Began || t.phase == eng::TouchPhase::Stationary)
                res.turnDirection = 0.f;
            continue;
        }
        if (r.tracking == Tracking::RightZone) {
            if (t.phase == eng::TouchPhase::Began)
                c.controllerPositionTemp = c.controllerPositionNext = p;
            else
                res.turnDirection = turn(c, p, r.k);
            break;
        }
        if (t.phase == eng::TouchPhase::Began) {
            c.index = i;
            c.controllerPositionTemp = c.controllerPositionNext = p;
            if (r.tracking == Tracking::Strict) break;
            continue;
        }
        if (i != c.index) {
            if (r.tracking == Tracking::Strict && t.phase == eng::TouchPhase::Moved) break;
            continue;
        }
        res.turnDirection = turn(c, p, r.k);
        if (ended(t)) {
            res.turnDirection = 0.f;
            reanchor(c);
            res.apply = false;
            return res;
        }
        break;
    }

    if (n == 1 && c.index != 0) {
        takeTouch(c, 0);
        if (r.tracking != Tracking::RightZone) res.turnDirection = 0.f;
    }

    if (c.rotationX >= 360.f || c.rotationX <= -360.f) {
        c.rotationX = 0.f;
        c.rotationXtemp = 0.f;
    }
    c.rotationX = T::ClampAngle(c.rotationX, c.minimumX, c.maximumX);
    c.rotationY = T::ClampAngle(c.rotationY, c.minimumY, c.maximumY);
    return res;
}

// Yaw about the up axis.
inline glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}
// Pitch about the left axis (positive looks up).
inline glm::quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(-1.f, 0.f, 0.f));
}

// Wraps by one turn, then clamps.
inline float clampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return glm::clamp(angle, min, max);
}

}  // namespace dm::aim
