/*
 * Steps the selected weapon back on key 1 and forward on key 2, and leaves showing, switching and
 * labels to the weapon_cycling helpers, which work on weapons and weapIndex.
 */
#include "player/WeaponSwitchercs.h"

#include "platform/input/Input.h"
#include "player/WeaponCycling.h"

namespace dm {

void WeaponSwitchercs::Start() {
    weapon_cycling::showOnly(weapons, weapIndex);
}

void WeaponSwitchercs::Update() {
    if (eng::Input::GetKeyDown("1")) StartSequence(PreviousWeapon());
    if (eng::Input::GetKeyDown("2")) StartSequence(NextWeapon());
}

void WeaponSwitchercs::OnGUI() {
    weapon_cycling::drawLabels(weapons, weapIndex, guiStyle);
}

eng::Sequence WeaponSwitchercs::PreviousWeapon() {
    return cycle(-1);
}

eng::Sequence WeaponSwitchercs::NextWeapon() {
    return cycle(+1);
}

eng::Sequence WeaponSwitchercs::cycle(int step) {
    // The lambda holds a copy, so a later change of switchTime affects only later switches.
    const float t = switchTime;  // its own switch time, whatever the weapon
    return weapon_cycling::cycle(weapons, weapIndex, step, [t](eng::GameObject*) { return t; });
}

}  // namespace dm
