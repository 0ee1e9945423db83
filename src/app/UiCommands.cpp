/*
 * Lets automation scripts work the user interface and check what it shows. Acting commands push
 * fingers and keys into the input module or tap through the UI system; the expect commands look at
 * buttons, texts, objects and screens and answer done or fail. A command that spans frames is one
 * function called repeatedly: it reads framesWaited to know its stage, returns wait() to be called
 * again and keeps what it must remember in c.state. Press and release fall in different calls, so
 * a frame can see the press before it ends.
 */
#include "app/UiCommands.h"

#include <any>
#include <cmath>
#include <cstdlib>

#include "frontend/UIScreensHandler.h"
#include "platform/automation/ScreenshotRequest.h"
#include "platform/automation/Script.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Application.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"

namespace dm {
using namespace eng;

namespace {

// A point of the 1920×1080 reference canvas (y from the top) in screen pixels.
glm::vec2 toScreen(double x, double y) {
    // The axes scale separately: on a 1280 by 720 screen the point (960, 540) becomes (640, 360).
    return {float(x * Input::screenWidth() / 1920.0), float(y * Input::screenHeight() / 1080.0)};
}

// atof gives 0 for text that is no number, so the commands using this rely on numbers() having
// checked their arguments.
double num(const std::string& s) {
    return std::atof(s.c_str());
}

// Argument check shared by the numeric commands: gives the reason for the first bad argument, or
// an empty string when all of them pass.
std::string numbers(const std::vector<std::string>& a) {
    for (const std::string& s : a)
        if (std::string why = script_args::number(s); !why.empty()) return why;
    return "";
}

// "\n" written in a script line stands for a line break.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by n is replaced; other backslashes, also one at the end, are
        // copied as they stand.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

InputModule* input() {
    return InputModule::find();
}

// True when an object is named by the path's last part and its parents, nearest first, by
// the parts before it ("2/Lock": the Lock of the object named 2).
bool matchesPath(GameObject* o, const std::string& path) {
    // Walks the path from its end while climbing the parents. For "2/Lock" the first round
    // compares "Lock" with the object's own name, the second compares "2" with its parent's. The
    // path need not reach the root, so objects further up do not matter.
    size_t end = path.size();
    Transform* t = o->transform();
    while (true) {
        // The search starts before end, so the slash handled in the last round is not found again.
        // The test for 0 keeps end - 1 from wrapping round on an empty path.
        const size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        // A null transform means the path has more parts than the object has ancestors, which is
        // no match.
        if (!t || t->gameObject()->name != path.substr(start, end - start)) return false;
        if (slash == std::string::npos) return true;
        end = slash;
        if (end == 0) return false;  // a path that starts with a slash names no object
        t = t->parent();
    }
}

// One match is enough, however many objects share the name. An object waiting to be destroyed
// already counts as gone.
bool isShown(const std::string& path) {
    for (auto& o : World::current().objects())
        if (o->activeInHierarchy() && !o->destroyPending() && matchesPath(o.get(), path))
            return true;
    return false;
}

StepResult tapCommand(ScriptContext& c) {
    // The button is looked up and tapped in the first call only; later calls just let frames pass,
    // so it may vanish after the tap without failing the command.
    if (c.framesWaited == 0) {
        const std::string& target = c.args[0];
        UiSystem& ui = UiSystem::get();
        auto matches = ui.findButtons([&](const UIButton& b) {
            return b.IsInteractable() && (b.gameObject()->name == target || b.actionText == target);
        });
        if (matches.empty()) return StepResult::fail("no visible, interactable button " + target);
        // More than one match fails instead of picking one, so a script cannot tap the wrong
        // button unnoticed.
        if (matches.size() > 1)
            return StepResult::fail(std::to_string(matches.size()) + " buttons match " + target);
        if (!ui.tap(matches[0]))
            return StepResult::fail("button " + target + " is covered by something else");
        return StepResult::wait();
    }
    // Calls 1 and 2 wait and call 3 ends the command.
    return c.framesWaited < 3 ? StepResult::wait() : StepResult::done();
}

// A press and release on the one clickable immediate-mode button of the last pass whose text
// is the target.
StepResult guiTapCommand(ScriptContext& c) {
    InputModule* in = input();
    if (!in) return StepResult::fail("no input");
    const int id = UiSystem::get().automationFingerId;
    if (c.framesWaited == 0) {
        // Points into the last pass's list and is used only within this call; later calls work
        // from the point kept in c.state.
        const GUI::Drawn* hit = nullptr;
        int found = 0;
        for (const GUI::Drawn& d : GUI::lastPass())
            if (d.button && d.enabled && d.text == c.args[0]) {
                hit = &d;
                ++found;
            }
        if (!hit) return StepResult::fail("no clickable immediate-mode button " + c.args[0]);
        if (found > 1)
            return StepResult::fail(std::to_string(found) + " immediate-mode buttons read " +
                                    c.args[0]);
        // The centre of the rectangle, held as x, y, width, height: (100, 200, 80, 40) gives (140,
        // 220).
        const glm::vec2 at{hit->screenRect.x + hit->screenRect.z / 2.f,
                           hit->screenRect.y + hit->screenRect.w / 2.f};
        c.state = at;
        in->pushFinger(id, FingerAction::Down, at.x, at.y);
        return StepResult::wait();
    }
    if (c.framesWaited == 1) {
        // Released where it was pressed, even if the button has moved or is no longer drawn.
        const glm::vec2 at = std::any_cast<glm::vec2>(c.state);
        in->pushFinger(id, FingerAction::Up, at.x, at.y);
    }
    return c.framesWaited < 4 ? StepResult::wait() : StepResult::done();
}

// A finger held at a point for some seconds (at least one frame).
StepResult touchCommand(ScriptContext& c) {
    InputModule* in = input();
    if (!in) return StepResult::fail("no input");
    glm::vec2 p = toScreen(num(c.args[0]), num(c.args[1]));
    // Seconds become frames at 60 a second: 0.5 gives 30. No time, or 0, gives 1, which keeps the
    // release out of the call that presses.
    int hold = c.args.size() > 2 ? std::max(1, int(std::lround(num(c.args[2]) * 60))) : 1;
    int id = UiSystem::get().automationFingerId;
    if (c.framesWaited == 0) in->pushFinger(id, FingerAction::Down, p.x, p.y);
    if (c.framesWaited == hold) in->pushFinger(id, FingerAction::Up, p.x, p.y);
    // The release comes in call hold and the end two calls later: a hold of 1 presses in call 0,
    // releases in call 1, waits in call 2 and ends in call 3.
    return c.framesWaited <= hold + 1 ? StepResult::wait() : StepResult::done();
}

// A finger moved in a straight line over some seconds.
StepResult dragCommand(ScriptContext& c) {
    InputModule* in = input();
    if (!in) return StepResult::fail("no input");
    glm::vec2 a = toScreen(num(c.args[0]), num(c.args[1]));
    glm::vec2 b = toScreen(num(c.args[2]), num(c.args[3]));
    // At least one step, so even a drag of 0 seconds makes one move, straight to the end point,
    // before the release.
    int steps = std::max(1, int(std::lround(num(c.args[4]) * 60)));
    int id = UiSystem::get().automationFingerId;
    int f = c.framesWaited;
    if (f == 0) {
        in->pushFinger(id, FingerAction::Down, a.x, a.y);
    } else if (f <= steps) {
        // Worked out from the start point each time, so rounding does not add up. With 30 steps,
        // call 15 is halfway and call 30 is at the end point.
        glm::vec2 p = a + (b - a) * (float(f) / float(steps));
        in->pushFinger(id, FingerAction::Move, p.x, p.y);
    } else if (f == steps + 1) {
        // The release has a call of its own after the last move, so the finger is at the end point
        // before it lifts.
        in->pushFinger(id, FingerAction::Up, b.x, b.y);
    }
    return f <= steps + 2 ? StepResult::wait() : StepResult::done();
}

StepResult keyCommand(ScriptContext& c) {
    InputModule* in = input();
    if (!in) return StepResult::fail("no input");
    // Down in call 0, up in call 1, finished in call 2.
    if (c.framesWaited == 0) in->pushKey(c.args[0], true);
    if (c.framesWaited == 1) in->pushKey(c.args[0], false);
    return c.framesWaited < 2 ? StepResult::wait() : StepResult::done();
}

StepResult expectTextCommand(ScriptContext& c) {
    std::string want = unescape(c.args[0]);
    UiSystem& ui = UiSystem::get();
    // The list of texts below is built only for the failure message.
    if (ui.isTextVisible(want)) return StepResult::done();
    std::string seen;
    for (const auto& t : ui.visibleTexts()) {
        // The length is tested before a text is added, so the list may run past 300 characters by
        // the last one.
        if (seen.size() > 300) break;
        std::string one = t.text;
        for (char& ch : one)
            if (ch == '\n') ch = '|';
        seen += (seen.empty() ? "" : ", ") + ("\"" + one + "\"");
    }
    return StepResult::fail("visible texts: " + (seen.empty() ? std::string("none") : seen));
}

// An active label named NAME (PARENT/NAME as for expect.visible) reads exactly TEXT.
StepResult expectLabelCommand(ScriptContext& c) {
    const std::string want = unescape(c.args[1]);
    std::string seen;
    // Several objects may fit the path; one whose label reads the text is enough. Objects without
    // a UIText are passed over, and the texts of the others are gathered for the message.
    for (auto& o : World::current().objects()) {
        if (!o->activeInHierarchy() || o->destroyPending() || !matchesPath(o.get(), c.args[0]))
            continue;
        if (const UIText* t = o->GetComponent<UIText>()) {
            if (t->text == want) return StepResult::done();
            seen += (seen.empty() ? "\"" : ", \"") + t->text + "\"";
        }
    }
    // Tells a label that was not found from one that was found with another text.
    return StepResult::fail(seen.empty() ? "no shown label " + c.args[0]
                                         : c.args[0] + " reads " + seen);
}

StepResult screenshotCommand(ScriptContext& c) {
    if (Application::isHeadless()) return StepResult::fail("screenshot needs the window");
    if (c.framesWaited == 0) {
        // The count is taken before the request, so a later difference shows that a screenshot has
        // been completed since.
        c.state = ScreenshotRequest::completed();
        ScreenshotRequest::ask(c.args[0]);
        return StepResult::wait();
    }
    // Waits without a limit of its own until the count moves.
    if (ScreenshotRequest::completed() == std::any_cast<int>(c.state)) return StepResult::wait();
    // An empty result means success; otherwise it is the reason for the failure.
    const std::string& why = ScreenshotRequest::lastResult();
    return why.empty() ? StepResult::done() : StepResult::fail(why);
}

}  // namespace

// Each entry gives the name, the fewest and most arguments, a flag, an argument check, the
// function and the help text; touch, for example, takes 2 or 3 arguments. Empty braces stand where
// a command has no check of its own.
void registerUiScriptCommands() {
    ScriptRegistry::add({"tap",
                         1,
                         1,
                         true,
                         {},
                         tapCommand,
                         "tap TARGET: press and release the one visible button named TARGET "
                         "(object name or action text)"});
    ScriptRegistry::add({"touch", 2, 3, false, numbers, touchCommand,
                         "touch X Y [SECONDS]: a finger at a point of the 1920x1080 canvas "
                         "(y from the top)"});
    ScriptRegistry::add({"drag", 5, 5, false, numbers, dragCommand,
                         "drag X1 Y1 X2 Y2 SECONDS: a finger moved across the canvas"});
    ScriptRegistry::add({"key",
                         1,
                         1,
                         false,
                         {},
                         keyCommand,
                         "key NAME: press and release a key (Escape is the back key)"});
    ScriptRegistry::add(
        {"expect.text",
         1,
         1,
         true,
         {},
         expectTextCommand,
         "expect.text TEXT: some visible text reads exactly TEXT (\\n = line break)"});
    ScriptRegistry::add({"expect.label",
                         2,
                         2,
                         true,
                         {},
                         expectLabelCommand,
                         "expect.label NAME TEXT: a shown label named NAME (PARENT/NAME) reads "
                         "exactly TEXT"});
    ScriptRegistry::add({"gui.tap",
                         1,
                         1,
                         true,
                         {},
                         guiTapCommand,
                         "gui.tap TEXT: press and release the one clickable immediate-mode "
                         "button that reads TEXT"});
    ScriptRegistry::add({"expect.gui",
                         1,
                         1,
                         true,
                         {},
                         [](ScriptContext& c) {
                             std::string seen;
                             for (const GUI::Drawn& d : GUI::lastPass()) {
                                 // Matches whatever the pass drew with this text, while gui.tap
                                 // accepts only enabled buttons.
                                 if (d.text == c.args[0]) return StepResult::done();
                                 seen += (seen.empty() ? "\"" : ", \"") + d.text + "\"";
                             }
                             return StepResult::fail("immediate-mode texts: " +
                                                     (seen.empty() ? "none" : seen));
                         },
                         "expect.gui TEXT: the last immediate-mode pass drew TEXT"});
    ScriptRegistry::add({"expect.visible",
                         1,
                         1,
                         false,
                         {},
                         [](ScriptContext& c) {
                             return isShown(c.args[0])
                                        ? StepResult::done()
                                        : StepResult::fail(c.args[0] + " is not shown");
                         },
                         "expect.visible NAME: an active object is named NAME (PARENT/NAME: under "
                         "a parent so named)"});
    ScriptRegistry::add(
        {"expect.hidden",
         1,
         1,
         false,
         {},
         [](ScriptContext& c) {
             // The exact opposite of expect.visible, so it also passes when no object of that name
             // exists at all.
             return !isShown(c.args[0]) ? StepResult::done()
                                        : StepResult::fail(c.args[0] + " is shown");
         },
         "expect.hidden NAME: no active object is named NAME (PARENT/NAME as for expect.visible)"});
    ScriptRegistry::add({"expect.timescale", 1, 1, false, numbers,
                         [](ScriptContext& c) {
                             const float want = float(num(c.args[0]));
                             const float now = Time::timeScale();
                             // Compared with a small tolerance, because the typed number and the
                             // scale in use may differ by float rounding.
                             return std::fabs(now - want) < 1e-4f
                                        ? StepResult::done()
                                        : StepResult::fail("time scale is " + std::to_string(now));
                         },
                         "expect.timescale VALUE: the game's time scale (0 paused, 1 running)"});
    ScriptRegistry::add(
        {"expect.screen", 1, 1, false,
         [](const std::vector<std::string>& a) -> std::string {
             if (std::string why = numbers(a); !why.empty()) return why;
             double v = num(a[0]);
             // Takes whole numbers from 0 to 999, so the later cast to int loses nothing; -1 and
             // 2.5 are refused.
             return v >= 0 && v < 1000 && v == std::floor(v) ? "" : "needs a screen number";
         },
         [](ScriptContext& c) {
             auto* h = FindObjectOfType<UIScreensHandler>();
             if (!h) return StepResult::fail("no menu screens in this scene");
             const int want = int(num(c.args[0]));
             return h->screenId == want
                        ? StepResult::done()
                        : StepResult::fail("screen is " + std::to_string(h->screenId));
         },
         "expect.screen N: the menu shows its numbered screen N (0 main menu, 1 missions, 2 "
         "levels, 3 settings, 4 exit, 5 loading, ...)"});
    ScriptRegistry::add(
        {"expect.screen.shown", 1, 1, false,
         [](const std::vector<std::string>& a) -> std::string {
             if (std::string why = numbers(a); !why.empty()) return why;
             double v = num(a[0]);
             return v >= 0 && v < 1000 && v == std::floor(v) ? "" : "needs a screen number";
         },
         [](ScriptContext& c) {
             // Screens shown before this mark were seen by an earlier check.
             static size_t mark = 0;
             const std::vector<int>& shown = UIScreensHandler::shownScreens();
             // A list shorter than the mark has been started afresh, so all of it is new.
             if (mark > shown.size()) mark = 0;
             const int want = int(num(c.args[0]));
             std::string seen;
             bool found = false;
             // With screens 5, 0, 2 and a mark of 1, only 0 and 2 are looked at: asking for 2
             // succeeds, asking for 5 fails. The loop does not stop at a hit.
             for (size_t i = mark; i < shown.size(); ++i) {
                 found = found || shown[i] == want;
                 if (seen.size() < 100)
                     seen += (seen.empty() ? "" : ", ") + std::to_string(shown[i]);
             }
             // Moves on after a failure too, so each check sees only the screens shown since the
             // one before it.
             mark = shown.size();
             return found ? StepResult::done()
                          : StepResult::fail("screens shown: " + (seen.empty() ? "none" : seen));
         },
         "expect.screen.shown N: the menu showed screen N since the last expect.screen.shown "
         "(for screens that pass within a frame, like loading)"});
    ScriptRegistry::add({"screenshot",
                         1,
                         1,
                         true,
                         {},
                         screenshotCommand,
                         "screenshot FILE: (window) write a PNG of the next frame"});
}

}  // namespace dm
