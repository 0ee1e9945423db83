/*
 * Joins the battle to its on-screen controls in both directions. The battle pushes read-outs,
 * panels and pop-ups in, while buttons and player commands mostly go through ButtonClicks, which
 * changes state or spends stock. Update then acts on that state every frame: gun heat and firing,
 * missile loading, the easing health bar, the silencer timer and the compass. Widgets are optional
 * references that are mostly tested before use, so a layout may omit them. Stock lives in the
 * store manager, apart from grenades and a level's free missiles, and the labels are reread after
 * it changes.
 */
#include "hud/UIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "battle/AirStrikeController.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "battle/GameStatus.h"
#include "battle/LevelDescriptionPanel.h"
#include "battle/LevelOrganiser.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "hud/GiftUIController.h"
#include "hud/RunTimePopHandler.h"
#include "infantry/RunHandler.h"
#include "platform/input/Input.h"
#include "platform/ui/TweenFOV.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "player/AllGameControllers.h"
#include "player/GernadeThrow.h"
#include "player/JoystickEnabler.h"
#include "player/MouseLooking.h"
#include "player/MouseLookingMachine.h"
#include "player/PlayerAnimationHandler.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"

namespace dm {
using eng::Time;

namespace {

// Capacity of the armour by the inventory's selected tier; -1 (none) and unknown tiers
// keep the given value.
float armourCapacity(int tier, float current) {
    // Tiers 0 to 3 index the battle's armour table, so the range test comes before the lookup.
    return tier >= 0 && tier <= 3 ? GameSceneController::armourValueFor(tier) : current;
}

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void setText(const eng::Ref<eng::UIText>& t, const std::string& s) {
    if (t) t->text = s;
}

SoundController* sound() {
    return GameController::Instance()->soundController.get();
}

GameSceneController* battle() {
    return GameController::Instance()->gameSceneController.get();
}

eng::UIImage* fillOf(const eng::Ref<eng::GameObject>& go) {
    return go ? go->GetComponent<eng::UIImage>() : nullptr;
}

}  // namespace

// --- helpers -------------------------------------------------------------------------------

StoreManager* UIController::inventory() const {
    // Prefers the manager the game controller holds and searches the scene only when there is
    // none. The result can still be null, so callers test it and treat null as an empty stock.
    if (StoreManager* s = GameController::Instance()->storeManager.get()) return s;
    return eng::FindObjectOfType<StoreManager>();
}

WeaponController* UIController::currentController() const {
    if (!refAllGameControllers) return nullptr;
    const int id = refAllGameControllers->currentcontrollerId;
    const auto& all = refAllGameControllers->allControllers;
    // Gives null for an id outside the list, as well as when the controller set has not been
    // found.
    return id >= 0 && size_t(id) < all.size() ? all[size_t(id)].get() : nullptr;
}

int UIController::currentControllerId() const {
    // Falls back to 0, the character, when there is no controller set.
    return refAllGameControllers ? refAllGameControllers->currentcontrollerId : 0;
}

void UIController::showControllerPanel(int id, bool on) {
    if (id >= 0 && size_t(id) < allControllersUI.size())
        setActive(allControllersUI[size_t(id)], on);
}

bool UIController::fireSlot(int slot) {
    return refAllGameControllers && refAllGameControllers->fire(slot);
}

void UIController::hideCrossHairs() {
    if (refAllGameControllers) refAllGameControllers->HideCrossHair();
}

void UIController::setListener(const eng::Ref<eng::AudioListener>& l, bool on) {
    if (l) l->setEnabled(on);
}

bool UIController::levelRunning() const {
    const GameSceneController* g = battle();
    // Not the opposite of levelEnded: before the battle starts, or with no battle at all, both are
    // false.
    return g && g->isGameStarted && !g->isGameOver && !g->isGameCompleted;
}

bool UIController::levelEnded() const {
    const GameSceneController* g = battle();
    return g && (g->isGameOver || g->isGameCompleted);
}

// --- life cycle ----------------------------------------------------------------------------

void UIController::Start() {
    isMissileLoaded = false;
    Time::setTimeScale(1.f);
    // Counts as a throw at start-up, so the first grenade has to wait the same two seconds as
    // later ones.
    gernadePressTime = Time::time();
    // Found before the calls below, since the missile label and the weapon switch go through this
    // reference.
    refAllGameControllers = eng::FindObjectOfType<AllGameControllers>();
    DisabLeAllControls();
    UpdateAllLabels();
    initialiseUI();
    Invoke("HideGun", 0.5f);
}

// The gauge fills with the gun's heat and warms from amber to red; an overheated gun's
// gauge flashes until it may fire again.
void UIController::showHeat() {
    // Not tested for null here: Update calls this only after checking the gauge.
    eng::UIImage* gauge = ref_machineGunHeater.get();
    const float heat = 1.f - gunCharge;
    gauge->setFillAmount(heat);
    const glm::vec4 cool(1.f, 0.82f, 0.25f, 0.85f), hot(1.f, 0.12f, 0.08f, 1.f);
    // Squaring keeps the gauge amber for longer: at half heat the colour is only a quarter of the
    // way to red.
    glm::vec4 c = glm::mix(cool, hot, heat * heat);
    // Uses the same 0.02 limit as the firing test in Update. Unscaled time keeps the flash going
    // while the clock is stopped, white for half of each quarter second.
    if (gunCharge <= 0.02f && std::fmod(Time::unscaledTime(), 0.25f) < 0.125f)
        c = glm::vec4(1.f, 1.f, 1.f, 1.f);
    gauge->color = c;
}

void UIController::Update() {
    const float dt = Time::deltaTime();

    // Heat: a held trigger heats the gun; it fires only while its charge is above 0.02.
    if (ref_machineGunHeater) {
        if (isFire) {
            // The step is per frame, not per second. From a full charge of 1 the gun fires for 122
            // frames, since 1 - 122 x 0.008 = 0.024 and the next step gives 0.016. The charge is
            // lowered before the test, so that next frame fires nothing.
            gunCharge = std::clamp(gunCharge - 0.008f, 0.f, 1.f);
            if (gunCharge > 0.02f) fireSlot(1);
            if (refTweenFOV) {
                refTweenFOV->setEnabled(true);
                refTweenFOV->PlayForward();
            }
        } else {
            // Cooling is quicker than heating: 0.012 a frame brings an empty charge back to full
            // in 84 frames. The charge recovers only while the trigger is up.
            gunCharge = std::clamp(gunCharge + 0.012f, 0.f, 1.f);
            if (refTweenFOV) refTweenFOV->PlayReverse();
        }
        showHeat();
    }

    // Missile loader: fills while shown; a full load is ready and the loader hides.
    if (ref_missileGunLoader && ref_missileGunLoader->gameObject()->activeInHierarchy()) {
        // Also a per-frame step: from empty, a load takes about 67 frames.
        ref_missileGunLoader->setFillAmount(ref_missileGunLoader->fillAmount() + 0.015f);
        if (ref_missileGunLoader->fillAmount() == 1.f) {
            isMissileLoaded = true;
            ref_missileGunLoader->setFillAmount(0.f);
            ref_missileGunLoader->gameObject()->SetActive(false);
        } else {
            // This also uses up a finished load. RocketFiredFormLimited shows the loader again
            // without clearing the flag, and the next update clears it here.
            isMissileLoaded = false;
        }
    }

    // Health bar easing after a repair.
    if (IsFillBar) {
        // Closes a share of the remaining gap each frame: at 60 frames a second t is 0.025, so 2.5
        // percent. The clamp stops a long frame from overshooting the target.
        const float t = std::clamp(1.5f * dt, 0.f, 1.f);
        ImageFillAmount = ImageFillAmount + (amount - ImageFillAmount) * t;
        eng::UIImage* bar = fillOf(playerHealthSlider);
        if (bar) bar->setFillAmount(ImageFillAmount);
        const float shown = bar ? bar->fillAmount() : ImageFillAmount;
        // The steps shrink as the gap closes, so the ease ends within 0.1 of the target and jumps
        // the rest. For a target of 0.9 that happens at 0.8. A target below the present fill ends
        // it at once.
        if (shown >= amount - 0.1f) {
            if (bar) bar->setFillAmount(amount);
            IsFillBar = false;
        }
    }

    // The back key pauses unless a pause panel is already up.
    if (eng::Input::GetKeyDown("Escape") && !eng::GameObject::FindWithTag(tags::PauseUI))
        ShowPauseUI();

    if (IsSilencer) {
        // Share of a 15 second span still left: 6 seconds after selection it is 0.6. At zero the
        // slider stays empty, and IsSilencer holds until DisableSilencer clears it.
        SilencerVal = std::max((15.f - (Time::time() - SilencerCurrentTime)) / 15.f, 0.f);
        if (SilencerSlider) SilencerSlider->setValue(SilencerVal);
    }

    // Compass: turns with the aim, at most 20 degrees a second.
    if (refMouseLooking && CompassImage) {
        val = refMouseLooking->RotationVal();
        const float q = transform()->localRotation().z;
        const float limit = 20.f * dt;
        const float c = std::clamp(val, -limit, limit);
        CompassImage->transform()->Rotate(glm::vec3(0.f, 0.f, q + c));
    }
}

// --- read-outs pushed by the battle --------------------------------------------------------

void UIController::setTime(const std::string& t) {
    setText(gameTime, t);
}

void UIController::setHealth(float h, float starthealth) {
    // Values that arrive during a repair ease are dropped, so they do not fight the animation in
    // Update. The first call after the ease sets the bar directly again.
    if (IsFillBar) return;
    if (eng::UIImage* bar = fillOf(playerHealthSlider))
        bar->setFillAmount(starthealth != 0.f ? h / starthealth : 0.f);
}

void UIController::SetRisingHealth(float h, float startHealth) {
    eng::UIImage* bar = fillOf(playerHealthSlider);
    // Starts from what the bar shows now, so the rise has no jump. With health 80 of 100 the
    // target becomes 0.8, and Update moves the bar there.
    ImageFillAmount = bar ? bar->fillAmount() : ImageFillAmount;
    amount = startHealth != 0.f ? h / startHealth : 0.f;
    IsFillBar = true;
}

void UIController::setArmourHealth(float h) {
    // The argument is the damage taken, not the armour left. With 30 remaining, a hit of 40 gives
    // -10: the bar hides, the battle's shield goes off and the remainder returns to 0.
    remainingArmourValue -= h;
    if (eng::UIImage* bar = fillOf(playerArmourSlider))
        bar->setFillAmount(armourVal != 0.f ? remainingArmourValue / armourVal : 0.f);
    if (remainingArmourValue < 0.f) {
        hideArmourBar();
        if (GameSceneController* g = battle()) g->ShieldBehavious(false);
        remainingArmourValue = 0.f;
    }
}

void UIController::hideArmourBar() {
    if (playerArmourSlider) {
        // The parent is switched, not the slider itself, so whatever else sits under that parent
        // hides with the fill. showArmourBar reverses this on the same parent.
        if (eng::Transform* p = playerArmourSlider->transform()->parent())
            p->gameObject()->SetActive(false);
    }
}

void UIController::showArmourBar() {
    if (playerArmourSlider) {
        if (eng::Transform* p = playerArmourSlider->transform()->parent())
            p->gameObject()->SetActive(true);
    }
}

void UIController::setCountOfTargets(int currentC, int totalCount) {
    setText(targetsKilled, std::to_string(currentC) + " / " + std::to_string(totalCount));
    // An empty target list shows an empty bar instead of dividing by zero.
    if (targetsSlider)
        targetsSlider->setValue(totalCount != 0 ? float(currentC) / float(totalCount) : 0.f);
}

void UIController::UpdateMissionStatusMine(int died, int total) {
    setText(missionNumeric, std::to_string(died) + "/" + std::to_string(total));
}

void UIController::setMissionStats(float h) {
    // The fill image is looked up on the same object as the mission text; without one the call
    // does nothing.
    if (missionNumeric)
        if (auto* img = missionNumeric->gameObject()->GetComponent<eng::UIImage>())
            img->setFillAmount(h);
}

void UIController::showCoinsCount(int n) {
    setText(coinsCount, std::to_string(n));
}

void UIController::showLoading() {
    setActive(loading, true);
}

void UIController::HideLoading() {
    setActive(loading, false);
}

void UIController::ShowIntroPanel() {
    setActive(introPanel, true);
}

void UIController::ShowWithOutIntroPanel() {
    setActive(introPanel, false);
    setActive(withoutIntro, true);
}

void UIController::ShowDescriptionPanel(const std::string& text, int totalEnemy) {
    if (descriptionPanel) {
        descriptionPanel->gameObject()->SetActive(true);
        descriptionPanel->setDescription(text);
        descriptionPanel->setObjectivetext(totalEnemy);
        if (GameSceneController* g = battle())
            descriptionPanel->setTargets(g->missionTasks.listOfTask);
    }
    Time::setTimeScale(1.f);
    // The controls stay hidden while the description is up; hideDescriptionpanel brings them back
    // through enableMainControls.
    showControllerPanel(currentControllerId(), false);
}

void UIController::enableMainControls() {
    DisabLeAllControls();
    setActive(introPanel, false);
    int id = currentControllerId();
    // The level's own controller takes precedence over the current one. Without a battle or a
    // level the current id is kept.
    if (GameSceneController* g = battle())
        if (g->currentLevelMeta) id = g->currentLevelMeta->controllerId;
    if (refAllGameControllers && refAllGameControllers->currentcontrollerId != id)
        refAllGameControllers->setCurrentControllerId(id);
    showControllerPanel(id, true);
    // Must follow the controller change, because it looks for the aim on whichever controller is
    // current.
    followMachineAim();
    Invoke("StartUptxt", 1.5f);
}

void UIController::ShowCrossHair() {
    if (refAllGameControllers) refAllGameControllers->ShowCrossHair();
}

void UIController::WeaponSwitcher(int idToSwitch) {
    const int current = currentControllerId();
    DisabLeAllControls();
    // Pressing the active controller's button goes back to the character.
    const int next = idToSwitch == current ? 0 : idToSwitch;
    if (refAllGameControllers) refAllGameControllers->setCurrentControllerId(next);
    showControllerPanel(next, true);
    followMachineAim();
}

void UIController::followMachineAim() {
    // The compass turns with the aim of the manned mounted weapon; other controllers leave it.
    WeaponController* c = currentController();
    // Null for a controller with no such aim, and Update then leaves the compass still. Inactive
    // children are searched too, as the weapon may not be shown yet.
    refMouseLooking = c ? c->GetComponentInChildren<MouseLookingMachine>(true) : nullptr;
}

void UIController::WeaponSwitcherState(int status) {
    setActive(weaponBtnToHandle, status != 0);
}

void UIController::ShowGun() {
    // Acts only while the rocket is selected, so the toggle can only lead back to the gun.
    if (isSwitch) SwitchWeapon();
}

eng::Ref<eng::GameObject>& UIController::positionButton(FiringPosition p) {
    // In the order of the position table: centre, left, right.
    eng::Ref<eng::GameObject>* buttons[] = {&centerButton, &leftButton, &rightButton};
    // The row's limits value is used directly as an index, so it has to stay within 0 to 2 and in
    // this order.
    return *buttons[size_t(rowOf(p).limits)];
}

void UIController::Blinking(int v, int isstart) {
    const FiringPositionRow* row = findFiringPosition(v);
    eng::GameObject* b = row ? positionButton(row->position).get() : nullptr;
    // The blinking mark is the button's second child. An unknown position, an unset button or one
    // with fewer children is ignored.
    if (!b || b->transform()->childCount() < 2) return;
    b->transform()->children()[1]->gameObject()->SetActive(isstart != 0);
}

void UIController::ChangePosition(int v) {
    if (GameSceneController* g = battle()) g->ChangePlayerPos(v);
    // Moving to a position also ends the blinking that called attention to it.
    Blinking(v, 0);
}

// --- pop-ups -------------------------------------------------------------------------------

void UIController::ShowRunTimePopup(int id) {
    if (runtimePopUp) {
        // The message is set before the object is activated, so the card already has its text and
        // size when OnEnable starts the tweens. The cross-hairs hidden below return through the
        // pop-up's Disable.
        runtimePopUp->showPopUp(id);
        runtimePopUp->gameObject()->SetActive(true);
    }
    hideCrossHairs();
}

void UIController::ShowRunTimePopup(const std::string& msg) {
    if (runtimePopUp) {
        runtimePopUp->showPopUp(msg);
        runtimePopUp->gameObject()->SetActive(true);
    }
    hideCrossHairs();
}

void UIController::ShowRunTimePopup(const std::string& msg, eng::GameObject* sender) {
    if (runtimePopUp) {
        runtimePopUp->showPopUp(msg, sender);
        runtimePopUp->gameObject()->SetActive(true);
    }
    hideCrossHairs();
}

void UIController::hideRunTimePopUp() {
    // Skips the closing tweens' wait and the pop-up's Disable step, so this path does not bring
    // the cross-hairs back.
    if (runtimePopUp) runtimePopUp->gameObject()->SetActive(false);
}

bool UIController::hasContinuePanel() const {
    return bool(ContinuePanel);
}

void UIController::showCompletePopUp() {
    // Winning removes the controls here; the two failure pop-ups leave them until
    // ShowLevelFailedUI.
    DisabLeAllControls();
    ShowRunTimePopup(1);
}

void UIController::showFailedPopUp() {
    ShowRunTimePopup(2);
}

void UIController::showFailedPopUpDueToTime() {
    ShowRunTimePopup(4);
}

void UIController::ActiveFadeIn() {
    setActive(FadeIn, true);
}

void UIController::FalseFadeIn() {
    setActive(FadeIn, false);
}

void UIController::ActiveContinuePanel() {
    setActive(ContinuePanel, true);
}

void UIController::ShowLevelCompleteUI() {
    DisabLeAllControls();
    if (runtimePopUp) runtimePopUp->gameObject()->SetActive(false);
    if (levelCompleteUI) {
        levelCompleteUI->SendMessage("MarkComplete");
        levelCompleteUI->SetActive(true);
    }
    // Stops the audio source on the display's own object, if it has one.
    if (auto* src = GetComponent<eng::AudioSource>()) src->Stop();
}

void UIController::ShowLevelFailedUI() {
    DisabLeAllControls();
    if (runtimePopUp) runtimePopUp->gameObject()->SetActive(false);
    setActive(levelFailedUI, true);
    if (auto* src = GetComponent<eng::AudioSource>()) src->Stop();
}

void UIController::GiveGift(int id) {
    Time::setTimeScale(0.f);
    if (GiftUI) GiftUI->ShowGift(id);
}

void UIController::GiveGiftVideo(int id) {
    Time::setTimeScale(0.f);
    if (GiftUI) GiftUI->ShowGiftAfterVideo(id);
}

void UIController::GiftCB() {
    // Undoes the stop made by GiveGift or GiveGiftVideo. The labels are then reread, since a gift
    // may have changed the stock.
    Time::setTimeScale(1.f);
    UpdateAllLabels();
}

void UIController::updateUIAfterGift() {
    UpdateAllLabels();
}

void UIController::UpdateAllLabels() {
    updateMissileCount();
    updateAirStrikeCount();
    updateMediPackCount();
    updateLimitedMissileCount();
    updateGernadeCount();
    initialiseUI();
}

// --- silencer, stick, store, status --------------------------------------------------------

void UIController::SilencerSelected() {
    setActive(Silencer, true);
    // Start of the 15 second countdown; selecting again while it runs restarts it from full.
    SilencerCurrentTime = Time::time();
    IsSilencer = true;
    if (SoundController* s = sound()) s->PlaySliencerSound();
}

void UIController::DisableSilencer() {
    setActive(Silencer, false);
    IsSilencer = false;
    if (SoundController* s = sound()) s->PlaySliencerSound();
}

void UIController::EnableJoystick() {
    setActive(JoyStick, true);
}

void UIController::showStore() {
    setActive(storePopUpUI, false);
    if (!StoreToShow) return;
    StoreToShow->gameObject()->SetActive(true);
    setActive(storeCanvasBlocker, true);
    // Set when an air strike was asked for with none in stock; the store then opens at its screen
    // of index 2. The size test covers stores with fewer screens.
    if (activeMissileStore) {
        auto& screens = StoreToShow->storeScreens;
        if (screens.size() > 2) StoreToShow->MainScreenitemClicked(2);
    }
}

void UIController::hideStore() {
    // Purchases may have changed the counts, so all the labels are read again on the way out.
    UpdateAllLabels();
    setActive(storeCanvasBlocker, false);
}

void UIController::ShowGameStatus(bool IsDestroyed, int index) {
    if (!GameStatusPanel) return;
    GameStatusPanel->gameObject()->SetActive(true);
    GameStatusPanel->ShowText(IsDestroyed, index);
}

void UIController::BaseReparing() {
    if (!GameStatusPanel) return;
    GameStatusPanel->gameObject()->SetActive(true);
    GameStatusPanel->RepairingHealthDialogue();
}

void UIController::DisabLeAllControls() {
    for (auto& p : allControllersUI) setActive(p, false);
    // Releases the trigger as well. A fire button hidden while held might not report its release,
    // and Update would go on firing.
    ButtonClicks("FireUp");
}

void UIController::StartUptxt() {
    if (!GameStatusPanel) return;
    GameStatusPanel->gameObject()->SetActive(true);
    GameStatusPanel->StartMessage();
}

void UIController::ShowPauseUI() {
    Time::setTimeScale(0.f);
    setActive(pauseUI, true);
}

// --- controls ------------------------------------------------------------------------------

void UIController::ButtonClicks(const std::string& action) {
    // Actions are matched by exact text, and unknown ones do nothing. useKit, fire and skipIntro
    // send the same strings, so commands and buttons share one set of rules.
    if (action == "FireDown") {
        isFire = true;
    } else if (action == "FireUp") {
        isFire = false;
    } else if (action == "RocketFired") {
        checkAvailableRockets();
    } else if (action == "RocketFiredMachine") {
        fireSlot(0);
    } else if (action == "GernadeFired") {
        // A throw needs more than two seconds since the last one.
        if (Time::time() - gernadePressTime > 2.f) checkGernadeCountTofire();
    } else if (action == "AirStrike") {
        AirstrikeCalled();
    } else if (action == "MediPackTapped") {
        MediPackTapped();
    } else if (action == "ArmourPressed") {
        showArmourBar();
        setActive(playerArmourButton, false);
        // Clearing the tier does not lose the armour's strength: initialiseUI has already copied
        // it into armourVal and remainingArmourValue, which setArmourHealth then counts down.
        if (StoreManager* s = inventory()) s->SetSelectedArmour(-1);  // the armour is used up
        if (SoundController* s = sound()) s->PlayStoreProduct();
        if (GameSceneController* g = battle()) g->ShieldBehavious(true);
        BattleRecord::noteUsed(PaidUse::Armour);
    } else if (action == "GunChange") {
        ChangeGun();
    } else if (action == "SkipIntro") {
        ShowWithOutIntroPanel();
        if (GameSceneController* g = battle()) g->skipIntro();
        if (SoundController* s = sound()) s->PlayButtonClick();
    } else if (action == "Pause") {
        // Ignored before the battle starts and once it is decided, so this button cannot stop the
        // clock during the intro or the closing sequence.
        if (!levelRunning()) return;
        if (SoundController* s = sound()) {
            s->PlayButtonClick();
            usage::gameEvent(EventName::OnGamePause);
            if (IntegrationManager* ads = IntegrationManager::Instance())
                ads->GameEvent(EventName::OnGamePause);
        }
        setListener(MainCamera, false);
        ShowPauseUI();
        hideCrossHairs();
        setListener(MainGameListner, false);
        IsPause = true;
    } else if (action == "Menu") {
        if (SoundController* s = sound()) s->PlayButtonClick();
        eng::World::current().loadScene(scenes::MainMenu);
    }
}

// --- a player's commands -------------------------------------------------------------------

void UIController::start() {
    // Not the engine's Start: this command closes the description and begins the battle.
    hideDescriptionpanel();
}

void UIController::skipIntro() {
    ButtonClicks("SkipIntro");
}

void UIController::changePosition(FiringPosition p) {
    // The enum's numeric values must match the position ids that ChangePlayerPos and Blinking
    // take.
    ChangePosition(int(p));
}

void UIController::useKit(Kit k) {
    switch (k) {
        case Kit::MediPack:
            ButtonClicks("MediPackTapped");
            break;
        case Kit::AirStrike:
            ButtonClicks("AirStrike");
            break;
        case Kit::Armour:
            ButtonClicks("ArmourPressed");
            break;
        case Kit::Grenade:
            ButtonClicks("GernadeFired");
            break;
    }
}

void UIController::fire(Trigger t) {
    switch (t) {
        case Trigger::Press:
            ButtonClicks("FireDown");
            break;
        case Trigger::Release:
            ButtonClicks("FireUp");
            break;
        case Trigger::Rocket:
            ButtonClicks("RocketFired");
            break;
    }
}

void UIController::hideDescriptionpanel() {
    if (descriptionPanel) descriptionPanel->gameObject()->SetActive(false);
    Time::setTimeScale(1.f);
    enableMainControls();
    if (GameSceneController* g = battle()) g->startGame();
    // Read after enableMainControls, which may have switched to the level's controller; an earlier
    // value could pick the wrong panel's joystick.
    const int id = currentControllerId();
    if (id >= 0 && size_t(id) < allControllersUI.size() && allControllersUI[size_t(id)])
        if (auto* j = allControllersUI[size_t(id)]->GetComponent<JoystickEnabler>())
            j->enableJoystick();
    UpdateAllLabels();
    ShowCrossHair();
}

void UIController::ChangeGun() {
    const int old = gunId;
    // Flips between guns 0 and 1. The size tests below allow a list with fewer than two models,
    // while the animator is told of the change either way.
    gunId = gunId == 0 ? 1 : 0;
    if (size_t(old) < guns.size()) setActive(guns[size_t(old)], false);
    if (size_t(gunId) < guns.size()) setActive(guns[size_t(gunId)], true);
    if (playerAnimator) playerAnimator->enableGun(gunId);
}

void UIController::RocketFiredFormLimited() {
    // Every press starts a new load; only a completed load fires.
    if (ref_missileGunLoader) ref_missileGunLoader->gameObject()->SetActive(true);
    // The first press only shows the loader, and a press after the load completes fires. That same
    // press has already started the next load, even if no missile leaves.
    if (isMissileLoaded) checkAvailableRocketsWithInitialCount();
}

void UIController::SliencerClick() {
    StoreManager* s = inventory();
    if (!s || s->GetMissileCount() <= 0) {
        ShowStorePopUp();
        return;
    }
    // A silencer is paid for with one missile from the store, and only when there is a run handler
    // to receive it.
    if (RunHandler* r = eng::FindObjectOfType<RunHandler>()) {
        r->HasSilencer();
        s->GiveMissile(-1);
        BattleRecord::noteUsed(PaidUse::Silencer);
        updateMissileCount();
    }
}

void UIController::SwitchWeapon() {
    isSwitch = !isSwitch;
    // The fire and rocket buttons are never shown together. Weapon 1 goes with the rocket button
    // and weapon 0 with the fire button.
    setActive(FireBtn, !isSwitch);
    setActive(RocketBtn, isSwitch);
    if (refAllGameControllers) refAllGameControllers->SwitchGun(isSwitch ? 1 : 0);
}

void UIController::HideGun() {
    // Runs half a second after Start and leaves the selection alone if the player has switched to
    // the rocket by then.
    if (!isSwitch && refAllGameControllers) refAllGameControllers->SwitchGun(0);
}

void UIController::MapClick() {
    setActive(Map, true);
    DisableUI();
}

void UIController::MapBack() {
    setActive(Map, false);
    EnableUI();
}

void UIController::storePopUpCancel(int /*id*/) {
    // Reverses each step of ShowStorePopUp: clock, pop-up, cross-hairs and listener. A step added
    // to one needs its counterpart in the other.
    Time::setTimeScale(1.f);
    setActive(storePopUpUI, false);
    ShowCrossHair();
    setListener(MainGameListner, true);
}

void UIController::DragDown() {
    ++count;
    GameController::Instance()->canTouch = true;
}

void UIController::DragUp() {
    // Touch stays allowed until the last drag ends: from 2 the count drops to 1 and canTouch is
    // kept, from 1 it goes to 0 and canTouch is cleared. An extra release cannot take the count
    // below zero.
    if (count < 2) {
        GameController::Instance()->canTouch = false;
        count = 0;
    } else {
        --count;
    }
}

void UIController::disableafterTime() {
    GameController* gc = GameController::Instance();
    // With no fingers down the drag count is reset too, which clears drags whose release did not
    // arrive. A touchIndex of -1 stands for no touch.
    if (eng::Input::touchCount() == 0) {
        count = 0;
        gc->touchIndex = -1;
        setted = false;
    } else {
        gc->touchIndex = eng::Input::touchCount();
        if (MouseLooking* m = eng::FindObjectOfType<MouseLooking>()) m->setControllerPositionTemp();
        setted = true;
    }
    // Fingers that are not dragging do not count, so the index and flag set just above are
    // withdrawn.
    if (count == 0) {
        gc->touchIndex = -1;
        setted = false;
    }
}

// --- steps ---------------------------------------------------------------------------------

void UIController::checkAvailableRockets() {
    StoreManager* s = inventory();
    if (!s || s->GetMissileCount() <= 0) {
        ShowStorePopUp();
    } else if (fireSlot(0)) {
        // A missile is paid for only when it leaves: a press inside the launcher's interval
        // fires nothing and costs nothing.
        s->GiveMissile(-1);
        BattleRecord::noteUsed(PaidUse::Missile);
    }
    // Refreshed on all paths, so the label follows the stock whether or not a missile left.
    updateMissileCount();
}

void UIController::checkAvailableRocketsWithInitialCount() {
    StoreManager* s = inventory();
    WeaponController* c = currentController();
    const int m = s ? s->GetMissileCount() : 0;
    const int i = c ? c->initialMissileCount : 0;
    // Free and bought missiles count together: with 2 free and 3 bought, two launches use the free
    // ones and the third is taken from the store. Reaching the middle branch means m is above
    // zero, so s is not null there; likewise i above zero means c is not null.
    if (m + i <= 0) {
        ShowStorePopUp();
    } else if (i <= 0) {
        if (fireSlot(0)) {
            s->GiveMissile(-1);
            BattleRecord::noteUsed(PaidUse::Missile);
        }
    } else if (fireSlot(0)) {
        // The level's free missiles go first, and only one that leaves is used up.
        c->initialMissileCount -= 1;
        BattleRecord::noteUsed(PaidUse::Missile);
        if (refAllGameControllers) refAllGameControllers->FireRocketLauncher();
    }
    updateLimitedMissileCount();
}

void UIController::checkGernadeCountTofire() {
    if (gernadesVal > 0) {
        // The two-second wait restarts only when a grenade is really thrown; a press with none
        // left does not extend it.
        gernadePressTime = Time::time();
        if (playerAnimator) playerAnimator->PlayGernadeAnimation();
        // The throw itself comes half a second into the animation, but the grenade is counted as
        // used at the press.
        Invoke("GernadeFired", 0.5f);
        --gernadesVal;
        BattleRecord::noteUsed(PaidUse::Grenade);
    }
    updateGernadeCount();
}

void UIController::GernadeFired() {
    if (!playerAnimator) return;
    if (auto* thrower = playerAnimator->GetComponent<GernadeThrow>()) thrower->ThroughIt();
}

void UIController::AirstrikeCalled() {
    // A decided level accepts no strike and does not open the store, which would stop the clock.
    if (levelEnded()) return;
    StoreManager* s = inventory();
    if (!s || s->GetAirStrikeCount() <= 0) {
        activeMissileStore = true;
        ShowStorePopUp();
    } else if (AirStrikeController* a = GameController::Instance()->airStrikeController.get()) {
        a->ShowAirstrike();  // the strike takes its own count
    }
    updateAirStrikeCount();
}

void UIController::MediPackTapped() {
    StoreManager* s = inventory();
    if (!s || s->GetMediPackCount() <= 0) {
        ShowStorePopUp();
    } else {
        // Health is refilled through the battle, which holds it; the display itself only takes the
        // kit from the stock.
        if (GameSceneController* g = battle()) g->RefillHealth();
        if (SoundController* snd = sound()) snd->PlayStoreProduct();
        s->GiveMediPack(-1);
        BattleRecord::noteUsed(PaidUse::Kit);
    }
    updateMediPackCount();
}

void UIController::ShowStorePopUp() {
    // The battle stands still while the offer is up. showStore closes this pop-up without
    // restarting the clock; storePopUpCancel does restart it.
    Time::setTimeScale(0.f);
    setActive(storePopUpUI, true);
    hideCrossHairs();
    setListener(MainGameListner, false);
}

void UIController::initialiseUI() {
    StoreManager* s = inventory();
    const int tier = s ? s->GetSelectedArmour() : -1;
    // A tier of -1 means no armour is selected, and a missing store counts the same.
    if (tier == -1) {
        hideArmourBar();
        return;
    }
    setActive(playerArmourButton, true);
    hideArmourBar();
    armourVal = armourCapacity(tier, armourVal);
    // UpdateAllLabels ends here too, so the remainder is refilled at each refresh while a tier is
    // selected. Pressing the armour button clears the tier, and later refreshes then leave the
    // remainder as it is.
    remainingArmourValue = armourVal;
}

void UIController::updateMissileCount() {
    StoreManager* s = inventory();
    setText(missilesCountText, std::to_string(s ? s->GetMissileCount() : 0));
}

void UIController::updateLimitedMissileCount() {
    StoreManager* s = inventory();
    const WeaponController* c = currentController();
    const int m = s ? s->GetMissileCount() : 0;
    // Shows what can be launched in total, so 3 bought and 2 free read as 5. Without a controller
    // it is the store's count alone.
    setText(limitedMissilesCountText, std::to_string(m + (c ? c->initialMissileCount : 0)));
}

void UIController::updateAirStrikeCount() {
    StoreManager* s = inventory();
    setText(airStrikeCountText, std::to_string(s ? s->GetAirStrikeCount() : 0));
}

void UIController::updateMediPackCount() {
    StoreManager* s = inventory();
    setText(mediPackCount, std::to_string(s ? s->GetMediPackCount() : 0));
}

void UIController::updateGernadeCount() {
    // Grenades are counted by the display, not the store; a negative count is corrected here
    // before it is shown.
    gernadesVal = std::max(gernadesVal, 0);
    setText(gernadesCount, std::to_string(gernadesVal));
}

void UIController::DisableUI() {
    setActive(TopUiBar, false);
    for (auto& b : ControllerButtons) setActive(b, false);
    // The back button is the one control left on the map, so its state is the opposite of the
    // others. EnableUI reverses all three steps.
    setActive(MapBackButton, true);
}

void UIController::EnableUI() {
    setActive(TopUiBar, true);
    for (auto& b : ControllerButtons) setActive(b, true);
    setActive(MapBackButton, false);
}

}  // namespace dm
