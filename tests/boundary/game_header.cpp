// Compiled with the engine's include root only: a game header must not be found.
#include "content/GameClips.h"

int gameBoundaryProbe() {
    return int(dm::gameClipNames().size());
}
