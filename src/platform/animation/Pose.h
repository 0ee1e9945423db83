#pragma once
// A pose of a model: for each named part, an offset from its rest pose (moved, turned and
// scaled on top of where the model builder put it). Parts a pose does not name stay at rest.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// The offset of one part from its rest pose.
struct PartPose {
    std::string part;                        // name of the child transform
    glm::vec3 position{0.f};                 // added to the rest local position
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // applied after the rest local rotation
    glm::vec3 scale{1.f};                    // multiplies the rest local scale
};

class Pose {
  public:
    // Forgets every part (keeps the storage for the next frame).
    void clear() {
        used_ = 0;
        op_ = 0;
    }
    // The entry of a part, added at rest when missing.
    PartPose& part(std::string_view name);
    // The entry of a part, or nullptr.
    const PartPose* find(std::string_view name) const;
    // Moves a part by v (local units of its parent).
    void translate(std::string_view name, const glm::vec3& v);
    // Turns a part by Euler degrees (Z, then X, then Y) about its own axes.
    void rotate(std::string_view name, const glm::vec3& degrees);
    // Scales a part by factor s.
    void scale(std::string_view name, const glm::vec3& s);
    // Asks for the entries' storage ahead of use (a hint only: it changes nothing).
    void prefetch() const {
        const char* at = reinterpret_cast<const char*>(parts_.data());
        const char* end = reinterpret_cast<const char*>(parts_.data() + parts_.size());
        for (; at < end; at += 64) __builtin_prefetch(at);
    }
    // Number of parts named.
    int size() const { return int(used_); }
    // Part entry i (0 <= i < size()).
    const PartPose& at(int i) const { return parts_[size_t(i)]; }
    // Moves this pose towards another by weight w (0 keeps this, 1 gives the other); parts
    // named in only one of them blend with the rest pose.
    void blendToward(const Pose& other, float w);
    // Copies another pose into this one.
    void assign(const Pose& other);
    // Stands for the names of the entries, in order: two poses (or one pose at two moments)
    // with the same layout and the same size() name the same parts in the same order.
    uint64_t layout() const { return layout_; }

  private:
    void renamed(size_t valid);
    PartPose& search(std::string_view name);

    std::vector<PartPose> parts_;
    size_t used_ = 0;
    // Entries below valid_ hold the names layout_ was given for; the others are left over.
    size_t valid_ = 0;
    uint64_t layout_ = 0;
    // A clip names the parts in the same order every time it is sampled: per call of part()
    // since clear(), the entry that call came to last time, tried before any search.
    // (Kept inside the pose, which is at hand already, for the first calls.)
    static constexpr size_t kRememberedCalls = 32;
    std::array<uint8_t, kRememberedCalls> opEntry_{};
    size_t op_ = 0;
};

}  // namespace eng
