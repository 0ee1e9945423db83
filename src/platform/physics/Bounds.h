#pragma once
// An axis-aligned box in world space, given by its centre and half size.
#include <glm/glm.hpp>

namespace eng {

struct Bounds {
    // Middle of the box.
    glm::vec3 center{0.f};
    // Half the size along each axis.
    glm::vec3 extents{0.f};

    // Full size along each axis.
    glm::vec3 size() const { return extents * 2.f; }
    // Corner with the smallest coordinates.
    glm::vec3 min() const { return center - extents; }
    // Corner with the largest coordinates.
    glm::vec3 max() const { return center + extents; }
    // True when the point lies inside or on the box.
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
    }
    // True when the two boxes overlap or touch.
    bool Intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(glm::abs(o.center - center), extents + o.extents));
    }
};

}  // namespace eng
