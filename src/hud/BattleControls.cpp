/*
 * One shared object with empty commands, so callers can use a BattleControls reference without
 * testing for a missing HUD.
 */
#include "hud/BattleControls.h"

namespace dm {

namespace {

class NoBattleControls final : public BattleControls {
  public:
    void start() override {}
    void skipIntro() override {}
    void changePosition(FiringPosition) override {}
    void useKit(Kit) override {}
    void fire(Trigger) override {}
};

}  // namespace

BattleControls& BattleControls::none() {
    static NoBattleControls controls;
    return controls;
}

}  // namespace dm
