#include "infantry/BaseEnemyController.h"

// BaseEnemyController keeps everything in its header.
