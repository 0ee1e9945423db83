/*
 * Checks a whole script first, then runs it over many frames against a process-wide table of
 * commands. loadText() looks up the first word of each line in that table, so commands must be
 * registered before a script is loaded. Each accepted line keeps a pointer to its command and its
 * own context, which carries a waiting command from one tick() to the next. One bad line at load
 * time discards the script, while a failure during the run is recorded and the next line follows.
 */
#include "platform/automation/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace eng {
namespace {
std::map<std::string, ScriptCommand>& registry() {
    static std::map<std::string, ScriptCommand> r;
    return r;
}
}  // namespace

void ScriptRegistry::add(ScriptCommand cmd) {
    std::string n = cmd.name;
    // Replacing a name assigns into the existing map entry, so pointers from find() stay valid and
    // lines already loaded run the new command.
    registry()[n] = std::move(cmd);
}

const ScriptCommand* ScriptRegistry::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<const ScriptCommand*> ScriptRegistry::all() {
    std::vector<const ScriptCommand*> out;
    for (auto& [k, v] : registry()) out.push_back(&v);
    return out;
}

std::vector<std::string> ScriptRunner::split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool ScriptRunner::load(const std::string& path, std::vector<std::string>* errors) {
    // Checked before opening: opening a pipe would wait for a writer.
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        if (errors) errors->push_back(path + ": not a regular file");
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (errors) errors->push_back(path + ": cannot read the script");
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return loadText(ss.str(), path, errors);
}

bool ScriptRunner::loadText(const std::string& text, const std::string& name,
                            std::vector<std::string>* errors) {
    name_ = name;
    lines_.clear();
    next_ = 0;
    finished_ = quit_ = false;
    failures_.clear();
    bool ok = true;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto bad = [&](const std::string& msg) {
        ok = false;
        if (errors) errors->push_back(name + ":" + std::to_string(number) + ": " + msg);
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Editors that save UTF-8 with a byte-order mark put it before the first command.
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // number() reads its word as a C string, which ends at a NUL, so "5", a NUL and "x" would
        // pass there as 5.
        if (raw.find('\0') != std::string::npos) {
            bad("a NUL byte in the line");
            continue;
        }
        std::string line = raw;
        // The cut is made at the first '#' wherever it stands, even inside a word or a
        // rest-of-line argument: "say a#b" becomes "say a".
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = split(line);
        if (words.empty()) continue;
        const ScriptCommand* cmd = ScriptRegistry::find(words[0]);
        if (!cmd) {
            bad("unknown command \"" + words[0] + "\"");
            continue;
        }
        std::vector<std::string> args(words.begin() + 1, words.end());
        if (cmd->restOfLine && int(args.size()) > cmd->maxArgs && cmd->maxArgs > 0) {
            // Join the tail back into one argument as it was written.
            size_t pos = 0;
            // Skips the command name and the first maxArgs - 1 arguments. With maxArgs 2, "say a b
            // c" leaves pos after "a", so the arguments become "a" and "b  c" with both blanks
            // kept. Searching from pos keeps repeated words from matching an earlier copy.
            for (int i = 0; i < cmd->maxArgs; ++i) {
                pos = line.find(words[size_t(i)], pos) + words[size_t(i)].size();
            }
            size_t start = line.find_first_not_of(" \t", pos);
            size_t end = line.find_last_not_of(" \t");
            std::string rest = line.substr(start, end - start + 1);
            args.resize(size_t(cmd->maxArgs - 1));
            args.push_back(rest);
        }
        int n = int(args.size());
        if (n < cmd->minArgs || (cmd->maxArgs >= 0 && n > cmd->maxArgs)) {
            bad("\"" + words[0] + "\" takes " +
                (cmd->minArgs == cmd->maxArgs
                     ? std::to_string(cmd->minArgs)
                     : std::to_string(cmd->minArgs) + " to " +
                           (cmd->maxArgs < 0 ? std::string("any") : std::to_string(cmd->maxArgs))) +
                " argument(s), got " + std::to_string(n));
            continue;
        }
        // Runs after the count check, so a validator can index the first minArgs arguments without
        // testing the size.
        if (cmd->validate) {
            std::string why = cmd->validate(args);
            if (!why.empty()) {
                bad(why);
                continue;
            }
        }
        Line l{cmd, {}};
        l.ctx.line = number;
        l.ctx.text = line.substr(0, line.find_last_not_of(" \t") + 1);
        l.ctx.args = std::move(args);
        lines_.push_back(std::move(l));
    }
    // Nothing of a faulty script runs, but the loop above still went through every line, so one
    // load reports all the bad ones.
    if (!ok) lines_.clear();
    // A script with only blanks and comments is finished at once; after a failed load the flag
    // stays false until tick() finds no lines.
    finished_ = lines_.empty() && ok ? true : finished_;
    return ok;
}

void ScriptRunner::tick() {
    while (!finished_) {
        if (next_ >= lines_.size()) {
            finished_ = true;
            return;
        }
        Line& l = lines_[next_];
        // A waiting command is called again from the start with the same context, so progress
        // between frames has to live in ctx.state or framesWaited, which is 0 on the first call.
        StepResult r = l.cmd->run(l.ctx);
        switch (r.status) {
            case StepStatus::Wait:
                ++l.ctx.framesWaited;
                return;
            case StepStatus::Done:
                // The loop goes on without returning, so commands that do not wait all run within
                // the same frame.
                ++next_;
                break;
            case StepStatus::Fail:
                failures_.push_back(name_ + ":" + std::to_string(l.ctx.line) + ": " + l.ctx.text +
                                    ": " + r.message);
                ++next_;
                break;
            case StepStatus::Quit:
                quit_ = true;
                finished_ = true;
                return;
        }
    }
}

namespace script_args {
std::string number(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "12abc". An overflow such as "1e999" gives
    // infinity and falls to the next check.
    if (s.empty() || !end || *end != 0 || std::isnan(v)) return "\"" + s + "\" is not a number";
    if (!std::isfinite(v)) return "\"" + s + "\" is not a finite number";
    return "";
}
std::string count(const std::string& s, long long max) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        return "\"" + s + "\" is not a whole number";
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v > max)
        return "\"" + s + "\" is out of range (0 to " + std::to_string(max) + ")";
    return "";
}
std::string seconds(const std::string& s, double max) {
    if (std::string why = number(s); !why.empty()) return why;
    const double v = std::strtod(s.c_str(), nullptr);
    if (v < 0 || v > max) {
        char buf[64];
        // %g writes a limit of 60 as "60", where std::to_string would give "60.000000".
        std::snprintf(buf, sizeof buf, "%g", max);
        return "\"" + s + "\" is out of range (0 to " + buf + " seconds)";
    }
    return "";
}
}  // namespace script_args

}  // namespace eng
