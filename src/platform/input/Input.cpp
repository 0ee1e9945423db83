/*
 * Answers input queries from one process-wide state object, and supplies the key-name helpers that
 * InputModule shares. InputModule::beginFrame rewrites that state once a frame, and the getters
 * here only look things up, so answers hold steady until the next beginFrame or a reset. Key names
 * go through canonicalKey on both the writing and the reading side, which is what makes lookups
 * ignore case and outer spaces.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/input/InputState.h"
#include "platform/os/Log.h"

namespace eng {
namespace detail {

InputState& inputState() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static InputState s;
    return s;
}

// Trims both ends, then lower-cases: "  F11 " becomes "f11". Inner spaces stay, and a name of
// spaces alone becomes empty. The unsigned char casts matter because the ctype functions are
// undefined for negative values.
std::string canonicalKey(std::string_view name) {
    size_t b = 0, e = name.size();
    while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1]))) --e;
    std::string out(name.substr(b, e - b));
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isKnownKey(std::string_view k) {
    static const char* const kNamed[] = {
        "escape", "space",     "return",     "tab",         "backspace",    "delete",  "insert",
        "home",   "end",       "pageup",     "pagedown",    "up",           "down",    "left",
        "right",  "leftshift", "rightshift", "leftcontrol", "rightcontrol", "leftalt", "rightalt",
        "f1",     "f2",        "f3",         "f4",          "f5",           "f6",      "f7",
        "f8",     "f9",        "f10",        "f11",         "f12"};
    // A single character passes if it is a letter or digit; longer names must equal a table entry
    // exactly, so the argument has to be canonical already.
    if (k.size() == 1) return std::isalnum(static_cast<unsigned char>(k[0])) != 0;
    return std::any_of(std::begin(kNamed), std::end(kNamed), [&](const char* n) { return k == n; });
}

}  // namespace detail

namespace {
using detail::inputState;

// Returns null for a key that has had no event since the last reset, which the callers read as not
// pressed.
const detail::ButtonState* keyState(const std::string& name) {
    std::string k = detail::canonicalKey(name);
    auto& s = inputState();
    auto it = s.keys.find(k);
    if (it != s.keys.end()) return &it->second;
    // The insert succeeds only the first time, so a misspelt name polled every frame warns once. A
    // name that has already arrived as an event was found above and never warns.
    if (!detail::isKnownKey(k) && s.warnedKeys.insert(k).second)
        Log::warn("input: unknown key name \"" + name + "\"");
    return nullptr;
}

const detail::ButtonState* mouseState(int b) {
    if (b < 0 || b > 2) return nullptr;
    return &inputState().mouse[b];
}
}  // namespace

int Input::touchCount() {
    return int(inputState().touches.size());
}

// Returns a copy, which stays valid when the next frame changes the list.
Touch Input::GetTouch(int index) {
    const auto& t = inputState().touches;
    if (index < 0 || index >= int(t.size())) {
        Log::warn("input: touch index " + std::to_string(index) + " out of range (" +
                  std::to_string(t.size()) + " touches)");
        return Touch{};
    }
    return t[size_t(index)];
}

// Hands out the live list: beginFrame and reset change it, so references to its elements must not
// be kept across frames.
const std::vector<Touch>& Input::touches() {
    return inputState().touches;
}

bool Input::GetMouseButton(int b) {
    const auto* s = mouseState(b);
    return s && s->held;
}
bool Input::GetMouseButtonDown(int b) {
    const auto* s = mouseState(b);
    return s && s->down;
}
bool Input::GetMouseButtonUp(int b) {
    const auto* s = mouseState(b);
    return s && s->up;
}
glm::vec2 Input::mousePosition() {
    return inputState().mouseBL;
}

bool Input::GetKey(const std::string& name) {
    const auto* s = keyState(name);
    return s && s->held;
}
bool Input::GetKeyDown(const std::string& name) {
    const auto* s = keyState(name);
    return s && s->down;
}
bool Input::GetKeyUp(const std::string& name) {
    const auto* s = keyState(name);
    return s && s->up;
}

// Looks at held buttons and keys only; a finger pushed through pushFinger does not count.
bool Input::anyKey() {
    const auto& s = inputState();
    for (const auto& m : s.mouse)
        if (m.held) return true;
    for (const auto& [k, v] : s.keys)
        if (v.held) return true;
    return false;
}
bool Input::anyKeyDown() {
    return inputState().anyKeyDown;
}

int Input::screenWidth() {
    return inputState().screenW;
}
int Input::screenHeight() {
    return inputState().screenH;
}
void Input::setScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::warn("input: ignoring screen size " + std::to_string(w) + "x" + std::to_string(h));
        return;
    }
    inputState().screenW = w;
    inputState().screenH = h;
}

uint64_t Input::updatedFrame() {
    return inputState().appliedFrame;
}

// Assigns a fresh state in place, so references to the state object stay valid. The screen size is
// carried over since it describes the window and not the input. Remembered warnings go too, so an
// unknown key may warn again.
void Input::reset() {
    auto& s = inputState();
    int w = s.screenW, h = s.screenH;
    s = detail::InputState{};
    s.screenW = w;
    s.screenH = h;
}

}  // namespace eng
