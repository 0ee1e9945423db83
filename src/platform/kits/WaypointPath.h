#pragma once
// An ordered list of waypoints that movers follow: world positions set in code, or the
// children of the path's object in sibling order when none were set.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

class WaypointPath : public Component {
  public:
    // Waypoints in world space; when empty, the children of this object are the waypoints.
    std::vector<glm::vec3> points;
    // Optional message sent (with the waypoint index) when a mover reaches waypoint i; "" none.
    std::vector<std::string> messages;
    // The last waypoint leads back to the first.
    bool closed = false;

    // Replaces the waypoints with world positions set in code.
    void setPoints(std::vector<glm::vec3> p);
    // Uses the object's children (in sibling order, read live) as the waypoints.
    void useChildren();
    // Number of waypoints.
    int count() const;
    // World position of waypoint i (clamped to the valid range; the origin when empty).
    glm::vec3 point(int i) const;
    // Message name of waypoint i, "" when there is none.
    const std::string& message(int i) const;
    // Total length along the waypoints (with the closing segment when closed).
    float length() const;
    // Point at this distance along the path: clamped to the ends of an open path, wrapped
    // around a closed one.
    glm::vec3 pointAt(float distance) const;
};

}  // namespace eng
