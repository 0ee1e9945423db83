/*
 * Turns a reward screen's request into one of three outcomes, checking readiness first because
 * ShowRewardedVideo drops the action otherwise.
 */
#include "ads/RewardedVideo.h"

#include "ads/IntegrationManager.h"

namespace dm {

VideoAsk askRewardedVideo(std::function<void()> onEarned) {
    IntegrationManager* ads = IntegrationManager::Instance();
    if (!ads) return VideoAsk::NoManager;
    if (!ads->HasRewardedVideo()) return VideoAsk::NotReady;
    ads->ShowRewardedVideo(std::move(onEarned));
    return VideoAsk::Shown;
}

}  // namespace dm
