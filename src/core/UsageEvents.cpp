/*
 * Records game events as usage statistics, each under its name together with its number.
 */
#include "core/UsageEvents.h"

#include "platform/stats/UsageStats.h"

namespace dm::usage {

const char* eventName(EventName e) {
    // The order must match the EventName values, because the number is the index: 0 gives
    // "OnLoading", 5 gives "OnGameFail".
    static const char* const names[] = {
        "OnLoading",  "OnHomeButton",   "OnNextButton", "OnReplayButton", "OnGamePause",
        "OnGameFail", "OnGameComplete", "OnMoreGames",  "OnExitScreen",   "OnSettingsScreen"};
    int i = int(e);
    return i >= 0 && i < int(sizeof names / sizeof *names) ? names[i] : "";
}

void gameEvent(EventName e) {
    eng::UsageStats::record(eventName(e), {{"id", int(e)}});
}

}  // namespace dm::usage
