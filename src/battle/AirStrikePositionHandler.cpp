#include "battle/AirStrikePositionHandler.h"

namespace dm {

std::vector<eng::Ref<eng::GameObject>> AirStrikePositionHandler::GetObjects() const {
    return {};  // to do
}

}  // namespace dm
