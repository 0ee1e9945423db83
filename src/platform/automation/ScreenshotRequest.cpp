/*
 * Holds one pending path and the latest outcome for the whole process: asking again before take()
 * replaces the path, and each setResult() raises the count, for success and failure alike.
 */
#include "platform/automation/ScreenshotRequest.h"

namespace eng {
namespace {
std::string g_path, g_result;
int g_done = 0;
}  // namespace

void ScreenshotRequest::ask(const std::string& path) { g_path = path; }
std::string ScreenshotRequest::take() {
    std::string p = g_path;
    g_path.clear();
    return p;
}
bool ScreenshotRequest::pending() { return !g_path.empty(); }
void ScreenshotRequest::setResult(const std::string& why) {
    g_result = why;
    ++g_done;
}
const std::string& ScreenshotRequest::lastResult() { return g_result; }
int ScreenshotRequest::completed() { return g_done; }

}  // namespace eng
