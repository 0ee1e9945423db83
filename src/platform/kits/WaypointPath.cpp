/*
 * Turns a list of waypoints into answers about the route: how many there are, where each lies, how
 * long the way is and which position lies at a given distance. count() and point() choose between
 * the stored list and the object's children, and length() and pointAt() build on them, so both
 * kinds of path measure alike.
 */
#include "platform/kits/WaypointPath.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {

void WaypointPath::setPoints(std::vector<glm::vec3> p) {
    points = std::move(p);
}

void WaypointPath::useChildren() {
    points.clear();
}

int WaypointPath::count() const {
    if (!points.empty()) return int(points.size());
    return transform() ? transform()->childCount() : 0;
}

glm::vec3 WaypointPath::point(int i) const {
    int n = count();
    if (n == 0) return glm::vec3(0.f);
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    if (!points.empty()) return points[size_t(i)];
    return transform()->GetChild(i)->position();
}

const std::string& WaypointPath::message(int i) const {
    static const std::string none;
    if (i < 0 || size_t(i) >= messages.size()) return none;
    return messages[size_t(i)];
}

float WaypointPath::length() const {
    int n = count();
    float total = 0.f;
    for (int i = 1; i < n; ++i) total += glm::distance(point(i - 1), point(i));
    if (closed && n > 1) total += glm::distance(point(n - 1), point(0));
    return total;
}

glm::vec3 WaypointPath::pointAt(float distance) const {
    int n = count();
    if (n == 0) return glm::vec3(0.f);
    if (n == 1) return point(0);
    float total = length();
    if (total <= 0.f) return point(0);
    if (closed) {
        distance = std::fmod(distance, total);
        if (distance < 0.f) distance += total;
    } else if (distance <= 0.f) {
        return point(0);
    } else if (distance >= total) {
        return point(n - 1);
    }
    // Uses up the distance segment by segment. On an open path at 0, 4 and 10 along a line, a
    // distance of 7 loses 4 to the first segment and ends 3/6 of the way into the second.
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        glm::vec3 a = point(i);
        glm::vec3 b = point((i + 1) % n);
        float seg = glm::distance(a, b);
        if (distance <= seg) return seg > 0.f ? a + (b - a) * (distance / seg) : a;
        distance -= seg;
    }
    // Rounding in the subtractions can leave a little distance over after the last segment.
    return closed ? point(0) : point(n - 1);
}

}  // namespace eng
