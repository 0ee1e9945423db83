#pragma once
// The frame rate read-out: F3 shows or hides it in a corner of the screen, over every scene.
// It shows the frames a second and the mean frame time of the last half second.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class FpsReadout : public eng::Behaviour {
  public:
    bool shown = false;

    void Update() override;
    void OnGUI() override;
    // What it reads now, e.g. "60 fps (16.7 ms)"; empty before the first half second.
    const std::string& text() const { return text_; }

  private:
    float sum_ = 0.f;  // frame time gathered since the last reading
    int frames_ = 0;
    std::string text_;
};

}  // namespace dm
