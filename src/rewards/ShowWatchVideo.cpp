#include "rewards/ShowWatchVideo.h"

namespace dm {

void ShowWatchVideo::OnEnable() {
    // to do
}

void ShowWatchVideo::Update() {
    // to do
}

void ShowWatchVideo::AddPress() {
    // to do
}

void ShowWatchVideo::TapPress() {
    // to do
}

void ShowWatchVideo::ClosePress() {
    // to do
}

void ShowWatchVideo::GiveReward() {
    // to do
}

void ShowWatchVideo::WatchVideoDetails(bool /*isWatch*/, const std::string& /*msg*/) {
    // to do
}

}  // namespace dm
