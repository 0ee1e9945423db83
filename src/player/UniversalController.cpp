#include "player/UniversalController.h"

// UniversalController keeps everything in its header.
