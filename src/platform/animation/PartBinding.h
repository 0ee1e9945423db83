#pragma once
// Finds the named parts of a model under its root object (searching the whole hierarchy,
// once per name) and puts poses on them relative to the rest pose each part had when it
// was found.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Pose.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace eng {

class PartBinding {
  public:
    // Uses the hierarchy under root; forgets what was found before.
    void setRoot(Transform* root);
    // Puts a pose on the parts; parts found earlier that the pose does not name go to rest.
    void apply(const Pose& pose);
    // Asks for the parts' transforms ahead of apply(), so that the loads overlap with the work
    // done in between (a hint only: it changes nothing).
    void prefetch() const;
    // Puts every part found so far back to its rest pose.
    void restoreRest();
    // Forgets the parts found (they are searched again, and their rest poses taken again).
    void clear() {
        parts_.clear();
        matchedLayout_ = 0;
    }
    // Number of names looked up so far (found or not).
    int boundCount() const { return int(parts_.size()); }
    // The transform a name was bound to, or nullptr.
    Transform* find(std::string_view name);

  private:
    struct Bound {
        std::string name;
        Ref<Transform> transform;  // empty when no part of that name exists
        // Where the transform and its life token lie, only to ask for them ahead of use.
        const void* transformAt = nullptr;
        const void* tokenAt = nullptr;
        glm::vec3 restPosition{0.f};
        glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 restScale{1.f};
    };
    Bound& bind(std::string_view name);
    bool usable(const Bound& b) const;
    static Transform* search(Transform* under, std::string_view name);

    Ref<Transform> root_;
    std::vector<Bound> parts_;
    std::vector<int> entryPart_;  // per pose entry: index of its part last frame
    std::vector<int> partEntry_;  // per part: the pose entry applied to it, or -1
    // The pose layout (and its size) the two lists above were worked out for, with the parts
    // known then: a pose of the same layout needs no name compared.
    uint64_t matchedLayout_ = 0;
    int matchedSize_ = -1;
    size_t matchedParts_ = 0;
};

}  // namespace eng
