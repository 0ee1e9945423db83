/*
 * Steps through a weapon list with key 1 for the previous and key 2 for the next, running each
 * change as a sequence. Showing, cycling and labelling all work on the same weapons and weapIndex.
 */
#include "player/Switcher.h"

#include "platform/input/Input.h"
#include "player/WeaponControllercs.h"
#include "player/WeaponCycling.h"

namespace dm {

void Switcher::Start() {
    weapon_cycling::showOnly(weapons, weapIndex);
}

void Switcher::Update() {
    if (eng::Input::GetKeyDown("1")) StartSequence(PreviousWeapon());
    if (eng::Input::GetKeyDown("2")) StartSequence(NextWeapon());
}

void Switcher::OnGUI() {
    weapon_cycling::drawLabels(weapons, weapIndex, guiStyle);
}

eng::Sequence Switcher::PreviousWeapon() {
    return cycle(-1);
}

eng::Sequence Switcher::NextWeapon() {
    return cycle(+1);
}

eng::Sequence Switcher::cycle(int step) {
    // The weapon being put away says how long that takes.
    return weapon_cycling::cycle(weapons, weapIndex, step, [](eng::GameObject* w) {
        // A missing weapon, or one without this component, takes 1 second to put away.
        auto* c = w ? w->GetComponent<WeaponControllercs>() : nullptr;
        return c ? c->switchTime : 1.f;
    });
}

}  // namespace dm
