#pragma once
// The weapon upgrade screen's controls: paging the guns, selecting a property, buying its
// next level for coins (or opening the not-enough-coins panel), the level bars and the coin
// label, the first-visit tutorial and the way into the battle.
#include <functional>
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

class WeaponHandler;

// The three level bars and the coin label.
class UpdateSliders : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> TotalCoinsText;
    eng::Ref<eng::UIImage> DamageSlider;    // fill 0..1
    eng::Ref<eng::UIImage> CriticalSlider;  // fill 0..1
    eng::Ref<eng::UIImage> AccurateSlider;  // fill 0..1
    eng::Ref<WeaponHandler> refWeaponHandler;

    void Awake() override;
    void UpdateAllLabels();
    void UpdateTotalCoins();
    void UpdateDamageSlider();
    void UpdateCriticalSlider();
    void UpdateAccurateSlider();

    // The bar value of a level of each property.
    static float damageBar(int level);
    static float criticalBar(int level);
    static float accuracyBar(int level);
};

// The two-page tutorial of the weapon screen; finishing it stores that it was seen.
class WeaponsTutorials : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> step1, step2;
    // 1: first page to second; 2: closes and remembers; anything else does nothing.
    void ShowNext(int val);
};

class StoreWeaponUiController : public eng::Behaviour {
    ENG_METHODS(StoreWeaponUiController, eng::Behaviour) {
        t.add("OnPlayButton", &StoreWeaponUiController::OnPlayButton);
    }

  public:
    eng::Ref<WeaponHandler> refweaponHandler;
    eng::Ref<eng::GameObject> BuyButton;
    eng::Ref<eng::GameObject> NoCashPanel;  // the not-enough-coins panel
    eng::Ref<eng::UIText> PriceText;        // price of the selected property
    int buyPrice = 0;
    int selectedGunPart = 0;  // 0 damage, 1 critical, 2 accuracy
    int showDamagePrice = 0, showCriticalPrice = 0, showAccuracyPrice = 0;
    eng::Ref<UpdateSliders> refUpdateSliders;
    eng::Ref<eng::GameObject> _DamageImage, _CriticalImage, _AccurateImage;  // highlights
    bool IsDamage = false, Iscritical = false, IsAccurate = false;
    eng::Ref<eng::GameObject> Tutorial;
    eng::Ref<eng::UIText> damagePriceText, criticalPriceText, accuratePriceText;
    int totalGuns = 0;
    int CurrentweaponIndex = 0;
    eng::Ref<eng::GameObject> playButton;
    eng::Ref<eng::UIText> gunNameText;  // the shown gun's name
    std::vector<std::string> gunNames;  // by gun index
    // Where the shown levels are written ("Lv 2"), one per property.
    eng::Ref<eng::UIText> damageLevelText, criticalLevelText, accuracyLevelText;
    // The gun showcase: shown while this screen is up.
    eng::Ref<eng::GameObject> showcase;
    // The back key leaves the screen (when it is a scene of its own).
    bool backKey = false;
    // Switches the front end's screens when the screen lives in the menu (screen 5 is the
    // loading screen); unset in a scene of its own.
    std::function<void(int)> setScreen;
    // Refreshes the menu's top bar (coins) when there is one.
    std::function<void()> refreshTopBar;
    // The screen name the top bar shows while this screen is up.
    std::function<void(const std::string&)> setTopBarName;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void NextPress();
    void PreviousPress();
    void Damage_BuyBtn_press();
    void Critical_BuyBtn_Press();
    void Accurate_BuyBtn_Press();
    void BuyButtonPress();
    void ActiveBuyButton();
    void NewDamagePress();
    void NewCriticalPress();
    void NewAccuracyPress();
    void StartGame();
    void OnPlayButton();
    void CrossPress();
    void OpenNoCashPanel();
    void OffBuyButton();
    void UpdatePrices();
    void OffHilightedImages();
    void ShowBuyButton();
    void CheckCash();

    // Dispatches the screen's button actions.
    void UIClicks(const std::string& action);

  private:
    void click();
    void highlight(bool on, eng::GameObject* which);
    void showGunName();
    float tutorialWait_ = -1.f;  // seconds until the tutorial shows, < 0 when not due
};

// The not-enough-coins panel: offers a rewarded video that pays coins.
class NoCashPanel : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> NoVideoPanel;   // "no video at the moment"
    eng::Ref<eng::GameObject> CongratsPanel;  // shown when the reward is paid
    int rewardCoins = 100;
    // Refreshes whatever shows the balance once the reward is paid.
    std::function<void()> onReward;

    void AddPress();
    void WatchVideo();
    void GiveReward();
    void CloseOfNoCashpanel();
    void CloseOfNoVideo();
    void CloseOfCongratsPanel();
};

}  // namespace dm
