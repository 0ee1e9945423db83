#include "ads/IntegrationManager.h"

namespace dm {

void IntegrationManager::Awake() {
    if (instance_ && instance_.get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
}

void IntegrationManager::GameEvent(EventName /*e*/) {
    // No ad network is linked into this build: nothing is shown at game events.
}

bool IntegrationManager::HasRewardedVideo() const {
    // Without a network no video is ever ready.
    return false;
}

void IntegrationManager::ShowRewardedVideo(std::function<void()> /*onEarned*/) {
    // No video can be shown, so the reward is never earned and the action never runs.
}

}  // namespace dm
