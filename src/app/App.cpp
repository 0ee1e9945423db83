/*
 * Runs the program from its command line to its exit code. A first word naming a tool hands over
 * to that tool; otherwise the options are parsed and checked before the data directory, log and
 * preferences are opened. A GameSession then runs either headless or in a window, and its script
 * failures and summary are printed before it is destroyed. Refused options and a session that
 * cannot start give exit code 2. The order of the set-up matters, because the paths must be set
 * before anything is opened from them.
 */
#include "app/App.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LevelsTool.h"
#include "app/PrefsTool.h"
#include "app/StoreTool.h"
#include "app/WeaponsTool.h"
#include "app/WindowLoop.h"
#include "battle/LevelFile.h"
#include "core/GameConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/automation/Script.h"
#include "platform/os/Address.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace dm {
using namespace eng;

namespace {

// The session part goes to GameSession and the window part to runInWindow; the other fields are
// used by runApp itself.
struct AppOptions {
    SessionOptions session;
    bool help = false;
    bool summary = false;
    bool verbose = false;
    std::string dataDir;
    std::string configPath;
    WindowOptions window;
};

// The options are listed by hand and must be kept in step with parseOptions, while the script
// commands come from the registry, which has to be filled first.
void printHelp() {
    std::printf(
        "Drenmoor - hold your bases against waves of soldiers, tanks and helicopters.\n\n"
        "usage: drenmoor [options]\n"
        "       drenmoor prefs [--data-dir DIR] list | get KEY | set KEY int|float|string VALUE |"
        " delete KEY | reset\n"
        "       drenmoor levels check [FILE]\n"
        "       drenmoor weapons check [FILE]\n\n"
        "options:\n"
        "  --help                 this text\n"
        "  --headless             run without a window or sound device, frames of 1/60 s as fast\n"
        "                         as the machine allows\n"
        "  --data-dir DIR         keep settings and the log in DIR (default\n"
        "                         $XDG_DATA_HOME/drenmoor or ~/.local/share/drenmoor)\n"
        "  --config FILE          read the game's addresses from FILE instead of data/config.json\n"
        "  --scene NAME           start in that scene (the persistent objects are made first)\n"
        "  --mission M            selected mission before the first scene loads\n"
        "  --level L              selected level before the first scene loads\n"
        "  --seed N               random seed: the same seed repeats a headless run exactly\n"
        "  --quit-after SECONDS   end after this much game time (unscaled seconds)\n"
        "  --summary              print one JSON line at exit (scene, frames, game_time, wall_ms, "
        "...)\n"
        "  --script FILE          run an automation script (exit 1 when an expectation fails)\n"
        "  --screenshot FILE      (window) write a PNG of the frame at --after seconds and quit\n"
        "  --after SECONDS        game time of the screenshot (default 1)\n"
        "  --autoplay             the bot plays: the battle of --scene Drenmoor (quits after it\n"
        "                         unless --quit-after), else the campaign through the menus\n"
        "  --battles N            with --autoplay: end the campaign after N battles\n"
        "  --verbose              echo the log on stderr\n\n"
        "script commands:\n");
    for (const ScriptCommand* c : ScriptRegistry::all()) std::printf("  %s\n", c->help.c_str());
}

// A finite number of seconds, 0 or more ("inf" and "nan" are not).
bool parseSeconds(const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    // The end pointer must have reached the terminator, so "1.5s" is refused. An empty string
    // would pass that test as well, hence the separate one.
    return !s.empty() && *end == 0 && std::isfinite(*out) && *out >= 0;
}

// Digits only (no sign), within range of the type.
bool parseUnsigned(const std::string& s, unsigned long long* out) {
    // strtoull would accept leading spaces and a sign, turning "-1" into the largest value, so
    // anything but digits is refused beforehand.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno only on failure, so an old value must be cleared first.
    // 18446744073709551616, one above the 64-bit range, then gives ERANGE.
    errno = 0;
    *out = std::strtoull(s.c_str(), nullptr, 10);
    return errno != ERANGE;
}

// The selected mission and level must be in the level file; a file that does not read is
// left for the battle to refuse with its own report.
std::string checkSelection(const SessionOptions& s) {
    if (!s.mission && !s.level) return "";
    std::vector<std::string> faults;
    const LevelFile file = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    if (!faults.empty() || file.missions.empty()) return "";
    // A level given alone is checked against mission 1. If that mission had 4 levels, "--level 5"
    // would be refused with "mission 1 has levels 1 to 4".
    const int mission = s.mission.value_or(1);
    if (mission > int(file.missions.size()))
        return "--mission " + std::to_string(mission) + ": the game has missions 1 to " +
               std::to_string(file.missions.size());
    // Subtracting 1 cannot wrap, because parseOptions accepts missions from 1 only and the upper
    // end has just been checked.
    const size_t levels = file.missions[size_t(mission) - 1].levels.size();
    if (s.level && *s.level > int(levels))
        return "--level " + std::to_string(*s.level) + ": mission " + std::to_string(mission) +
               " has levels 1 to " + std::to_string(levels);
    return "";
}

// Reads the options; returns "" or a message naming the bad option.
std::string parseOptions(const std::vector<std::string>& a, AppOptions* o) {
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& k = a[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It returns false when the option is the last argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= a.size()) return false;
            *out = a[++i];
            return true;
        };
        std::string v;
        unsigned long long n = 0;
        double d = 0;
        if (k == "--help" || k == "-h") {
            o->help = true;
        } else if (k == "--headless") {
            o->session.headless = true;
        } else if (k == "--summary") {
            o->summary = true;
        } else if (k == "--autoplay") {
            o->session.autoplay = true;
        } else if (k == "--verbose") {
            o->verbose = true;
        } else if (k == "--data-dir") {
            if (!value(&o->dataDir) || o->dataDir.empty()) return "--data-dir needs a directory";
        } else if (k == "--config") {
            if (!value(&o->configPath) || o->configPath.empty()) return "--config needs a file";
        } else if (k == "--scene") {
            if (!value(&o->session.scene)) return "--scene needs a name";
        } else if (k == "--script") {
            if (!value(&o->session.scriptPath)) return "--script needs a file";
        } else if (k == "--mission" || k == "--level") {
            // The tests run from left to right, so n is compared only after it has been parsed.
            // The limit of 1000 also keeps the conversion to int in range.
            if (!value(&v) || !parseUnsigned(v, &n) || n < 1 || n > 1000)
                return k + " needs a number from 1";
            (k == "--mission" ? o->session.mission : o->session.level) = int(n);
        } else if (k == "--battles") {
            if (!value(&v) || !parseUnsigned(v, &n) || n > 1000000)
                return "--battles needs a whole number from 0 to 1000000";
            o->session.battles = int(n);
        } else if (k == "--seed") {
            if (!value(&v) || !parseUnsigned(v, &n))
                return "--seed needs a whole number from 0 to 18446744073709551615";
            o->session.seed = uint64_t(n);
        } else if (k == "--screenshot") {
            if (!value(&o->window.screenshotPath)) return "--screenshot needs a file";
        } else if (k == "--after") {
            if (!value(&v) || !parseSeconds(v, &d)) return "--after needs seconds (0 or more)";
            o->window.screenshotAfter = d;
        } else if (k == "--quit-after") {
            if (!value(&v) || !parseSeconds(v, &d)) return "--quit-after needs seconds (0 or more)";
            o->session.quitAfter = d;
        } else {
            return "unknown option " + k + " (see --help)";
        }
    }
    return "";
}

void onSignal(int) {
    // 130 is the shell convention for a program ended by SIGINT (128 + 2); SIGTERM passes the same
    // code.
    Application::Quit(130);
}

}  // namespace

int runApp(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The tools are recognised only as the first word. They get the remaining arguments and supply
    // the exit code themselves, without any of the game's set-up below.
    if (!args.empty() && args[0] == "prefs")
        return runPrefsTool(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "levels")
        return runLevelsTool(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "weapons")
        return runWeaponsTool(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "store")
        return runStoreTool(std::vector<std::string>(args.begin() + 1, args.end()));

    // Has to come before printHelp, which lists the registered script commands.
    registerEverythingOnce();
    AppOptions o;
    o.session.headless = false;
    std::string bad = parseOptions(args, &o);
    // Runs only when parsing succeeded, because it relies on the ranges enforced there.
    if (bad.empty()) bad = checkSelection(o.session);
    if (!bad.empty()) {
        std::fprintf(stderr, "drenmoor: %s\n", bad.c_str());
        return 2;
    }
    if (o.session.battles && !o.session.autoplay) {
        std::fprintf(stderr, "drenmoor: --battles is for the bot's campaign (add --autoplay)\n");
        return 2;
    }
    if (!o.window.screenshotPath.empty() && o.session.headless) {
        std::fprintf(stderr, "drenmoor: --screenshot needs the window (drop --headless)\n");
        return 2;
    }
    // Answered before the data directory is created or the log opened, so asking for help does not
    // need a writable directory.
    if (o.help) {
        printHelp();
        return 0;
    }
    Log::setVerbose(o.verbose);
    // Both paths must be set before their first use: the log, clip cache and preferences below are
    // all placed under dataDir().
    if (!o.dataDir.empty()) setDataDir(o.dataDir);
    if (!o.configPath.empty()) dm::GameConfig::setPath(o.configPath);
    std::string err;
    if (ensureDir(dataDir(), &err)) {
        Log::open(dataDir() + "/drenmoor.log");
        ClipLibrary::setCacheDir(dataDir() + "/cache/clips");
        PrefsOpenResult opened = openSqlitePrefsStore(dataDir() + "/prefs.db");
        Prefs::use(std::move(opened.store));
    } else {
        Log::warn("cannot use the data directory " + dataDir() + " (" + err +
                  "); settings will not be kept");
        // Without a usable directory the game still runs, with preferences held in memory and lost
        // at exit.
        Prefs::use(makeMemoryPrefsStore());
    }
    // From here on an interrupt asks the application to quit rather than ending the process at
    // once, so the closing steps below can still be reached.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int code = 0;
    {
        // The inner block destroys the session before Prefs::Save and Log::close, so whatever it
        // stores or logs while shutting down is still kept.
        GameSession session(o.session);
        std::vector<std::string> errors;
        if (!session.start(&errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        if (o.session.headless) {
            code = session.run();
        } else {
            // A player's window opens addresses for real; scripted runs only record them.
            Address::setLive(o.session.scriptPath.empty() && o.window.screenshotPath.empty());
            code = runInWindow(session, o.window);
            ClipLibrary::stopPreparing();
        }
        // There is no runner without a script. Failures go to stderr and the summary to stdout, so
        // a calling program can read the JSON line separately.
        if (const ScriptRunner* s = session.script())
            for (auto& f : s->failures()) std::fprintf(stderr, "%s\n", f.c_str());
        if (o.summary) std::printf("%s\n", session.summaryLine().c_str());
    }
    Prefs::Save();
    std::fflush(stdout);
    Log::close();
    return code;
}

}  // namespace dm
