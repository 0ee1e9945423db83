/*
 * Matches the stick's visibility to the running clock on each update.
 */
#include "hud/TimeScaleDisabler.h"

namespace dm {

void TimeScaleDisabler::Update() {
    if (eng::GameObject* stick = JoyStick.get()) stick->SetActive(eng::Time::timeScale() != 0.f);
}

}  // namespace dm
