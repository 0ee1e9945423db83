#pragma once
// An invisible element that catches every touch on its rect, so nothing under it reacts
// (the panel behind a modal store, for example).
#include "platform/scene/Behaviour.h"

namespace eng {

class UIInputBlocker : public Behaviour {};

}  // namespace eng
