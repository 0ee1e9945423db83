#pragma once
// Marker component of a missile sound.
#include "platform/scene/World.h"

namespace dm {

class playMissileSound : public eng::Behaviour {};

}  // namespace dm
