#pragma once
// The ad manager: interstitials at game events and rewarded videos. Reached through its
// static Instance, which is null when the manager does not exist.
#include <functional>

#include "ads/EventName.h"
#include "platform/scene/World.h"

namespace dm {

class IntegrationManager : public eng::Behaviour {
  public:
    // The live manager, or nullptr.
    static IntegrationManager* Instance() { return instance_.get(); }

    // Registers the first instance (surviving loads); a later one destroys its object.
    void Awake() override;
    // Reports a game event; may show an interstitial.
    void GameEvent(EventName e);
    // True when a rewarded video is ready.
    virtual bool HasRewardedVideo() const;
    // Shows a rewarded video and runs onEarned once it has been earned (the rewarded-video
    // call-back); a skipped or failed video never runs it.
    virtual void ShowRewardedVideo(std::function<void()> onEarned);

  protected:
    static inline eng::Ref<IntegrationManager> instance_;  // the registered manager
};

}  // namespace dm
