#pragma once
// Automation scripts: one command per line, '#' starts a comment, run in order while the
// game runs. Subsystems register their own commands; the runner checks every line before
// the script starts and reports each failed expectation with its line number.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The running state of one command line.
struct ScriptContext {
    int line = 0;                   // 1-based line number
    std::string text;               // the line as written (comment removed)
    std::vector<std::string> args;  // words after the command name
    int framesWaited = 0;           // frames this command has waited so far
    std::any state;                 // the command's own state between frames
};

enum class StepStatus { Done, Wait, Fail, Quit };

struct StepResult {
    StepStatus status = StepStatus::Done;
    std::string message;  // what was seen, for a failure
    static StepResult done() { return {StepStatus::Done, {}}; }
    static StepResult wait() { return {StepStatus::Wait, {}}; }
    static StepResult fail(std::string m) { return {StepStatus::Fail, std::move(m)}; }
    static StepResult quit() { return {StepStatus::Quit, {}}; }
};

struct ScriptCommand {
    std::string name;
    int minArgs = 0;
    int maxArgs = 0;          // -1 = any number
    bool restOfLine = false;  // the last argument takes the rest of the line as written
    // Checks the arguments before the script runs; returns "" when they are sound.
    std::function<std::string(const std::vector<std::string>&)> validate;
    // Runs the command; called again every frame while it returns Wait.
    std::function<StepResult(ScriptContext&)> run;
    std::string help;  // one line for --help
};

class ScriptRegistry {
  public:
    // Adds (or replaces) a command.
    static void add(ScriptCommand cmd);
    // The command of that name, or nullptr.
    static const ScriptCommand* find(const std::string& name);
    // Every command, sorted by name.
    static std::vector<const ScriptCommand*> all();
};

class ScriptRunner {
  public:
    // Reads and checks a script file (a regular file only: a folder or a pipe is refused);
    // false with one message per bad line.
    bool load(const std::string& path, std::vector<std::string>* errors);
    // Checks a script given as text (name is used in messages).
    bool loadText(const std::string& text, const std::string& name,
                  std::vector<std::string>* errors);
    // Runs commands until one waits; call once before each frame.
    void tick();
    // True when every line has run (or quit was reached).
    bool finished() const { return finished_; }
    // True when the script asked the game to quit.
    bool quitRequested() const { return quit_; }
    // Messages of the failed lines, in order.
    const std::vector<std::string>& failures() const { return failures_; }

    // Splits a line into words (quotes are not special; blanks separate).
    static std::vector<std::string> split(const std::string& line);

  private:
    struct Line {
        const ScriptCommand* cmd;
        ScriptContext ctx;
    };
    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    bool finished_ = false;
    bool quit_ = false;
    std::vector<std::string> failures_;
};

// Argument checks shared by commands.
namespace script_args {
// "" when s is a finite number (integer or real), else a message.
std::string number(const std::string& s);
// "" when s is a whole number from 0 to max, else a message.
std::string count(const std::string& s, long long max);
// "" when s is a number of seconds from 0 to max, else a message.
std::string seconds(const std::string& s, double max);
}  // namespace script_args

}  // namespace eng
