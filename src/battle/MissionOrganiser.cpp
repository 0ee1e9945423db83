#include "battle/MissionOrganiser.h"

// MissionOrganiser keeps everything in its header.
