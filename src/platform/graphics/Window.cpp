/*
 * Wraps SDL2 window creation, the OpenGL context and the event pump behind one object. Creation
 * starts SDL video once per process, opens a hidden window to read the renderer name, then either
 * shows that window or replaces it with a multisampled one. It goes on to check the GL version,
 * choose a swap interval and set the viewport. After that, each frame typically drains events
 * through pollEvents, draws, and calls swap. Creation, makeCurrent and resize events all report
 * the drawable size to gl::noteDrawableSize, so a new path that changes the size or the current
 * window has to do the same.
 */
#include "platform/graphics/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cctype>

#include "platform/graphics/GlUtil.h"
#include "platform/os/Log.h"

namespace eng {

// Holds the SDL handles and owns both of them. Defining it here keeps SDL types out of the header,
// which only forward-declares it.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;

    // The context goes before the window it was created for. The null checks let a partly built
    // object be destroyed when create gives up early.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    // Window points to drawable pixels (they differ on high-density screens).
    glm::vec2 toPixels(float x, float y) const {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // The scale is taken afresh on each call, so moving to a display of another density needs
        // no extra handling. With an 800 point wide window and 1600 drawable pixels the factor is
        // 2, and x = 100 becomes 200. A zero window size falls back to 1 instead of dividing by
        // zero.
        const float sx = w > 0 ? float(dw) / float(w) : 1.0f;
        const float sy = h > 0 ? float(dh) / float(h) : 1.0f;
        return glm::vec2(x * sx, y * sy);
    }
};

std::unique_ptr<Window> Window::create(int width, int height, const std::string& title,
                                       std::string* error) {
    // Gives every early exit the same form: the reason is stored if the caller passed a string,
    // and the null result makes win's destructor release whatever was opened so far.
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    // Video stays initialised for the rest of the process: shutting it down unloads the GL
    // driver, which leaves its allocations behind, and a later window would pay to start again.
    static bool videoReady = false;
    if (!videoReady) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(std::string("no display for the game window: ") + SDL_GetError());
        // Set only after success, so a failed start is tried again by the next create call.
        videoReady = true;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<Window> win(new Window());
    win->impl_ = std::make_unique<Impl>();
    Impl& im = *win->impl_;

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before the first open call. They stay in force for the later ones too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Tries one window and context pair with the given sample count and extra flags. It either
    // fills both handles and returns true or leaves both null, so it can be called again with
    // other settings.
    auto open = [&](int samples, Uint32 extra) {
        // Both sample attributes are written on every call because SDL remembers them; otherwise a
        // 0 sample attempt would inherit the 4 from the attempt before.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        im.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags | extra);
        if (!im.window) return false;
        im.context = SDL_GL_CreateContext(im.window);
        if (im.context) return true;
        SDL_DestroyWindow(im.window);
        im.window = nullptr;
        return false;
    };
    // A plain hidden window first tells which renderer drives the display. A software one
    // keeps it: multisampling there costs several times the fill work for a little smoothness.
    // On real hardware the window is made again with smooth polygon edges when offered.
    bool software = false;
    std::string renderer;
    if (open(0, SDL_WINDOW_HIDDEN)) {
        SDL_GL_MakeCurrent(im.window, im.context);
        // glGetString needs a current context, hence the call above. A null result becomes an
        // empty string, which matches no software name and so counts as hardware.
        const GLubyte* r = glGetString(GL_RENDERER);
        renderer = r ? reinterpret_cast<const char*>(r) : "";
        software = isSoftwareRenderer(renderer);
        if (software) {
            SDL_ShowWindow(im.window);
            Log::info("software renderer (" + renderer + "): multisampling off");
        } else {
            // The sample count is fixed when a window is created, so the probe cannot be upgraded
            // in place. The handles are cleared so that the destructor cannot free them a second
            // time.
            SDL_GL_DeleteContext(im.context);
            SDL_DestroyWindow(im.window);
            im.context = nullptr;
            im.window = nullptr;
        }
    }
    // Also reached when the probe itself could not be opened. Four samples are tried first, then
    // none, stopping at the first pair that opens.
    if (!software)
        for (int samples : {4, 0})
            if (open(samples, 0)) break;
    SDL_GL_MakeCurrent(im.window, im.context);
    // epoxy packs the version as major times ten plus minor: a 3.1 driver gives 31, which is below
    // 33 and is reported as "3.1".
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is needed, the driver offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    // Adaptive vsync first, then plain vsync; running without it is fine.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // SDL can have text input on from the start; stopping it here means TextInput events wait for
    // setTextInput(true).
    SDL_StopTextInput();
    // The viewport is measured in pixels, so the requested width and height, which are in window
    // points, would be too small on a high-density screen.
    const glm::ivec2 px = win->drawableSize();
    gl::noteDrawableSize(px.x, px.y);
    glViewport(0, 0, px.x, px.y);
    return win;
}

// Defaulted here and not in the header because unique_ptr needs the complete Impl type to delete
// it.
Window::~Window() = default;

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

// Uses the desktop's own resolution, so the display mode does not change. Asking for the current
// state does nothing.
void Window::setFullscreen(bool on) {
    if (on == impl_->fullscreen) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn(std::string("could not change fullscreen mode: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL accepts the change, so after a failure the flag still tells the real
    // mode and the same request can be made again.
    impl_->fullscreen = on;
}

void Window::toggleFullscreen() {
    setFullscreen(!impl_->fullscreen);
}
bool Window::fullscreen() const {
    return impl_->fullscreen;
}
void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}
void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

// Also reports this window's size again, since the size noted last may belong to another window.
void Window::makeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    const glm::ivec2 px = drawableSize();
    gl::noteDrawableSize(px.x, px.y);
}
bool Window::setVsync(bool on) {
    // Asks for plain vsync, so turning it on replaces the adaptive mode that create may have
    // selected.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

bool Window::vsync() const {
    // Adaptive vsync reports -1, so the test is for non-zero, not for 1.
    return SDL_GL_GetSwapInterval() != 0;
}

// Falls back to 60 if the display lookup fails, the mode query fails, or SDL reports a rate of 0,
// its value for unspecified.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Drains the SDL queue, translating each event into a fresh WindowEvent. Cases that break reach
// the push_back at the bottom; those that continue go straight to the next event and add nothing.
int Window::pollEvents(std::vector<WindowEvent>& out) {
    const size_t before = out.size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = WindowEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = WindowEvent::Type::Resized;
                    // The event itself carries window points, so the pixel size is queried
                    // instead.
                    ev.size = drawableSize();
                    gl::noteDrawableSize(ev.size.x, ev.size.y);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = WindowEvent::Type::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = WindowEvent::Type::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL can follow the close of the last window with SDL_QUIT, so one click may
                    // yield two Quit events; handling Quit must tolerate a repeat.
                    ev.type = WindowEvent::Type::Quit;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type =
                    e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                ev.key = SDL_GetKeyName(e.key.keysym.sym);
                // Some keys have no name in the current layout; the name of the physical key
                // stands in, and may itself be empty.
                if (ev.key.empty()) ev.key = SDL_GetScancodeName(e.key.keysym.scancode);
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseDown
                                                        : WindowEvent::Type::MouseUp;
                // SDL's numbering is passed through: 1 left, 2 middle, 3 right. Input counts 0
                // left, 1 right, 2 middle, so the value needs mapping before it goes there.
                ev.button = e.button.button;
                ev.position = impl_->toPixels(float(e.button.x), float(e.button.y));
                // SDL can report one touch both as finger events and as made-up mouse events; this
                // flag lets the receiver avoid counting it twice.
                ev.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEMOTION:
                ev.type = WindowEvent::Type::MouseMove;
                ev.position = impl_->toPixels(float(e.motion.x), float(e.motion.y));
                ev.delta = impl_->toPixels(float(e.motion.xrel), float(e.motion.yrel));
                ev.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEWHEEL:
                ev.type = WindowEvent::Type::MouseWheel;
                ev.wheel = glm::vec2(float(e.wheel.x), float(e.wheel.y));
                // Under reversed ("natural") scrolling SDL delivers negated values; negating them
                // again keeps y > 0 meaning away from the user.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.wheel = -ev.wheel;
                ev.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                ev.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::FingerDown
                          : e.type == SDL_FINGERUP ? WindowEvent::Type::FingerUp
                                                   : WindowEvent::Type::FingerMove;
                ev.fingerId = static_cast<long long>(e.tfinger.fingerId);
                // Finger coordinates are already fractions of the window, so toPixels must not be
                // applied. On a drawable 1600 pixels wide, 0.5 means pixel 800.
                ev.position = glm::vec2(e.tfinger.x, e.tfinger.y);
                ev.delta = glm::vec2(e.tfinger.dx, e.tfinger.dy);
                break;
            case SDL_TEXTINPUT:
                ev.type = WindowEvent::Type::TextInput;
                ev.text = e.text.text;
                break;
            default:
                continue;
        }
        out.push_back(std::move(ev));
    }
    // Counts only this call's additions: a vector that held 2 events and now holds 5 gives 3.
    return int(out.size() - before);
}

// Lower-cases a copy and searches for each name anywhere in it, so version details around the name
// do not matter. New entries in the list must be lower-case to match.
bool Window::isSoftwareRenderer(const std::string& glRenderer) {
    std::string r = glRenderer;
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

// Asks the context that is current on the calling thread, not necessarily this window's. Gives an
// empty string when the driver returns null.
std::string Window::rendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

int Window::samples() const {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

// Like rendererName, reads from the current context; a string the driver does not supply is shown
// as "?".
std::string Window::glDescription() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER) + ", " +
           std::to_string(samples) + "x multisampling";
}

}  // namespace eng
