#include "player/SwitchtoTank.h"

namespace dm {

void SwitchtoTank::switch_toTank() {
    // to do
}

}  // namespace dm
