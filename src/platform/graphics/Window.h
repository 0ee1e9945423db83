#pragma once
// The game window: SDL2 window with an OpenGL 3.3 core context, and its event pump turned
// into plain WindowEvent values.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One input or window event in our own terms.
struct WindowEvent {
    enum class Type {
        Quit,         // the user closed the window
        Resized,      // size / drawableSize changed
        FocusGained,  // the window got keyboard focus
        FocusLost,    // the window lost keyboard focus (pause the game)
        KeyDown,      // key pressed (repeat set for auto-repeat)
        KeyUp,        // key released
        MouseDown,    // mouse button pressed
        MouseUp,      // mouse button released
        MouseMove,    // pointer moved
        MouseWheel,   // wheel turned; wheel holds the steps
        FingerDown,   // touch began
        FingerUp,     // touch ended
        FingerMove,   // touch moved
        TextInput     // typed text (UTF-8) in text
    };
    Type type = Type::Quit;    // what happened
    std::string key;           // key name: "Escape", "Space", "F11", "R", "1", "Left", "Return"
    bool repeat = false;       // KeyDown from auto-repeat
    int button = 0;            // mouse button: 1 left, 2 middle, 3 right
    glm::vec2 position{0.0f};  // mouse: pixels, top-left origin; finger: 0..1, top-left origin
    glm::vec2 delta{0.0f};     // movement since the last event (same units as position)
    glm::vec2 wheel{0.0f};     // wheel steps, y > 0 away from the user
    long long fingerId = 0;    // touch finger id
    bool fromTouch = false;    // mouse event the system made up from a touch
    std::string text;          // TextInput text
    glm::ivec2 size{0};        // Resized: new drawable size in pixels
};

class Window {
  public:
    // Opens a resizable window with an OpenGL 3.3 core context and vsync when possible;
    // returns nullptr with the reason in `error` when there is no display or no GL.
    static std::unique_ptr<Window> create(int width, int height, const std::string& title,
                                          std::string* error);
    // Closes the window and its context.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window size in screen points.
    glm::ivec2 size() const;
    // Framebuffer size in pixels (differs from size() on high-density screens).
    glm::ivec2 drawableSize() const;
    // Switches between desktop fullscreen and windowed.
    void setFullscreen(bool on);
    // Flips fullscreen (F11).
    void toggleFullscreen();
    // Whether the window is fullscreen.
    bool fullscreen() const;
    // Changes the title bar text.
    void setTitle(const std::string& title);
    // Shows the finished frame.
    void swap();
    // Makes this window's GL context current on the calling thread.
    void makeCurrent();
    // Turns vsync on or off; false when the driver refuses.
    bool setVsync(bool on);
    // True while buffer swaps wait for the display (the driver took a swap interval).
    bool vsync() const;
    // Refresh rate of the display the window is on, in frames a second; 60 when unknown.
    int refreshRate() const;
    // Starts or stops TextInput events (on-screen keyboard on phones).
    void setTextInput(bool on);
    // Appends the pending events to `out`; returns how many were added.
    int pollEvents(std::vector<WindowEvent>& out);
    // Samples per pixel of the window's framebuffer (0: no multisampling).
    int samples() const;
    // The driver's name for the renderer (GL_RENDERER).
    std::string rendererName() const;
    // Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, ...).
    static bool isSoftwareRenderer(const std::string& glRenderer);
    // OpenGL version, renderer and multisampling, for the log.
    std::string glDescription() const;

  private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
