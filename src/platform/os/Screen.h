#pragma once
// Size of the screen (the window's drawable area) in pixels; 1920×1080 headless.

namespace eng {

class Screen {
public:
    static int width();
    static int height();
    // Set by the window when it opens or is resized.
    static void setSize(int w, int h);
};

}  // namespace eng
