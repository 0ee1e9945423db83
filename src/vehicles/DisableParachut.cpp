#include "vehicles/DisableParachut.h"

namespace dm {

void DisableParachut::disableParachutt() {
    // to do
}

}  // namespace dm
