#pragma once
// On the object tagged "WeaponManager": the messages "showCrossHairFunc" and
// "HideCrossHairFunc" show and hide the mounted weapons' cross-hairs.
#include "platform/scene/World.h"

namespace dm {

class AllGameControllers;

class CrossHairSwitch : public eng::Behaviour {
    ENG_METHODS(CrossHairSwitch, eng::Behaviour) {
        t.add("showCrossHairFunc", &CrossHairSwitch::showCrossHairFunc);
        t.add("HideCrossHairFunc", &CrossHairSwitch::HideCrossHairFunc);
    }

    eng::Ref<AllGameControllers> controllers;  // the controller set whose cross-hairs switch

    // Shows the cross-hairs.
    void showCrossHairFunc();
    // Hides the cross-hairs.
    void HideCrossHairFunc();
};

}  // namespace dm
