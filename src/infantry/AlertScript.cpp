#include "infantry/AlertScript.h"

namespace dm {

void AlertScript::OnDestroy() {
    // to do
}

}  // namespace dm
