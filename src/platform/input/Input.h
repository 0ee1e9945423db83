#pragma once
// Static input queries as a game engine offers them: touches (the left mouse button is finger
// 0), mouse buttons, keys by name and the screen size. The InputModule fills the state at the
// start of each frame; during a frame every query gives the same answer.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Touch.h"

namespace eng {

class Input {
  public:
    // Number of touches this frame (fingers down plus those that ended this frame).
    static int touchCount();
    // Touch by index in this frame's list; a default touch (with a warning) when out of range.
    static Touch GetTouch(int index);
    // Every touch of this frame, in the order the fingers landed.
    static const std::vector<Touch>& touches();

    // True while mouse button b (0 left, 1 right, 2 middle) is held.
    static bool GetMouseButton(int button);
    // True in the frame mouse button b went down.
    static bool GetMouseButtonDown(int button);
    // True in the frame mouse button b went up.
    static bool GetMouseButtonUp(int button);
    // Mouse position in pixels, origin bottom-left, y up.
    static glm::vec2 mousePosition();

    // True while the named key is held ("Escape" is the device back key, "Space", "Return",
    // "F11", "R", "1", ...; names are case-insensitive).
    static bool GetKey(const std::string& name);
    // True in the frame the named key went down.
    static bool GetKeyDown(const std::string& name);
    // True in the frame the named key went up.
    static bool GetKeyUp(const std::string& name);
    // True while any key or mouse button is held.
    static bool anyKey();
    // True in a frame in which any key or mouse button went down.
    static bool anyKeyDown();

    // Screen width in pixels (1920 x 1080 until the application sets it).
    static int screenWidth();
    // Screen height in pixels.
    static int screenHeight();
    // Sets the screen size (window resize, tests).
    static void setScreenSize(int width, int height);

    // Frame number whose events the input module applied last (0 before the first).
    static uint64_t updatedFrame();

    // Forgets every touch, button and key (a new world starts from rest).
    static void reset();
};

}  // namespace eng
