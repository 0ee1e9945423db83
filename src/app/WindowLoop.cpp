#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "app/FramePacer.h"
#include "core/Names.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/automation/ScreenshotRequest.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/Screenshot.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/graphics/Window.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiRenderer.h"

namespace dm {
using namespace eng;

namespace {
// Window events become the game's input: the left button is finger 0, real fingers keep
// their own ids (from 1), and the mouse events the system makes up from touches are dropped.
void handleEvents(Window& window, std::vector<WindowEvent>& events) {
    events.clear();
    window.pollEvents(events);
    InputModule* in = InputModule::find();
    glm::vec2 px(float(Input::screenWidth()), float(Input::screenHeight()));
    for (const WindowEvent& e : events) {
        switch (e.type) {
            case WindowEvent::Type::Quit:
                Application::Quit(0);
                break;
            case WindowEvent::Type::Resized:
                Input::setScreenSize(e.size.x, e.size.y);
                break;
            case WindowEvent::Type::FocusLost:
                Prefs::SyncSoon();  // the player may not come back
                break;
            case WindowEvent::Type::KeyDown:
                if (e.key == "F11" && !e.repeat) window.toggleFullscreen();
                if (in && !e.repeat) in->pushKey(e.key, true);
                break;
            case WindowEvent::Type::KeyUp:
                if (in) in->pushKey(e.key, false);
                break;
            case WindowEvent::Type::MouseDown:
            case WindowEvent::Type::MouseUp:
                if (in && !e.fromTouch)
                    in->pushMouse(e.button - 1, e.type == WindowEvent::Type::MouseDown,
                                  e.position.x, e.position.y);
                break;
            case WindowEvent::Type::MouseMove:
                if (in && !e.fromTouch) in->pushMouseMove(e.position.x, e.position.y);
                break;
            case WindowEvent::Type::FingerDown:
            case WindowEvent::Type::FingerMove:
            case WindowEvent::Type::FingerUp: {
                if (!in) break;
                FingerAction a = e.type == WindowEvent::Type::FingerDown ? FingerAction::Down
                                 : e.type == WindowEvent::Type::FingerUp ? FingerAction::Up
                                                                         : FingerAction::Move;
                in->pushFinger(int(e.fingerId % 1000000) + 1, a, e.position.x * px.x,
                               e.position.y * px.y);
                break;
            }
            default:
                break;
        }
    }
}
}  // namespace

int runInWindow(GameSession& session, const WindowOptions& opts) {
    // The sprite atlas and the fonts are drawn in memory on a helper thread while the window
    // and its GL context open; they touch no GL until the first frame uploads them.
    struct Art {
        std::shared_ptr<SpriteAtlas> atlas;
        std::shared_ptr<Font> regular, bold;
    };
    std::future<Art> art = std::async(std::launch::async, [] {
        Art a;
        a.atlas = SpriteAtlas::createDefault();
        a.regular = Font::loadDejaVuSans(false, nullptr);
        a.bold = Font::loadDejaVuSans(true, nullptr);
        return a;
    });
    std::string err;
    std::unique_ptr<Window> window = Window::create(1280, 720, "Drenmoor", &err);
    if (!window) {
        std::fprintf(stderr, "drenmoor: cannot open a window (%s); try --headless\n", err.c_str());
        return 1;
    }
    Log::info("window open: " + window->glDescription());
    glm::ivec2 ds = window->drawableSize();
    Input::setScreenSize(ds.x, ds.y);
    // The sound device opens on another helper thread while the renderer is set up; it is
    // in place before the first frame, which starts the menu music.
    SdlAudioOpening device;
    GpuCache gpu;
    RenderModule& render = RenderModule::install(&gpu);
    {
        Art a = art.get();
        render.useArt(std::move(a.atlas), std::move(a.regular), std::move(a.bold));
    }
    connectUiToRenderer();
    // The splash makes no sound, so a device still opening is not waited for before its
    // first frame; it is in place before the second. Any other first scene may start its
    // music at once and waits for it.
    bool deviceTaken = false;
    auto takeDevice = [&] {
        deviceTaken = true;
        std::string audioErr;
        if (auto dev = device.take(&audioErr))
            AudioSystem::install(std::move(dev));
        else
            Log::warn("no sound device (" + audioErr + "); playing silently");
    };
    if (device.done() || session.world().activeSceneName() != scenes::Splash) takeDevice();

    // Frames wait for the display where the driver's vsync holds, else the pacer holds them
    // to the display's rate. A screenshot run steps a fixed clock and is not held back.
    const bool paced = opts.screenshotPath.empty();
    FramePacer pacer(1.0 / double(window->refreshRate()), window->vsync());
    Log::info("frame pacing: " + std::string(window->vsync() ? "vsync" : "no vsync, capped") +
              " at " + std::to_string(window->refreshRate()) + " Hz");
    auto seconds = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    std::vector<WindowEvent> events;
    auto last = std::chrono::steady_clock::now();
    auto lastShown = last;
    bool shownOnce = false;
    int code = 0;
    while (true) {
        handleEvents(*window, events);
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;
        // A screenshot run steps the clock at 60 frames a second so the picture is repeatable.
        if (!opts.screenshotPath.empty()) dt = 1.f / 60.f;
        bool goOn = session.step(dt);
        if (ScreenshotRequest::pending()) {
            std::string why;
            saveScreenshot(ScreenshotRequest::take(), &why);
            ScreenshotRequest::setResult(why);
        }
        if (!opts.screenshotPath.empty() &&
            session.world().time().unscaledTime + 1e-9 >= opts.screenshotAfter) {
            std::string why;
            if (!saveScreenshot(opts.screenshotPath, &why)) {
                std::fprintf(stderr, "drenmoor: screenshot failed: %s\n", why.c_str());
                code = 1;
            }
            window->swap();
            break;
        }
        window->swap();
        session.frameShown();
        // The sound worker makes the game's clips, the menu's first, once the first picture is
        // up: until then it would only take the processor from it. The menu shows at once; its
        // music starts when the worker has it ready.
        if (!shownOnce) ClipLibrary::prepareInBackground({"menu_music", "button_click"});
        if (!deviceTaken) takeDevice();
        const auto shown = std::chrono::steady_clock::now();
        if (shownOnce)
            session.noteFrameTime(
                std::chrono::duration<double, std::milli>(shown - lastShown).count());
        shownOnce = true;
        lastShown = shown;
        if (!goOn) break;
        if (paced) {
            const bool wasCapping = pacer.capping();
            const double wait = pacer.afterSwap(seconds(shown));
            if (pacer.capping() && !wasCapping)
                Log::info("frame pacing: the driver's vsync does not hold; capped instead");
            if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    // The render service and the sound device go before the window and its GL context.
    if (RenderModule* r = RenderModule::get()) session.world().removeModule(r);
    gpu.clear();
    AudioSystem::install(std::make_unique<RecorderAudioBackend>());
    return code ? code : session.exitCode();
}

}  // namespace dm
