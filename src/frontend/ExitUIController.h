#pragma once
// The exit screen: asks before quitting and offers links out of the game (more games from
// the maker, rating this game, three featured games). A hidden button counts presses.
#include <string>

#include "platform/scene/Behaviour.h"

namespace dm {

class ExitUIController : public eng::Behaviour {
  public:
    int count = 0;  // presses of the hidden button since the menu loaded

    // The click, then "Cancel", "MoreGames", "RateUs", "Game1".."Game3".
    void ExitClicked(const std::string& action);
    void YesPressed();
    void NoPressed();
    // Every 20th press adds 5000 coins.
    void CoderButtonPress();
};

}  // namespace dm
