/*
 * Holds the quit request, exit code and headless flag in process-wide variables without locking.
 * Quit only records the request and returns to its caller, so a loop that polls isQuitting has to
 * do the actual stopping.
 */
#include "platform/os/Application.h"

namespace eng {
namespace {
bool g_quit = false;
int g_code = 0;
// Headless until setHeadless(false) is called.
bool g_headless = true;
}  // namespace

void Application::Quit(int exitCode) {
    g_quit = true;
    g_code = exitCode;
}
bool Application::isQuitting() { return g_quit; }
int Application::exitCode() { return g_code; }
void Application::resetQuit() {
    g_quit = false;
    g_code = 0;
}
const std::string& Application::identifier() {
    static const std::string id = "com.drenmoor.defence";
    return id;
}
const std::string& Application::productName() {
    static const std::string n = "Drenmoor";
    return n;
}
const std::string& Application::platform() {
    static const std::string p = "Linux";
    return p;
}
bool Application::isHeadless() { return g_headless; }
void Application::setHeadless(bool h) { g_headless = h; }

}  // namespace eng
