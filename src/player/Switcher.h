#pragma once
// Keyboard weapon cycler; the switch time comes from the current weapon.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class Switcher : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> weapons;  // the weapons
    int weapIndex = 0;                               // current weapon
    std::string guiStyle;                            // skin style of the labels

    // Shows the current weapon only.
    void Start() override;
    // Keys 1 and 2.
    void Update() override;
    // Draws the weapon label and help lines.
    void OnGUI() override;
    // Takes out the weapon and takes in the previous one.
    eng::Sequence PreviousWeapon();
    // Takes out the weapon and takes in the next one.
    eng::Sequence NextWeapon();

  private:
    // Takes out the weapon and, after the switch time, takes in the one step places on.
    eng::Sequence cycle(int step);
};

}  // namespace dm
