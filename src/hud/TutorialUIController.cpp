#include "hud/TutorialUIController.h"

#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "player/JoystickEnabler.h"

namespace dm {
using eng::Time;

namespace {

void showStep(const std::vector<eng::Ref<eng::GameObject>>& steps, int index, bool on) {
    if (index >= 0 && size_t(index) < steps.size() && steps[size_t(index)])
        steps[size_t(index)]->SetActive(on);
}

// A card that stopped the clock after the level was won or lost would hold the closing
// sequence (and the way back to the menu) for good: once the level is decided no card opens.
bool levelDecided() {
    GameController* gc = GameController::InstanceIfExists();
    GameSceneController* gsc = gc ? gc->gameSceneController.get() : nullptr;
    return gsc && (gsc->isGameOver || gsc->isGameCompleted);
}

}  // namespace

void TutorialUIController::ShowTutorial() {
    if (levelDecided()) return;
    Time::setTimeScale(0.f);
    showStep(steps, Constants::GetCurrentTutorialStep() - 1, true);
}

void TutorialUIController::ClickAt(const std::string& action) {
    // Each step hides itself, lets the battle run and schedules the next one.
    struct Step {
        const char* action;
        int next;  // step number shown next, 0 for none
        float delay;
        bool completes;
    };
    static const Step table[] = {
        {"Step1", 2, 1.f, false}, {"Step2", 3, 1.f, false}, {"Step3", 4, 1.f, false},
        {"Step4", 5, 2.f, false}, {"Step5", 0, 0.f, true},  {"Step6", 7, 2.f, false},
        {"Step7", 0, 0.f, true},
    };
    for (int n = 0; n < int(std::size(table)); ++n) {
        const Step& s = table[n];
        if (action != s.action) continue;
        showStep(steps, n, false);
        Time::setTimeScale(1.f);
        if (s.next > 0) {
            id = s.next - 1;
            Invoke("ActiveAfterDelay", s.delay);
        }
        if (s.completes) Constants::setTutorialComplete();
        if (n == 6)
            if (auto* j = eng::FindObjectOfType<JoystickEnabler>()) j->enableJoystick();
        return;
    }
}

void TutorialUIController::ActiveAfterDelay() {
    if (levelDecided()) return;
    Time::setTimeScale(0.f);
    showStep(steps, id, true);
}

}  // namespace dm
