#include "battle/LevelDescriptionPanel.h"

#include "platform/ui/UIText.h"

namespace dm {

void LevelDescriptionPanel::setDescription(const std::string& text) {
    if (descriptionText) descriptionText->text = text;
}

void LevelDescriptionPanel::setObjectivetext(int target) {
    if (ObjectiveText) ObjectiveText->text = objectiveFor(target);
}

std::string LevelDescriptionPanel::objectiveFor(int target) {
    return "Destroy incoming waves of " + std::to_string(target) +
           " humvees , helicopters and dangerous enemies.";
}

}  // namespace dm
