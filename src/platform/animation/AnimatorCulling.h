#pragma once
// Keeps the animators whose models wait for their pose (Animator::cullUnseen), and at the end
// of each frame's late stage, once the agents and the cameras have moved, puts the pose on
// every such model that an enabled camera sees. With no camera (or none looking) the poses
// wait until something asks for them.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace eng {

class Animator;

class AnimatorCulling : public EngineModule {
  public:
    AnimatorCulling() = default;
    ~AnimatorCulling() override;

    // The module of the current world, or nullptr when it has none (then nothing is culled).
    static AnimatorCulling* find();

    // Off, every model is posed at every advance as if none culled (for a check or a capture
    // that reads every part).
    bool enabled = true;
    // Models waiting for their pose.
    size_t heldCount() const { return held_.size(); }
    // Models posed at the last late stage because a camera saw them.
    size_t posedLastFrame() const { return posedLastFrame_; }

    void lateFrame() override;

  private:
    friend class Animator;
    using Frustum = std::array<glm::vec4, 6>;
    void add(Animator* a);
    void remove(Animator* a);
    // True when a camera, where it stands now, sees the model (the views are worked out once
    // a frame; the end of the frame looks again at what waits).
    bool seenNow(const Animator* a);
    void takeViews();
    bool seen(const Animator* a) const;

    std::vector<Animator*> held_;
    std::vector<Frustum> views_;
    uint64_t viewsFrame_ = ~uint64_t(0);
    size_t posedLastFrame_ = 0;
};

}  // namespace eng
