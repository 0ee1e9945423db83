#pragma once
// The briefing panel: the level's description and objective.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

#include <string>

namespace dm {

class LevelDescriptionPanel : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> descriptionText;  // the level's description
    eng::Ref<eng::UIText> ObjectiveText;    // the objective line

    // Shows the level's description.
    void setDescription(const std::string& text);
    // Shows the objective for target enemies to destroy.
    void setObjectivetext(int target);
    // The objective line for a number of enemies to destroy.
    static std::string objectiveFor(int target);
};

}  // namespace dm
