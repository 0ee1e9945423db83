#pragma once
// The briefing panel: the level's description and objective.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

#include <array>
#include <string>

namespace dm {

class LevelDescriptionPanel : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> descriptionText;  // the level's description
    eng::Ref<eng::UIText> ObjectiveText;    // the objective line
    eng::Ref<eng::UIText> TargetsText;      // the targets of each kind, beside the objective

    // Shows the level's description.
    void setDescription(const std::string& text);
    // Shows the objective for target enemies to destroy.
    void setObjectivetext(int target);
    // The objective line for a number of enemies to destroy.
    static std::string objectiveFor(int target);
    // Shows the level's targets by kind: soldiers, tanks (with the other vehicles), helicopters.
    void setTargets(const std::array<int, 3>& byKind);
    // The targets line: the kinds the level asks for, e.g. "Targets: 6 soldiers, 1 tank".
    static std::string targetsFor(const std::array<int, 3>& byKind);
};

}  // namespace dm
