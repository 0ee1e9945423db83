#pragma once
// One run of the game: the world, its services, the first scene, the frame loop, the
// automation script and the closing summary. The app and the flow tests both use it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "core/RunState.h"
#include "platform/automation/Script.h"
#include "platform/scene/World.h"

namespace dm {

struct SessionOptions {
    bool headless = true;
    std::string scene;           // start here instead of the first scene
    std::optional<int> mission;  // written into the game state before the first scene
    std::optional<int> level;
    std::optional<uint64_t> seed;     // random seed (repeatable runs)
    std::optional<double> quitAfter;  // game seconds (unscaled) after which the run ends
    std::string scriptPath;           // automation script
    std::string scriptText;           // or the script itself (tests)
    bool autoplay = false;            // the bot plays the battles
    std::optional<int> battles;       // with autoplay: the campaign ends after this many
    std::string levelFile;            // level file in place of the game's own (for this run)
};

class GameSession {
  public:
    explicit GameSession(SessionOptions opts);
    ~GameSession();

    // Checks the script and loads the first scene; false (with messages) on a bad script.
    bool start(std::vector<std::string>* errors);
    // One pass of the loop: the script's turn, then one frame. False once the run is over.
    bool step(float dt = 1.f / 60.f);
    // Runs until the run is over; returns the exit code (1 when a script line failed).
    int run();
    // The summary JSON line of the run so far.
    std::string summaryLine() const;
    // Notes that a frame is on screen (the window loop calls it after each swap; headless
    // frames count as shown when they end). The first one sets the start-up time.
    void frameShown();
    // Notes how long a shown frame took, from the previous one (the window loop); the summary
    // then reports the frame time percentiles.
    void noteFrameTime(double ms) { frameTimes_.add(ms); }
    // Milliseconds from the start of the process to the first frame shown; -1 before it.
    double startupMs() const { return startupMs_; }

    eng::World& world() { return *world_; }
    uint64_t frames() const { return frames_; }
    const eng::ScriptRunner* script() const { return script_.get(); }
    // Exit code of the run (script failures give 1).
    int exitCode() const;

    // What the run owns beyond the world (blank at the start of every session).
    RunState& runState() { return run_.state(); }

  private:
    SessionOptions opts_;
    RunScope run_;  // made before the world and gone after it
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::ScriptRunner> script_;
    uint64_t frames_ = 0;
    bool over_ = false;
    std::chrono::steady_clock::time_point wallStart_;
    double startupMs_ = -1.0;
    FrameTimes frameTimes_;
};

// When the process started (taken while the program is loaded, before main).
std::chrono::steady_clock::time_point processStart();

// Registers the clips, icons and script commands once per program (each session's world
// gets its own scenes and templates).
void registerEverythingOnce();

}  // namespace dm
