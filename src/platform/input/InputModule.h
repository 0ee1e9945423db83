#pragma once
// Turns raw window events (or scripted ones) into the per-frame input state. Events are queued
// as they arrive and applied at the start of the next frame, at most one press or release per
// button and finger each frame, so a press and release inside one frame still show as a press
// in one frame and a release in the next; an Ended touch is never dropped.
#include <deque>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace eng {

// What a finger did.
enum class FingerAction { Down, Move, Up, Cancel };

class InputModule : public EngineModule {
  public:
    // Starts from rest (clears the static input state).
    InputModule();
    // Leaves the input state at rest.
    ~InputModule() override;

    // The input module of the current world, or nullptr.
    static InputModule* find();

    // A mouse button (0 left, 1 right, 2 middle) went down or up at a pixel position with the
    // origin at the top-left; the left button also drives finger 0.
    void pushMouse(int button, bool down, float xTopLeft, float yTopLeft);
    // The mouse moved to a pixel position (origin top-left); moves finger 0 while it is held.
    void pushMouseMove(float xTopLeft, float yTopLeft);
    // A real finger landed, moved, lifted or was cancelled at a pixel position (origin
    // top-left). Ids are the caller's; keep 0 free for the mouse.
    void pushFinger(int id, FingerAction action, float xTopLeft, float yTopLeft);
    // A key went down or up ("Escape", "Space", "R", "1", "F11", "Return", ...).
    void pushKey(const std::string& name, bool down);
    // Number of raw events still waiting to be applied.
    size_t queuedEvents() const;

    // Applies this frame's events to the input state.
    void beginFrame() override;

  private:
    struct FingerEvent {
        FingerAction action;
        glm::vec2 pos;  // bottom-left origin
    };
    struct TapMemory {
        double time = -1e9;
        glm::vec2 pos{0.f};
        int count = 0;
    };
    glm::vec2 toBottomLeft(float x, float y) const;
    void applyFinger(int id, std::deque<FingerEvent>& q, double now, float dt);

    std::map<int, std::deque<FingerEvent>> fingers_;
    std::deque<bool> mouse_[3];
    std::map<std::string, std::deque<bool>> keys_;
    glm::vec2 mousePos_{0.f};
    std::map<int, TapMemory> taps_;
};

}  // namespace eng
