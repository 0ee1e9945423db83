#pragma once
// A panel that owns the screen while it is shown: the elements that come before it under the
// same parent (the ones it covers) are neither drawn nor touched, so nothing is seen through
// its backdrop. They keep their own state and show again when it closes.
#include "platform/scene/Behaviour.h"

namespace eng {

class UIModal : public Behaviour {};

}  // namespace eng
