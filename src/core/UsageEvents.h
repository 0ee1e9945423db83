#pragma once
// The game events as usage statistics: each one is recorded by name in stats.jsonl in the
// data folder, whether or not an ad manager exists to show anything for it.
#include "ads/EventName.h"

namespace dm::usage {

// The event's name ("OnGameFail"), "" for a number outside the list.
const char* eventName(EventName e);
// Records the event; a statistics file that cannot be written loses it, nothing else.
void gameEvent(EventName e);

}  // namespace dm::usage
