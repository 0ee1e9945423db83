#include "battle/EnvironmentHandler.h"

namespace dm {

void EnvironmentHandler::Start() {
    // to do
}

void EnvironmentHandler::OnDisable() {
    // to do
}

}  // namespace dm
