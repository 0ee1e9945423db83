#include "scenes/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "battle/LevelFile.h"
#include "core/Names.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/RenderModule.h"
#include "platform/os/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"

namespace dm {

void SplashScreen::Start() {
    started_ = eng::Time::unscaledTime();
    show();
}

void SplashScreen::Update() {
    // The picture comes first; then one piece of work a frame keeps it moving while the work
    // is done.
    if (shownOnce_ && !finished() && (!tasks[next_].run || tasks[next_].run())) ++next_;
    shownOnce_ = true;
    show();
}

float SplashScreen::workDone() const {
    if (tasks.empty()) return 1.f;
    float done = float(next_);
    if (!finished() && tasks[next_].part) done += std::clamp(tasks[next_].part(), 0.f, 1.f);
    return done / float(tasks.size());
}

float SplashScreen::progress() const {
    const float waited =
        std::clamp((eng::Time::unscaledTime() - started_) / kWaitSeconds, 0.f, 1.f);
    return 0.5f * workDone() + 0.5f * waited;
}

void SplashScreen::show() {
    const float p = progress();
    if (filler) filler->setFillAmount(p);
    if (percentage) percentage->text = std::to_string(int(std::floor(p * 100.f))) + " %";
    if (status) status->text = finished() ? "Ready" : tasks[next_].status;
}

std::vector<SplashScreen::Task> SplashScreen::menuWork() {
    std::vector<Task> out;
    // The menu's mission and level screens list what the level file holds.
    out.push_back({"Reading the battlefields",
                   [] {
                       std::vector<std::string> faults;
                       LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
                       return true;
                   },
                   {}});
    // The world's shaders: the splash draws none, so they are built now rather than on the
    // menu's first frame.
    out.push_back({"Preparing the shaders",
                   [] {
                       if (eng::RenderModule* r = eng::RenderModule::get())
                           r->renderer3D().prepare();
                       return true;
                   },
                   {}});
    // The menu's music and clicks, made by the sound worker when one runs (a window); a run
    // without one only ever measures its clips.
    auto menuClips = [] {
        return std::vector<eng::ClipPtr>{eng::ClipLibrary::get(clips::menu_music),
                                         eng::ClipLibrary::get(clips::button_click)};
    };
    auto readyShare = [menuClips] {
        const auto c = menuClips();
        const auto n = std::count_if(c.begin(), c.end(), [](auto& k) { return k->ready(); });
        return float(n) / float(c.size());
    };
    out.push_back({"Tuning the music",
                   [readyShare] { return !eng::ClipLibrary::preparing() || readyShare() >= 1.f; },
                   readyShare});
    return out;
}

SplashScreen* SplashScreen::build() {
    eng::UiLayout l = eng::UiLayout::load("ui/splash.json");
    if (!l.root()) {
        for (const auto& e : l.errors()) eng::Log::error("splash layout refused: " + e.toString());
        return nullptr;
    }
    auto* s = l.root()->AddComponent<SplashScreen>();
    l.bind("SplashProgress/SplashBar/SplashFiller", s->filler);
    l.bind("SplashProgress/SplashPercentage", s->percentage);
    l.bind("SplashProgress/SplashStatus", s->status);
    l.finish();
    for (const auto& e : l.errors()) eng::Log::error("splash layout: " + e.toString());
    s->tasks = menuWork();
    return s;
}

}  // namespace dm
