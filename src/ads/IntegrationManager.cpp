#include "ads/IntegrationManager.h"

namespace dm {

void IntegrationManager::Awake() {
    // to do
}

void IntegrationManager::GameEvent(EventName /*e*/) {
    // to do
}

bool IntegrationManager::HasRewardedVideo() const {
    return {};  // to do
}

void IntegrationManager::ShowRewardedVideo(std::function<void()> /*onEarned*/) {
    // to do
}

}  // namespace dm
