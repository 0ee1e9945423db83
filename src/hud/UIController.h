#pragma once
// The battle's heads-up display: every control and read-out of a running level. Turns button
// presses into actions on the controllers, inventory, air strike and battle controller, and
// shows what the battle controller pushes into it (through HudDisplay). A player's commands
// (BattleControls) run the same steps as its buttons.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "hud/BattleControls.h"
#include "hud/HudDisplay.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class AllGameControllers;
class GameStatus;
class GiftUIController;
class LevelDescriptionPanel;
class MouseLookingMachine;
class PlayerAnimationHandler;
class RunTimePopHandler;
class StoreManager;
class StoreUIController;
class WeaponController;

class UIController : public eng::Behaviour, public HudDisplay, public BattleControls {
    ENG_METHODS(UIController, eng::Behaviour) {
        t.add("HideGun", &UIController::HideGun);
        t.add("StartUptxt", &UIController::StartUptxt);
        t.add("GernadeFired", &UIController::GernadeFired);
    }

    eng::Ref<eng::UIImage> ref_machineGunHeater;  // heat gauge (fills with heat)
    float gunCharge = 1.f;  // what the gun may still fire before it overheats (1 cool, 0 hot)
    eng::Ref<eng::UIImage> ref_missileGunLoader;              // missile loader gauge
    eng::Ref<eng::UIText> gameTime;                           // level timer
    eng::Ref<eng::UIText> targetsKilled;                      // targets destroyed / total
    eng::Ref<eng::UISlider> targetsSlider;                    // targets progress 0..1
    eng::Ref<eng::UIText> coinsCount;                         // coins earned in this battle
    eng::Ref<eng::UIText> missilesCountText;                  // missiles in stock
    eng::Ref<eng::UIText> limitedMissilesCountText;           // stock plus free missiles
    eng::Ref<eng::UIText> airStrikeCountText;                 // air strikes in stock
    eng::Ref<eng::UIText> mediPackCount;                      // medi-packs in stock
    eng::Ref<eng::UIText> gernadesCount;                      // grenades left
    eng::Ref<eng::GameObject> loading;                        // loading overlay
    std::vector<eng::Ref<eng::GameObject>> allControllersUI;  // panel by controller id
    eng::Ref<eng::GameObject> introPanel;                     // shown while the intro plays
    eng::Ref<eng::GameObject> withoutIntro;                   // shown after the intro
    eng::Ref<LevelDescriptionPanel> descriptionPanel;         // the briefing
    eng::Ref<eng::GameObject> playerHealthSlider;             // base health bar (with a fill image)
    eng::Ref<eng::GameObject> playerArmourSlider;     // armour bar; its parent is the whole bar
    eng::Ref<eng::GameObject> playerArmourButton;     // puts the selected armour on
    eng::Ref<eng::UIText> missionNumeric;             // mission progress (object has a fill image)
    eng::Ref<eng::GameObject> levelCompleteUI;        // in-battle complete panel
    eng::Ref<eng::GameObject> levelFailedUI;          // in-battle failed panel
    eng::Ref<RunTimePopHandler> runtimePopUp;         // message pop-up
    eng::Ref<eng::GameObject> pauseUI;                // pause screen
    eng::Ref<GiftUIController> GiftUI;                // gift window
    eng::Ref<eng::GameObject> storePopUpUI;           // offer of the store when out of stock
    eng::Ref<StoreUIController> StoreToShow;          // in-battle store
    eng::Ref<eng::GameObject> storeCanvasBlocker;     // input blocker behind the store
    eng::Ref<PlayerAnimationHandler> playerAnimator;  // the character (also its grenade thrower)
    std::vector<eng::Ref<eng::GameObject>> guns;      // the two hand guns
    eng::Ref<eng::GameObject> Silencer;               // silencer indicator
    eng::Ref<eng::UISlider> SilencerSlider;           // silencer time left 1..0
    eng::Ref<eng::GameObject> Map;                    // full-screen map
    eng::Ref<eng::GameObject> TopUiBar;               // top bar
    eng::Ref<eng::GameObject> MapBackButton;          // map back button
    std::vector<eng::Ref<eng::GameObject>> ControllerButtons;  // hidden while the map is open
    eng::Ref<eng::AudioListener> MainCamera;                   // off while paused
    eng::Ref<eng::AudioListener> MainGameListner;   // off while paused or in the store pop-up
    eng::Ref<eng::GameObject> JoyStick;             // movement stick
    eng::Ref<eng::UIImage> CompassImage;            // compass needle
    eng::Ref<MouseLookingMachine> refMouseLooking;  // source of the compass rotation
    eng::Ref<eng::GameObject> FireBtn;              // machine-gun fire button
    eng::Ref<eng::GameObject> RocketBtn;            // rocket button
    eng::Ref<eng::GameObject> FadeIn;               // full-screen fade
    eng::Ref<GameStatus> GameStatusPanel;           // status messages
    eng::Ref<eng::GameObject> ContinuePanel;        // continue offer after a loss
    eng::Ref<eng::TweenFOV> refTweenFOV;            // zoom while firing
    eng::Ref<eng::GameObject> centerButton;         // centre position button (child 1 blinks)
    eng::Ref<eng::GameObject> leftButton;           // left position button
    eng::Ref<eng::GameObject> rightButton;          // right position button
    eng::Ref<eng::GameObject> weaponBtnToHandle;    // weapon switch button (centre only)

    // Shows the gun's heat on its gauge.
    void showHeat();
    bool isFire = false;                                 // the fire button is held
    float gernadePressTime = 0.f;                        // time of the last accepted grenade throw
    eng::Ref<AllGameControllers> refAllGameControllers;  // the controller set
    int gunId = 0;                                       // which hand gun is shown
    float armourVal = 100.f;                             // full capacity of the armour in use
    float remainingArmourValue = 0.f;                    // armour left
    int gernadesVal = 5;                                 // grenades left in this battle
    bool IsSilencer = false;                             // silencer running
    float SilencerCurrentTime = 0.f;                     // when the silencer started
    float SilencerVal = 15.f;                            // fraction of silencer time left
    bool isMissileLoaded = false;                        // the loader has completed a load
    bool isSwitch = false;                               // rocket launcher selected
    bool IsPause = false;                                // paused by the pause button
    bool IsFillBar = false;                              // the health bar is easing
    float amount = 0.f;                                  // easing target of the health bar
    float ImageFillAmount = 0.f;                         // current fill of the health bar
    int count = 0;                                       // presses held on the touch areas
    bool setted = false;                                 // a touch was handed to the aim
    bool activeMissileStore = false;                     // the store opens on its second page
    float val = 0.f;                                     // last compass rotation value

    // Sets up the controls and labels and hides the gun 0.5 s later.
    void Start() override;
    // Heat gauge, loader, health easing, back key, silencer and compass.
    void Update() override;

    // --- called by the battle ---
    // Timer text.
    void setTime(const std::string& t) override;
    // Health fill h / starthealth unless easing.
    void setHealth(float h, float starthealth) override;
    // Eases the health bar to h / startHealth.
    void SetRisingHealth(float h, float startHealth) override;
    // Takes h from the armour left.
    void setArmourHealth(float h) override;
    // Hides the armour bar.
    void hideArmourBar() override;
    // Shows the armour bar.
    void showArmourBar();
    // "currentC / totalCount" and the progress bar.
    void setCountOfTargets(int currentC, int totalCount) override;
    // "died/total".
    void UpdateMissionStatusMine(int died, int total) override;
    // Fill of the mission text's image.
    void setMissionStats(float h);
    // Coins earned.
    void showCoinsCount(int n) override;
    // Loading overlay on.
    void showLoading() override;
    // Loading overlay off.
    void HideLoading() override;
    // Intro panel on.
    void ShowIntroPanel();
    // Intro panel off, no-intro panel on.
    void ShowWithOutIntroPanel() override;
    // Opens the briefing.
    void ShowDescriptionPanel(const std::string& text, int totalEnemy) override;
    // Shows the level's controller panel.
    void enableMainControls() override;
    // Shows the cross-hairs.
    void ShowCrossHair() override;
    // Switches the player controller (the active one's button returns to 0).
    void WeaponSwitcher(int idToSwitch) override;
    // Points the compass at the aim of the manned mounted weapon (none for other controllers).
    void followMachineAim();
    // Weapon switch button visible when status is non-zero.
    void WeaponSwitcherState(int status) override;
    // Back to the machine gun if the rocket launcher is selected.
    void ShowGun() override;
    // Blink marker of position val on or off.
    void Blinking(int val, int isstart) override;
    // Moves the player to position val.
    void ChangePosition(int val);
    // The button of a firing position (centerButton, leftButton or rightButton).
    eng::Ref<eng::GameObject>& positionButton(FiringPosition p);
    // Pop-up by id.
    void ShowRunTimePopup(int id);
    // Pop-up with a timed message.
    void ShowRunTimePopup(const std::string& msg) override;
    // Pop-up that waits for OK and then notifies sender.
    void ShowRunTimePopup(const std::string& msg, eng::GameObject* sender);
    // Win pop-up.
    void showCompletePopUp() override;
    // Bases-destroyed pop-up.
    void showFailedPopUp() override;
    // Time-over pop-up.
    void showFailedPopUpDueToTime() override;
    // Fade on.
    void ActiveFadeIn() override;
    // Fade off.
    void FalseFadeIn() override;
    // Continue offer on.
    void ActiveContinuePanel() override;
    // In-battle complete panel.
    void ShowLevelCompleteUI();
    // In-battle failed panel.
    void ShowLevelFailedUI();
    // Gift window with gift id.
    void GiveGift(int id) override;
    // Gift window waiting for a video.
    void GiveGiftVideo(int id);
    // Gift window closed.
    void GiftCB();
    // Refreshes every count after a gift.
    void updateUIAfterGift();
    // Refreshes every count.
    void UpdateAllLabels();
    // Silencer display on.
    void SilencerSelected();
    // Silencer display off.
    void DisableSilencer();
    // Movement stick on.
    void EnableJoystick();
    // Opens the in-battle store.
    void showStore();
    // Closes the in-battle store.
    void hideStore();
    // Status panel with a base-attack message.
    void ShowGameStatus(bool IsDestroyed, int index) override;
    // Status panel with the repair message.
    void BaseReparing() override;
    // Every controller panel off and the fire button up.
    void DisabLeAllControls() override;
    // Status panel with the start alert.
    void StartUptxt();
    // Pause panel on, time stopped.
    void ShowPauseUI();
    // Message pop-up off.
    void hideRunTimePopUp() override;
    // A continue panel exists.
    bool hasContinuePanel() const override;

    // --- a player's commands (the buttons' steps) ---
    void start() override;
    void skipIntro() override;
    void changePosition(FiringPosition p) override;
    void useKit(Kit k) override;
    void fire(Trigger t) override;

    // --- bound to controls ---
    // Dispatches a button action ("FireDown", "Pause", ...).
    void ButtonClicks(const std::string& action);
    // Closes the briefing and starts the level.
    void hideDescriptionpanel();
    // Toggles the hand gun.
    void ChangeGun();
    // Rocket button of a launcher with free missiles.
    void RocketFiredFormLimited();
    // Silencer button.
    void SliencerClick();
    // Toggles machine gun and rocket launcher.
    void SwitchWeapon();
    // Selects the machine gun unless the rocket launcher is selected.
    void HideGun();
    // Opens the map.
    void MapClick();
    // Closes the map.
    void MapBack();
    // Closes the store pop-up.
    void storePopUpCancel(int id);
    // A touch area pressed.
    void DragDown();
    // A touch area released.
    void DragUp();
    // Hands the touches to the aim.
    void disableafterTime();

    // --- steps ---
    // Rocket button: one stock missile.
    void checkAvailableRockets();
    // Rocket button: free missiles first, then stock.
    void checkAvailableRocketsWithInitialCount();
    // Grenade throw when any are left.
    void checkGernadeCountTofire();
    // The character throws the grenade.
    void GernadeFired();
    // Air strike button.
    void AirstrikeCalled();
    // Medi-pack button.
    void MediPackTapped();
    // Opens the store pop-up, time stopped.
    void ShowStorePopUp();
    // Reads the armour for the battle.
    void initialiseUI();
    // Missile count.
    void updateMissileCount();
    // Stock plus free missile count.
    void updateLimitedMissileCount();
    // Air strike count.
    void updateAirStrikeCount();
    // Medi-pack count.
    void updateMediPackCount();
    // Grenade count.
    void updateGernadeCount();
    // Top bar and controller buttons off, map back button on.
    void DisableUI();
    // The reverse.
    void EnableUI();

  private:
    StoreManager* inventory() const;
    WeaponController* currentController() const;
    int currentControllerId() const;
    void showControllerPanel(int id, bool on);
    bool fireSlot(int slot);
    void hideCrossHairs();
    static void setListener(const eng::Ref<eng::AudioListener>& l, bool on);
    bool levelRunning() const;
    bool levelEnded() const;
};

}  // namespace dm
