#pragma once
// Keeps the animators whose models wait for their pose (Animator::cullUnseen), and at the end
// of each frame's late stage, once the agents and the cameras have moved, puts the pose on
// every such model that an enabled camera sees. With no camera (or none looking) the poses
// wait until something asks for them.
#include <vector>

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
    void add(Animator* a);
    void remove(Animator* a);

    std::vector<Animator*> held_;
    size_t posedLastFrame_ = 0;
};

}  // namespace eng
