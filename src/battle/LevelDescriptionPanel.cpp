#include "battle/LevelDescriptionPanel.h"

namespace dm {

void LevelDescriptionPanel::setDescription(const std::string& /*text*/) {
    // to do
}

void LevelDescriptionPanel::setObjectivetext(int /*target*/) {
    // to do
}

}  // namespace dm
