/*
 * Writes the briefing's texts into whichever of the panel's labels are set; the static functions
 * build the wording, so it can be had without a panel.
 */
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

void LevelDescriptionPanel::setTargets(const std::array<int, 3>& byKind) {
    if (TargetsText) TargetsText->text = targetsFor(byKind);
}

std::string LevelDescriptionPanel::targetsFor(const std::array<int, 3>& byKind) {
    struct Kind {
        const char* one;
        const char* many;
    };
    // The order must match byKind: index 0 soldiers, 1 tanks, 2 helicopters.
    static const Kind kKinds[3] = {
        {"soldier", "soldiers"}, {"tank", "tanks"}, {"helicopter", "helicopters"}};
    std::string out;
    for (size_t i = 0; i < byKind.size(); ++i) {
        if (byKind[i] <= 0) continue;
        // An empty out marks the first kind shown, so {0, 1, 2} gives "Targets: 1 tank, 2
        // helicopters". With no count above 0 the line stays empty.
        out += out.empty() ? "Targets: " : ", ";
        out += std::to_string(byKind[i]) + " " + (byKind[i] == 1 ? kKinds[i].one : kKinds[i].many);
    }
    return out;
}

}  // namespace dm
