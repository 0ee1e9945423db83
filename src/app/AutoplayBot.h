#pragma once
// The autoplay bot: plays a battle through the controls a person has — the HUD's actions and
// buttons, the firing positions and the aiming components' angles — never by changing enemy
// state. It reads where the enemies are, as a player sees them, and with a seed its run
// repeats exactly.
#include "platform/scene/World.h"

namespace dm {

class UIController;

class AutoplayBot : public eng::Behaviour {
  public:
    // Quit the game once a battle has ended and the menu is back.
    bool quitAfterBattle = true;
    // The campaign bot finds the way through the menus; this bot only fights the battles and
    // buys on the weapon screen when asked.
    bool menusByCampaign = false;

    // Installs the bot on an object that survives scene loads (once per world).
    static AutoplayBot* install(bool quitAfterBattle);
    // The installed bot, or nullptr.
    static AutoplayBot* find();

    void Update() override;

    // On the weapon screen: buys the damage levels the balance covers, then plays
    // (AutoplayWeapons.cpp). False when the screen is not up or offers no Play.
    bool playWeaponScreen();

  private:
    void playBattle();
    // Grenades, air strikes, armour and the silencer, each when the field calls for it.
    void useSupport(class GameSceneController* gsc, UIController* ui, float now);
    // The continue offer after a lost battle: watch its video when one is ready, then go on.
    void answerContinueOffer();
    void tapNamed(const std::string& name);
    int continuesTaken_ = 0;  // in this battle
    bool sawBattle_ = false;
    bool inBattle_ = false;      // the battle scene was there on the last frame
    bool playedBattle_ = false;  // the battle controller was there (the level was not refused)
    int menuFrames_ = 0;
    float menuSince_ = -1.f;  // unscaled time the menu came back, -1 in a battle
    float nextDecision_ = 0.f;
    float startDelay_ = -1.f;
    float lastRocket_ = -100.f, lastMedi_ = -100.f, lastMove_ = -100.f, lastTap_ = -100.f;
    float lastStrike_ = -100.f, lastGrenade_ = -100.f, lastArmour_ = -100.f, lastSilencer_ = -100.f;
    float healthAt_[6] = {};  // the bases' health at each of the last six seconds
    float lastSample_ = -100.f;
    bool cooling_ = false;
    eng::Ref<eng::GameObject> target_;
    eng::Ref<UIController> hud_;  // found once per battle, not every frame
};

}  // namespace dm
