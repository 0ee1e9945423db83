#pragma once
// What a player can do in a battle, whoever presses: the HUD's buttons and the autoplay bot
// both go through this. Each command does what the matching HUD control does, with its
// stock checks, gauges and store offers. BattleControls::none() ignores everything.
#include "battle/FiringPosition.h"

namespace dm {

// The kits a battle can use.
enum class Kit { MediPack, AirStrike, Armour, Grenade };

// The triggers: the machine gun is held and released, a rocket is one press.
enum class Trigger { Press, Release, Rocket };

class BattleControls {
  public:
    virtual ~BattleControls() = default;

    // Controls that do nothing (a battle scene without a HUD).
    static BattleControls& none();

    // Closes the briefing and starts the level.
    virtual void start() = 0;
    // Ends the intro and opens the briefing.
    virtual void skipIntro() = 0;
    // Moves the player to a firing position.
    virtual void changePosition(FiringPosition p) = 0;
    // Uses a kit from the stock (or offers the store when there is none).
    virtual void useKit(Kit k) = 0;
    // Presses or releases a trigger.
    virtual void fire(Trigger t) = 0;
};

}  // namespace dm
