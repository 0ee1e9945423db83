#include "infantry/EnemyPointingAI.h"

// EnemyPointingAI keeps everything in its header.
