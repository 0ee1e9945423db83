#pragma once
// The running program: quitting, its identity and the platform it runs on.
#include <string>

namespace eng {

class Application {
public:
    // Asks the game to end after the current frame.
    static void Quit(int exitCode = 0);
    // True once Quit was called.
    static bool isQuitting();
    // Exit code passed to Quit.
    static int exitCode();
    // Clears the quit request (tests).
    static void resetQuit();
    // Reverse-domain identifier of the game.
    static const std::string& identifier();
    // Name shown to players.
    static const std::string& productName();
    // "Linux", "Windows", ... as the game reports the platform.
    static const std::string& platform();
    // True when the game runs without a window.
    static bool isHeadless();
    static void setHeadless(bool h);
};

}  // namespace eng
