#include "player/SwitchtoMachine.h"

namespace dm {

void SwitchtoMachine::switch_toTank() {
    // to do
}

}  // namespace dm
