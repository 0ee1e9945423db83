#pragma once
// A screenshot asked for by a script, taken by the window after the next frame is drawn.
#include <string>

namespace eng {

class ScreenshotRequest {
public:
    // Asks for a PNG of the next drawn frame.
    static void ask(const std::string& path);
    // The path asked for ("" when none) and clears the request.
    static std::string take();
    // True while a request waits.
    static bool pending();
    // Result of the last screenshot: "" when it was written, else the reason.
    static void setResult(const std::string& why);
    static const std::string& lastResult();
    // Number of screenshots written or failed so far.
    static int completed();
};

}  // namespace eng
