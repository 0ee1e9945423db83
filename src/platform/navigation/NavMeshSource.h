#pragma once
// Marks an object's geometry for the navigation mesh build: a piece of ground to walk on or
// an obstacle box that carves the walkable area. The object's transform places it.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

struct NavMeshBuildInput;

class NavMeshSource : public Component {
  public:
    // What the geometry is to the agents.
    enum class Kind {
        Walkable,  // ground: a flat plane (size.y 0) or a box whose top is walked on
        Obstacle,  // a box that nothing walks through
    };

    // Makes a source of a kind and local size.
    explicit NavMeshSource(Kind kind = Kind::Walkable, const glm::vec3& size = glm::vec3(10, 0, 10))
        : kind(kind), size(size) {}

    // What the geometry is.
    Kind kind;
    // Size along the object's own axes, before its scale.
    glm::vec3 size;
    // Centre of the geometry in the object's own space.
    glm::vec3 center{0.f};

    // Adds this geometry, placed by the object's transform, to a build input. Obstacles keep
    // only the transform's yaw (they stand upright).
    void appendTo(NavMeshBuildInput& input) const;
};

}  // namespace eng
