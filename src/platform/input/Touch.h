#pragma once
// One finger on the screen as the game sees it in a frame.
#include <glm/glm.hpp>

namespace eng {

// Where a touch is in its life: Began on the frame it lands, Moved or Stationary while held,
// Ended or Canceled on the frame after it lifts.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;             // stable id while the finger is down (0 = left mouse button)
    glm::vec2 position{0.f};       // pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Canceled;  // phase in this frame
    float deltaTime = 0.f;                    // unscaled seconds since the previous frame
    int tapCount = 0;                         // 1 for a single tap, 2 for a quick second tap, ...
};

}  // namespace eng
