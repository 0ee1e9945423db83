#pragma once
// The first scene's picture: the game's name, a progress bar, its percentage and what is being
// got ready. While it shows, the work the menu would otherwise do as it opens is done ahead,
// one piece a frame, so that the menu opens at once when the ad manager moves on to it; the bar
// is that work plus the start-up wait.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

namespace dm {

class SplashScreen : public eng::Behaviour {
  public:
    // One piece of the work: `run` is called once a frame until it says it is done; `part`
    // (optional) tells how far it has come, 0..1, while it is not.
    struct Task {
        std::string status;
        std::function<bool()> run;
        std::function<float()> part;
    };
    // Seconds from the first frame until the menu is due.
    static constexpr float kWaitSeconds = 5.f;

    eng::Ref<eng::UIImage> filler;
    eng::Ref<eng::UIText> percentage, status;
    std::vector<Task> tasks;

    void Start() override;
    void Update() override;
    // Fraction of the work done, 0..1.
    float workDone() const;
    // What the bar shows, 0..1: the work done and the time waited, in equal shares.
    float progress() const;
    bool finished() const { return next_ >= tasks.size(); }

    // The menu's warm-up work: the level file read and checked, the world's shaders built,
    // the menu's sounds made.
    static std::vector<Task> menuWork();
    // Builds the splash from ui/splash.json; nullptr when the layout is refused.
    static SplashScreen* build();

  private:
    void show();
    size_t next_ = 0;
    bool shownOnce_ = false;
    float started_ = 0.f;
};

}  // namespace dm
