#include "player/playMissileSound.h"

// playMissileSound keeps everything in its header.
