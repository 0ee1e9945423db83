/*
 * Builds one run of the game, drives it frame by frame and reports on it. The constructor sets
 * process-wide state (registries, quit and headless flags, random seeds) before it makes the
 * world. start() then loads the script, installs the bots and brings in the first scene, so it has
 * to succeed before step() is called. Each step() gives the script its turn and then runs one
 * frame, until a finished script, a quit request or the time limit sets over_. exitCode() and
 * summaryLine() read what the run has gathered so far.
 */
#include "app/GameSession.h"

#include "ads/AdsFile.h"
#include "ads/IntegrationManager.h"

#include <cmath>
#include <cstdio>

#include "app/AdCommands.h"
#include "app/AutoplayBot.h"
#include "app/BattleCommands.h"
#include "app/CampaignBot.h"
#include "app/CoreCommands.h"
#include "app/UiCommands.h"
#include "content/GameClips.h"
#include "content/GameIcons.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/automation/Summary.h"
#include "platform/core/EngineModules.h"
#include "platform/core/Random.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/os/Application.h"
#include "platform/os/Clock.h"
#include "platform/os/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"

namespace dm {
using namespace eng;

namespace {
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point processStart() {
    return g_processStart;
}

void registerEverythingOnce() {
    static bool done = false;
    if (done) return;
    // Set before the registrations and never cleared, so a second session in the same process adds
    // nothing twice.
    done = true;
    registerGameClips();
    registerGameIcons();
    registerCoreScriptCommands();
    registerBattleScriptCommands();
    registerUiScriptCommands();
    registerAdScriptCommands();
    CampaignBot::registerSummary();
    IntegrationManager::registerSummary();
    ScriptRegistry::add({"autoplay", 1, 1, false,
                         [](const std::vector<std::string>& a) -> std::string {
                             return a[0] == "on" || a[0] == "off" ? "" : "autoplay takes on or off";
                         },
                         [](ScriptContext& c) {
                             AutoplayBot* b = AutoplayBot::find();
                             // A bot is installed only when none is found, so a repeated "on" just
                             // enables the present one. "off" without a bot changes nothing and
                             // still succeeds.
                             if (c.args[0] == "on" && !b) b = AutoplayBot::install(false);
                             if (b) b->setEnabled(c.args[0] == "on");
                             return StepResult::done();
                         },
                         "autoplay on|off: let the bot play (or stop it)"});
}

GameSession::GameSession(SessionOptions opts) : opts_(std::move(opts)) {
    run_.state().levelFile = opts_.levelFile;
    registerEverythingOnce();
    Application::resetQuit();
    Application::setHeadless(opts_.headless);
    // Both generators get the seed, the second one cut to unsigned: where that has 32 bits,
    // 4294967297 reaches ClipLibrary as 1. Without a seed neither is touched here.
    if (opts_.seed) {
        Random::seed(*opts_.seed);
        ClipLibrary::setSeed(unsigned(*opts_.seed));
    }
    world_ = std::make_unique<World>();
    installStandardModules(*world_);
    registerScenes(world_->scenes());
    connectUiToRenderer();
    // The summary's wall_ms counts from here, so registration and module set-up are not part of
    // it.
    wallStart_ = std::chrono::steady_clock::now();
}

GameSession::~GameSession() {
    world_.reset();  // before the run state goes: the objects' last call-backs may read it
}

bool GameSession::start(std::vector<std::string>* errors) {
    // A script's taps do not expect adverts over the screens it drives.
    IntegrationManager::startsNetworks = opts_.scriptPath.empty() && opts_.scriptText.empty();
    if (!opts_.scriptPath.empty() || !opts_.scriptText.empty()) {
        script_ = std::make_unique<ScriptRunner>();
        // Script text wins when a path is given as well. A script that does not load ends start()
        // before any bot is installed or scene loaded.
        bool ok = opts_.scriptText.empty() ? script_->load(opts_.scriptPath, errors)
                                           : script_->loadText(opts_.scriptText, "script", errors);
        if (!ok) return false;
    }
    // Started outside a battle (or asked for a number of battles) the bot plays the campaign
    // through the menus; started in a battle it plays that one.
    const bool campaign = opts_.autoplay && (opts_.scene != scenes::Drenmoor || opts_.battles);
    if (opts_.autoplay) {
        // The argument is true only for a bot that plays the one battle with no time limit: scene
        // Drenmoor, no battle count and no quitAfter. With quitAfter set, or in a campaign, it is
        // false.
        AutoplayBot* bot = AutoplayBot::install(!campaign && !opts_.quitAfter.has_value());
        bot->menusByCampaign = campaign;
    }
    if (campaign) CampaignBot::install(opts_.battles);
    GameController* gc = GameController::Instance();
    if (opts_.mission) gc->SelectedMission = *opts_.mission;
    if (opts_.level) gc->SelectedLevel = *opts_.level;
    if (opts_.scene.empty()) {
        world_->loadSceneNow(scenes::Splash);
    } else {
        // Looked up first, so an unknown name gives a message and never reaches loadSceneNow.
        if (!world_->sceneByName(opts_.scene)) {
            if (errors) errors->push_back("no scene named \"" + opts_.scene + "\"");
            return false;
        }
        // A start at the splash scene skips these calls; a direct start in a named scene makes
        // them before the load, so the scene finds the objects in place.
        createPersistentObjects();
        // The first scene's ad manager too; a script asks for it itself ("ads on").
        if (!script_) installAdManager();
        world_->loadSceneNow(opts_.scene);
    }
    return true;
}

bool GameSession::step(float dt) {
    if (over_) return false;
    if (script_) {
        script_->tick();
        // A finished script ends the run at once: no frame follows and frames_ stays as it is.
        if (script_->finished()) {
            over_ = true;
            return false;
        }
    }
    world_->frame(dt);
    Clock::tick(dt);
    ++frames_;
    if (opts_.headless) frameShown();
    if (Application::isQuitting()) over_ = true;
    // The small slack absorbs rounding in the summed frame times: with a limit of 1 second,
    // 0.9999999995 already counts as reached. The frame that ends the run has been run and
    // counted, although step() returns false for it.
    if (opts_.quitAfter && world_->time().unscaledTime + 1e-9 >= *opts_.quitAfter) over_ = true;
    return !over_;
}

int GameSession::run() {
    while (step()) {
    }
    return exitCode();
}

int GameSession::exitCode() const {
    // A failed script line outranks whatever exit code the application holds.
    if (script_ && !script_->failures().empty()) return 1;
    return Application::exitCode();
}

void GameSession::frameShown() {
    if (startupMs_ >= 0.0) return;
    startupMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart)
            .count();
    Log::info("first frame (" + world_->activeSceneName() + ") after " +
              std::to_string(int(std::lround(startupMs_))) + " ms");
}

std::string GameSession::summaryLine() const {
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - wallStart_)
                    .count();
    nlohmann::json j;
    j["scene"] = world_->activeSceneName();
    j["frames"] = frames_;
    j["game_time"] = std::round(world_->time().unscaledTime * 1000.0) / 1000.0;
    j["wall_ms"] = wall;
    // Left out while no frame has been shown, since startupMs_ is still -1.
    if (startupMs_ >= 0.0) j["start_ms"] = std::round(startupMs_ * 10.0) / 10.0;
    if (!frameTimes_.empty()) {
        // Rounds to two decimals. The nearest rank picks a measured time: of 10 times, p95 takes
        // rank ceil(9.5) = 10, the longest, the same as max.
        auto ms = [&](double p) { return std::round(frameTimes_.percentile(p) * 100.0) / 100.0; };
        j["frame_ms"] = {{"p50", ms(50)}, {"p95", ms(95)}, {"p99", ms(99)}, {"max", ms(100)}};
    }
    return RunSummary::build(j).dump();
}

}  // namespace dm
