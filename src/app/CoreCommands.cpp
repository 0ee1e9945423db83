/*
 * Registers the script commands that drive and check a run: waiting, loading scenes, setting
 * stored values and the clock, and testing what happened. Each command hands ScriptRegistry its
 * argument counts, an optional check of its arguments, a run step and a help text. A run step
 * answers wait, done, fail or quit; a waiting step is called again and tells its calls apart by
 * framesWaited and by what it left in the context's state. The argument checks come first, because
 * several run steps convert or dereference arguments without testing them again. The clip mark is
 * the one piece of state shared between commands' runs, as it outlives a single command.
 */
#include "app/CoreCommands.h"

#include <any>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/automation/Script.h"
#include "platform/net/WebRequest.h"
#include "platform/os/Clock.h"
#include "platform/os/DateTime.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace dm {
using namespace eng;

namespace {

// Frames of 1/60 s that make up a number of seconds.
int framesFor(double seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 and 0.01 s gives 1, while 0.008 s (0.48 of a
    // frame) gives 0, which makes a wait end on its first call. The day limit keeps the result at
    // 5,184,000 at most, well inside an int.
    return int(std::lround(seconds * 60.0));
}

// The longest a script may let the game run in one command: a day of game time.
constexpr double kMaxWaitSeconds = 86400.0;
constexpr long long kMaxFrames = 86400LL * 60;
// Frames a scene command waits for its scene when other loads keep landing first.
constexpr int kSceneWaitFrames = 600;

// An index into the audio system's list of played clips, kept across commands so that each
// expect.clip starts where the one before it stopped.
size_t g_clipMark = 0;  // clips before this index were seen by an earlier expect.clip

// Returns "" when the value fits the type, else the message to show. The arguments are key, type
// and value, and the same three type names select the setter in prefs.set, so a new type has to be
// added in both places.
std::string checkPrefsSet(const std::vector<std::string>& a) {
    const std::string& type = a[1];
    if (type == "int") {
        char* end = nullptr;
        long v = std::strtol(a[2].c_str(), &end, 10);
        // Trailing text leaves end before the terminator, so "12x" is refused. The range test
        // matters because the run step casts the long to int: with a 64-bit long, 2147483648 is
        // refused here instead of being changed by the cast.
        if (*end || v < INT32_MIN || v > INT32_MAX) return "\"" + a[2] + "\" is not an int";
    } else if (type == "float") {
        return script_args::number(a[2]);
    } else if (type != "string") {
        return "type must be int, float or string, not \"" + type + "\"";
    }
    return "";
}

// The expectation an "until" line repeats: its command and arguments, read like a line of its
// own (a command taking the rest of the line gets it as written). "" or what is wrong.
std::string innerExpectation(const std::string& text, const ScriptCommand** cmd,
                             std::vector<std::string>* args) {
    // The words only locate the command and count its arguments; the original text is kept because
    // a rest-of-line argument must be cut from it with its inner spacing intact.
    std::vector<std::string> words = ScriptRunner::split(text);
    if (words.empty()) return "until needs an expectation after the seconds";
    *cmd = ScriptRegistry::find(words[0]);
    if (!*cmd) return "unknown command \"" + words[0] + "\"";
    // Limiting the repeat to expectations keeps actions such as prefs.set from running once per
    // frame, and keeps until from nesting inside itself.
    if (words[0].rfind("expect.", 0) != 0)
        return "until repeats an expectation (expect.*), not \"" + words[0] + "\"";
    args->assign(words.begin() + 1, words.end());
    const int most = (*cmd)->maxArgs;
    // Applies only when the split gave too many words. For "expect.prefs Name John  Smith" the
    // maximum is 2 but three arguments came out, so the last one is rebuilt from the text as "John
    // Smith", with both spaces.
    if ((*cmd)->restOfLine && most > 0 && int(args->size()) > most) {
        size_t pos = 0;
        // Steps over the command and all arguments but the last: index 0 is the command, so with a
        // maximum of 2 it passes the command and the key. Searching onward from pos keeps a key
        // such as "prefs" from matching inside the command's own name.
        for (int i = 0; i < most; ++i)
            pos = text.find(words[size_t(i)], pos) + words[size_t(i)].size();
        const size_t start = text.find_first_not_of(" \t", pos);
        const size_t end = text.find_last_not_of(" \t");
        // Keeps the arguments before the last and replaces the surplus words with the single
        // trimmed remainder, so the count test below sees exactly the maximum.
        args->resize(size_t(most - 1));
        args->push_back(text.substr(start, end - start + 1));
    }
    // A negative maximum means there is no upper limit, so only the minimum is tested then.
    const int n = int(args->size());
    if (n < (*cmd)->minArgs || (most >= 0 && n > most))
        return "\"" + words[0] + "\" takes " + std::to_string((*cmd)->minArgs) + " to " +
               std::to_string(most) + " argument(s), got " + std::to_string(n);
    return (*cmd)->validate ? (*cmd)->validate(*args) : "";
}

// A number stored under a key (an int, a float or a string that reads as one).
std::optional<double> storedNumber(const std::string& key) {
    // Gives no value both for a missing key and for text that is not a number; a caller that must
    // tell these apart has to look at the store again.
    auto v = Prefs::store().get(key);
    if (!v) return std::nullopt;
    const std::string text = v->text();
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The empty test is needed because strtod on "" also stops at the terminator and would pass as
    // 0. Text left over, as in "12 coins", is refused too.
    if (text.empty() || *end) return std::nullopt;
    return d;
}

}  // namespace

// The fields of each entry are the name, fewest and most arguments, whether the last argument
// takes the rest of the line, the argument check, the run step and the help text. An empty check
// accepts any arguments within the counts.
void registerCoreScriptCommands() {
    ScriptRegistry::add({"wait", 1, 1, false,
                         [](const auto& a) { return script_args::seconds(a[0], kMaxWaitSeconds); },
                         [](ScriptContext& c) {
                             // For 0.5 s the step waits while framesWaited is 0 to 29 and is done
                             // at 30.
                             return c.framesWaited < framesFor(std::atof(c.args[0].c_str()))
                                        ? StepResult::wait()
                                        : StepResult::done();
                         },
                         "wait SECONDS: let the game run (frames of 1/60 s; up to a day)"});
    // What arrives is handled on the next frame, which may start more transfers: the wait
    // ends after a few frames in a row with nothing running.
    struct DownloadWait {
        // Real time from a steady clock, so clock.set and clock.advance do not shift the limit.
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        int idleFrames = 0;
    };
    ScriptRegistry::add(
        {"wait.downloads", 0, 1, false,
         [](const auto& a) { return a.empty() ? std::string() : script_args::seconds(a[0], 600); },
         [](ScriptContext& c) {
             // The state is created on the first call only and then used by reference; a copy
             // would lose the idle count between frames.
             if (!c.state.has_value()) c.state = DownloadWait{};
             auto& w = std::any_cast<DownloadWait&>(c.state);
             double limit = c.args.empty() ? 30.0 : std::atof(c.args[0].c_str());
             double waited =
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - w.start).count();
             // A single busy frame starts the count over: running transfers of 0, 0, 1, 0, 0, 0
             // count as 1, 2, 0, 1, 2, 3, and the last one ends the wait. This is tested before
             // the limit, so a third idle frame that comes late still succeeds.
             w.idleFrames = eng::WebRequest::running() == 0 ? w.idleFrames + 1 : 0;
             if (w.idleFrames >= 3) return StepResult::done();
             if (waited >= limit)
                 return StepResult::fail("web transfers still running after " +
                                         std::to_string(int(limit)) + " s");
             // Transfers need real time rather than frames, so a short sleep keeps quick frames
             // from spinning while they run.
             std::this_thread::sleep_for(std::chrono::milliseconds(2));
             return StepResult::wait();
         },
         "wait.downloads [SECONDS]: let the game run until no web transfer is running (real "
         "time, 30 s by default)"});
    ScriptRegistry::add({"frames", 1, 1, false,
                         [](const auto& a) { return script_args::count(a[0], kMaxFrames); },
                         [](ScriptContext& c) {
                             return c.framesWaited < std::strtoll(c.args[0].c_str(), nullptr, 10)
                                        ? StepResult::wait()
                                        : StepResult::done();
                         },
                         "frames N: let the game run N frames (up to a day of them)"});
    ScriptRegistry::add({"scene",
                         1,
                         1,
                         false,
                         {},
                         [](ScriptContext& c) {
                             World& w = World::current();
                             // The first call only asks for the load; an unknown name fails here,
                             // before any waiting.
                             if (c.framesWaited == 0) {
                                 if (!w.loadScene(c.args[0]))
                                     return StepResult::fail("no scene named " + c.args[0]);
                                 // The load count at the time of asking is the baseline: as long
                                 // as it is unchanged, no load has landed. It must be stored as an
                                 // int, since the later any_cast names exactly that type.
                                 c.state = w.sceneLoadCount();
                                 return StepResult::wait();
                             }
                             if (w.sceneLoadCount() == std::any_cast<int>(c.state))
                                 return StepResult::wait();
                             if (w.activeSceneName() == c.args[0]) return StepResult::done();
                             // Another load (one already under way) landed instead: ask again.
                             if (c.framesWaited >= kSceneWaitFrames)
                                 return StepResult::fail("scene is " + w.activeSceneName() +
                                                         ", other loads kept landing first");
                             w.loadScene(c.args[0]);
                             // The baseline moves with each new request. Asked at count 4, a
                             // foreign scene landing makes it 5, so the scene is requested again
                             // and the next landing, at 6, is the one examined.
                             c.state = w.sceneLoadCount();
                             return StepResult::wait();
                         },
                         "scene NAME: load a scene and wait until it is there"});
    ScriptRegistry::add({"expect.scene",
                         1,
                         1,
                         false,
                         {},
                         [](ScriptContext& c) {
                             const std::string& now = World::current().activeSceneName();
                             return now == c.args[0] ? StepResult::done()
                                                     : StepResult::fail("scene is " + now);
                         },
                         "expect.scene NAME: the active scene is NAME"});
    ScriptRegistry::add({"prefs.set", 3, 3, true, checkPrefsSet,
                         [](ScriptContext& c) {
                             const auto& a = c.args;
                             if (a[1] == "int")
                                 Prefs::SetInt(a[0], int(std::strtol(a[2].c_str(), nullptr, 10)));
                             else if (a[1] == "float")
                                 Prefs::SetFloat(a[0], std::strtof(a[2].c_str(), nullptr));
                             else
                                 Prefs::SetString(a[0], a[2]);
                             return StepResult::done();
                         },
                         "prefs.set KEY int|float|string VALUE: store a setting"});
    ScriptRegistry::add(
        {"expect.prefs",
         2,
         2,
         true,
         {},
         [](ScriptContext& c) {
             // Compares text, not numbers: a stored int 5 does not match "05". The last argument
             // takes the rest of the line, so a value may contain spaces.
             auto v = Prefs::store().get(c.args[0]);
             std::string seen = v ? v->text() : "absent";
             return seen == c.args[1] ? StepResult::done()
                                      : StepResult::fail("stored value is " + seen);
         },
         "expect.prefs KEY VALUE: the stored value reads VALUE (absent = missing)"});
    ScriptRegistry::add({"clock.set", 1, 1, false,
                         [](const auto& a) -> std::string {
                             return DateTime::TryParse(a[0])
                                        ? ""
                                        : "\"" + a[0] + "\" is not YYYY-MM-DDTHH:MM:SS";
                         },
                         [](ScriptContext& c) {
                             // Dereferences the parse result directly, relying on the argument
                             // check having parsed the same text.
                             Clock::set(*DateTime::TryParse(c.args[0]));
                             return StepResult::done();
                         },
                         "clock.set YYYY-MM-DDTHH:MM:SS: set the local date and time"});
    ScriptRegistry::add({"clock.advance", 1, 1, false,
                         [](const auto& a) { return script_args::number(a[0]); },
                         [](ScriptContext& c) {
                             // A clock that is not manual yet is first set to its own current
                             // time, so the advance counts from now.
                             if (!Clock::isManual()) Clock::set(Clock::Now());
                             Clock::advance(std::atof(c.args[0].c_str()));
                             return StepResult::done();
                         },
                         "clock.advance SECONDS: move the date and time forward"});
    ScriptRegistry::add({"expect.clip",
                         1,
                         1,
                         false,
                         {},
                         [](ScriptContext& c) {
                             const auto& played = AudioSystem::get().played();
                             // A played list shorter than the mark no longer matches it, so the
                             // search starts again from the beginning.
                             if (g_clipMark > played.size()) g_clipMark = 0;
                             bool seen = false;
                             std::string names;
                             for (size_t i = g_clipMark; i < played.size(); ++i) {
                                 if (played[i].clip == c.args[0]) seen = true;
                                 // Stops adding names once the message has reached 200 characters;
                                 // the search itself still covers the remaining clips.
                                 if (names.size() < 200)
                                     names += (names.empty() ? "" : ", ") + played[i].clip;
                             }
                             // The mark moves on failure as well. After clips A and B, expect.clip
                             // B passes and uses up both, so a following expect.clip A needs A to
                             // be played again.
                             g_clipMark = played.size();
                             return seen ? StepResult::done()
                                         : StepResult::fail("clips played: " +
                                                            (names.empty() ? "none" : names));
                         },
                         "expect.clip NAME: a clip NAME was played since the last expect.clip"});
    ScriptRegistry::add(
        {"expect.prefs.above", 2, 2, false,
         [](const std::vector<std::string>& a) { return script_args::number(a[1]); },
         [](ScriptContext& c) {
             const std::optional<double> v = storedNumber(c.args[0]);
             // The key is read a second time only to word the failure: absent, or present but not
             // a number.
             if (!v) {
                 auto raw = Prefs::store().get(c.args[0]);
                 return StepResult::fail(raw ? "stored value " + raw->text() + " is not a number"
                                             : std::string("the key is absent"));
             }
             // The comparison is strict, so a stored 5 is not above 5. Reading the key again for
             // the message is sound because v came from that same key.
             return *v > std::strtod(c.args[1].c_str(), nullptr)
                        ? StepResult::done()
                        : StepResult::fail("stored value is " +
                                           Prefs::store().get(c.args[0])->text());
         },
         "expect.prefs.above KEY NUMBER: the stored number is greater than NUMBER"});
    ScriptRegistry::add(
        {"until", 2, 2, true,
         [](const std::vector<std::string>& a) -> std::string {
             // The inner expectation is checked together with the seconds, so a mistake in it is
             // reported as a bad argument and not as a timeout.
             if (std::string why = script_args::seconds(a[0], kMaxWaitSeconds); !why.empty())
                 return why;
             const ScriptCommand* cmd = nullptr;
             std::vector<std::string> args;
             return innerExpectation(a[1], &cmd, &args);
         },
         [](ScriptContext& c) {
             const ScriptCommand* cmd = nullptr;
             std::vector<std::string> args;
             // The result is ignored because the argument check accepted the same text, which also
             // means cmd is set.
             innerExpectation(c.args[1], &cmd, &args);
             // Each check gets a fresh context, so an inner command finds no state from the frame
             // before. With expect.clip the mark still advances on every check, so a later failure
             // lists only the clips since the previous one.
             ScriptContext inner;
             inner.line = c.line;
             inner.text = c.args[1];
             inner.args = std::move(args);
             StepResult r = cmd->run(inner);
             // Only a failure is retried; any other answer from the inner command is passed on at
             // once.
             if (r.status != StepStatus::Fail) return r;
             // The expectation is tried before the time is looked at, so "until 0" still checks
             // once and "until 2" makes its last check when framesWaited reaches 120. The message
             // then carries the reason from that last check.
             if (c.framesWaited < framesFor(std::atof(c.args[0].c_str())))
                 return StepResult::wait();
             return StepResult::fail("still not so after " + c.args[0] + " s: " + r.message);
         },
         "until SECONDS EXPECTATION: wait until the expectation holds (checked every frame), "
         "failing after SECONDS"});
    ScriptRegistry::add({"quit",
                         0,
                         0,
                         false,
                         {},
                         [](ScriptContext&) { return StepResult::quit(); },
                         "quit: end the game now"});
}

}  // namespace dm
