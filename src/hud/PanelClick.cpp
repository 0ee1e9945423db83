/*
 * Deactivates its own object when the click handler is called.
 */
#include "hud/PanelClick.h"

namespace dm {

void PanelClick::GetClick() {
    gameObject()->SetActive(false);
}

}  // namespace dm
