#pragma once
// The small in-battle panel in front of the overlay store: yes shows the overlay, back puts
// the battle back as it was.
#include "platform/scene/World.h"

namespace dm {

class store;

class StorePanel : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> storepanel;  // the panel itself
    eng::Ref<eng::GameObject> card;      // its question and buttons (away while the overlay shows)
    eng::Ref<eng::GameObject> joystic;   // first joystick layout
    eng::Ref<eng::GameObject> joystic2;  // second joystick layout
    eng::Ref<store> storee;              // the overlay store
    bool joystic1 = true;                // the first layout is the current one

    // What the weapon menu does when it sends the player to the store: the game waits, the
    // active joystick goes away (remembered) and the panel shows.
    void showPanel();
    // Shows the overlay.
    void yesTostore();
    // Time runs again, the current joystick layout is back and the panel goes.
    void backfromPanel();
};

}  // namespace dm
