#pragma once
// The armour tiers' buttons as both store panels show them: each bought tier's button carries
// the "bought" sprite, the worn one the "on" sprite.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class StoreManager;

struct ArmourButtons {
    std::vector<eng::Ref<eng::UIImage>>& buttons;  // one per armour tier
    const std::vector<std::string>& sprites;       // [0] bought, [1] on

    // Gives tier's button the sprite `which` (0 bought, 1 on); nothing for a tier without one.
    void look(int tier, int which) const;

    enum class Pressed { Nothing, Equipped, Bought, NoCash };
    // A press on tier's button: a tier already worn or out of range does nothing; a bought one
    // is put on free of charge; otherwise it is bought and put on, or the balance is short.
    Pressed press(StoreManager* s, int tier) const;
};

}  // namespace dm
