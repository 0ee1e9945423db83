#pragma once
// Private: the input state of the current frame, shared by Input (reads) and InputModule
// (writes once a frame).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Touch.h"

namespace eng::detail {

struct ButtonState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

struct InputState {
    int screenW = 1920;
    int screenH = 1080;
    std::vector<Touch> touches;
    ButtonState mouse[3];
    glm::vec2 mouseBL{0.f};
    std::map<std::string, ButtonState, std::less<>> keys;  // by canonical (lower-case) name
    bool anyKeyDown = false;
    uint64_t appliedFrame = 0;  // frame whose events were applied last
    std::set<std::string, std::less<>> warnedKeys;
};

// The one state of the program (Input is static like the engine we model).
InputState& inputState();
// Lower-case, trimmed key name.
std::string canonicalKey(std::string_view name);
// True for the key names the game may ask about.
bool isKnownKey(std::string_view canonical);

}  // namespace eng::detail
