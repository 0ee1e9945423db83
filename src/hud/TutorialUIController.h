#pragma once
// The first-battle tutorial: seven step panels that each stop time until pressed.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class TutorialUIController : public eng::Behaviour {
    ENG_METHODS(TutorialUIController, eng::Behaviour) {
        t.add("ActiveAfterDelay", &TutorialUIController::ActiveAfterDelay);
    }

    std::vector<eng::Ref<eng::GameObject>> steps;  // step n at index n - 1
    int id = 0;                                    // step panel to show next (0-based)

    // Stops time and shows the stored step.
    void ShowTutorial();
    // A step panel's button ("Step1" .. "Step7").
    void ClickAt(const std::string& action);
    // Stops time and shows step id.
    void ActiveAfterDelay();
};

}  // namespace dm
