#include "battle/MissionHandler.h"

// MissionHandler keeps everything in its header.
