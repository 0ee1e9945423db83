#pragma once
// Runs a game session in a window: events to input, real frame times, drawing, swapping,
// F11 fullscreen and the --screenshot capture.
#include <string>

#include "app/GameSession.h"

namespace dm {

struct WindowOptions {
    std::string screenshotPath;  // write a PNG of the frame at screenshotAfter and quit
    double screenshotAfter = 1.0;
};

// Opens the window and its sound device and runs the session until it ends. Returns the
// exit code; a window that cannot open is reported and gives 1.
int runInWindow(GameSession& session, const WindowOptions& opts);

}  // namespace dm
