#pragma once
// The one way the reward screens ask for a rewarded video. The reward itself is paid only in
// the call-back that the ad manager runs once the video has been earned; the screens decide
// what to show for the other outcomes.
#include <functional>

namespace dm {

// How a request for a rewarded video went.
enum class VideoAsk {
    NoManager,  // no ad manager exists
    NotReady,   // the manager has no video ready
    Shown,      // the video is on its way; onEarned runs if the player earns it
};

// Asks the ad manager for a rewarded video with onEarned as its rewarded-video call-back.
VideoAsk askRewardedVideo(std::function<void()> onEarned);

}  // namespace dm
