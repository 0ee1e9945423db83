#include "battle/CharacterPos.h"

// CharacterPos keeps everything in its header.
