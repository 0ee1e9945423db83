/*
 * Turns button actions into gun paging, property selection and coin purchases, then redraws what
 * depends on them. WeaponHandler supplies the gun index, stored levels and prices, while the
 * balance is read straight from the preferences, so a redraw has to follow the paging or the
 * commit. selectedGunPart carries the chosen property from a selector or direct-buy press to
 * CheckCash, which looks up its price and then either commits level and coins together or opens
 * the no-cash panel. That panel pays its reward from a rewarded-video call-back.
 */
#include "store/StoreWeaponUiController.h"

#include "ads/IntegrationManager.h"
#include "ads/RewardedVideo.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "core/UsageEvents.h"
#include "frontend/TopBarUiController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "store/StoreManager.h"
#include "store/WeaponHandler.h"

namespace dm {

namespace {

// Without a sound controller the press is silent.
void playClick() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

// Object references are optional: an unset one is skipped, so a scene may leave out panels or
// highlights.
void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Level 2 of a six-entry price list reads "Lv 2/6".
std::string levelText(int level, int top) {
    return "Lv " + std::to_string(level) + "/" + std::to_string(top);
}

}  // namespace

// --- bars ---

float UpdateSliders::damageBar(int level) {
    // Level 3 gives a fill of 0.325, and level 6, the highest in kMaxDamageLevel, gives 0.65.
    return float(level) * 0.65f / 6.f;
}
float UpdateSliders::criticalBar(int level) {
    // A level adds 0.1, so level 7 gives 0.7.
    return float(level) * 0.7f / 7.f;
}
float UpdateSliders::accuracyBar(int level) {
    // The factor 0.125 is one eighth: level 4 gives 0.425 and level 8 gives 0.85.
    return float(level) * 0.85f * 0.125f;
}

void UpdateSliders::Awake() {
    // A handler assigned beforehand is kept; the search is for an empty reference.
    if (!refWeaponHandler) refWeaponHandler = eng::FindObjectOfType<WeaponHandler>(true);
}

void UpdateSliders::UpdateAllLabels() {
    UpdateTotalCoins();
    UpdateDamageSlider();
    UpdateCriticalSlider();
    UpdateAccurateSlider();
}

void UpdateSliders::UpdateTotalCoins() {
    if (TotalCoinsText)
        TotalCoinsText->text = std::to_string(eng::Prefs::GetInt(keys::TotalCoins, 0));
}

void UpdateSliders::UpdateDamageSlider() {
    // With no handler or no image the bar keeps its previous fill.
    if (refWeaponHandler && DamageSlider)
        DamageSlider->setFillAmount(damageBar(refWeaponHandler->DamageTillNow()));
}
void UpdateSliders::UpdateCriticalSlider() {
    if (refWeaponHandler && CriticalSlider)
        CriticalSlider->setFillAmount(criticalBar(refWeaponHandler->CriticalTillNow()));
}
void UpdateSliders::UpdateAccurateSlider() {
    if (refWeaponHandler && AccurateSlider)
        AccurateSlider->setFillAmount(accuracyBar(refWeaponHandler->AccuracyTillNow()));
}

// --- tutorial ---

void WeaponsTutorials::ShowNext(int val) {
    if (val == 1) {
        setActive(step1, false);
        setActive(step2, true);
    } else if (val == 2) {
        setActive(step2, false);
        gameObject()->SetActive(false);
        // This key stops the screen's next Awake from arming the tutorial countdown. Awake tests
        // for the key's presence, so the stored value does not matter there.
        eng::Prefs::SetInt(keys::ShownWeaponTutorial, 1);
    }
}

// --- the screen ---

void StoreWeaponUiController::Awake() {
    if (!refUpdateSliders) refUpdateSliders = GetComponent<UpdateSliders>();
    // Arms a two-second countdown for Update; otherwise the default of -1 keeps it switched off.
    if (!eng::Prefs::HasKey(keys::ShownWeaponTutorial)) tutorialWait_ = 2.f;
}

void StoreWeaponUiController::Start() {
    // The handler has to be found first, because UpdatePrices and showGunName return at once
    // without it.
    if (!refweaponHandler) refweaponHandler = eng::FindObjectOfType<WeaponHandler>(true);
    if (refweaponHandler) totalGuns = int(refweaponHandler->TotalGuns.size());
    if (refUpdateSliders) refUpdateSliders->UpdateAllLabels();
    UpdatePrices();
    showGunName();
}

void StoreWeaponUiController::OnEnable() {
    setActive(showcase, true);
    if (setTopBarName) setTopBarName("Store");
}

void StoreWeaponUiController::OnDisable() {
    // OnEnable does not bring the play button back, so it stays hidden until OnPlayButton is
    // called again.
    setActive(playButton, false);
    setActive(showcase, false);
}

void StoreWeaponUiController::Update() {
    if (backKey && eng::Input::GetKeyDown("Escape")) CrossPress();
    // The tutorial opens once per countdown: with 0.01 s left and a 0.016 s frame the wait becomes
    // -0.006, the panel shows, and the negative value keeps later frames out of this branch.
    if (tutorialWait_ >= 0.f) {
        tutorialWait_ -= eng::Time::deltaTime();
        if (tutorialWait_ < 0.f) setActive(Tutorial, true);
    }
}

void StoreWeaponUiController::click() {
    playClick();
}

void StoreWeaponUiController::showGunName() {
    if (!refweaponHandler) return;
    CurrentweaponIndex = refweaponHandler->CurrentweaponIndex;
    // The cast turns a negative index into a huge one, so a single comparison covers both ends. A
    // gun without a name leaves the former text in place.
    if (gunNameText && size_t(CurrentweaponIndex) < gunNames.size())
        gunNameText->text = gunNames[size_t(CurrentweaponIndex)];
}

// The handler pages first, since the bars, prices and name are read for its current index. The
// selection belonged to the previous gun and is cleared; the buy button goes later, when the newly
// activated model's GunsRotate finds itself at rest.
void StoreWeaponUiController::NextPress() {
    if (refweaponHandler) refweaponHandler->NextGun();
    if (refUpdateSliders) refUpdateSliders->UpdateAllLabels();
    OffHilightedImages();
    UpdatePrices();
    showGunName();
    click();
}

void StoreWeaponUiController::PreviousPress() {
    if (refweaponHandler) refweaponHandler->PreviousGun();
    if (refUpdateSliders) refUpdateSliders->UpdateAllLabels();
    OffHilightedImages();
    UpdatePrices();
    showGunName();
    click();
}

// Clears the flags along with the images, so that the next selector press selects a property
// instead of toggling it off.
void StoreWeaponUiController::OffHilightedImages() {
    IsDamage = Iscritical = IsAccurate = false;
    setActive(_DamageImage, false);
    setActive(_CriticalImage, false);
    setActive(_AccurateImage, false);
}

void StoreWeaponUiController::highlight(bool on, eng::GameObject* which) {
    if (!on) return OffHilightedImages();
    setActive(_DamageImage, _DamageImage.get() == which);
    setActive(_CriticalImage, _CriticalImage.get() == which);
    setActive(_AccurateImage, _AccurateImage.get() == which);
}

void StoreWeaponUiController::UpdatePrices() {
    if (!refweaponHandler) return;
    struct Row {
        int price;
        eng::UIText* label;
    };
    const Row rows[3] = {{refweaponHandler->GetCurrent_DamagePrice(), damagePriceText.get()},
                         {refweaponHandler->GetCurrent_CriticalPrice(), criticalPriceText.get()},
                         {refweaponHandler->GetCurrent_Accuracyprice(), accuratePriceText.get()}};
    for (const Row& r : rows) {
        // A missing label skips its whole row, including the show or hide of the price group.
        if (!r.label) continue;
        // The price group is the label's parent: hidden at the top level.
        if (eng::Transform* group = r.label->transform()->parent())
            group->gameObject()->SetActive(r.price >= 0);
        // At the top level the price is -1, and that text goes into the group just hidden.
        r.label->text = std::to_string(r.price);
    }
    const WeaponHandler& h = *refweaponHandler;
    // The list lengths give the top levels for the labels. A gun without a price entry leaves the
    // level labels as they were.
    const WeaponHandler::Prices* p = size_t(h.CurrentweaponIndex) < h.UpdateAmoPrices.size()
                                         ? &h.UpdateAmoPrices[size_t(h.CurrentweaponIndex)]
                                         : nullptr;
    if (p) {
        if (damageLevelText)
            damageLevelText->text = levelText(h.DamageTillNow(), int(p->Damage.size()));
        if (criticalLevelText)
            criticalLevelText->text = levelText(h.CriticalTillNow(), int(p->Critical.size()));
        if (accuracyLevelText)
            accuracyLevelText->text = levelText(h.AccuracyTillNow(), int(p->Accuracy.size()));
    }
    if (refreshTopBar) refreshTopBar();
}

// Derives buyPrice afresh from the stored level of the selected property. Values other than 0 and
// 1 count as accuracy, as they do in WeaponHandler::LevelUp, and the result is -1 when no further
// level exists.
void StoreWeaponUiController::ShowBuyButton() {
    if (!refweaponHandler) return;
    switch (selectedGunPart) {
        case 0:
            buyPrice = refweaponHandler->GetCurrent_DamagePrice();
            break;
        case 1:
            buyPrice = refweaponHandler->GetCurrent_CriticalPrice();
            break;
        default:
            buyPrice = refweaponHandler->GetCurrent_Accuracyprice();
            break;
    }
    if (PriceText) PriceText->text = std::to_string(buyPrice);
}

// Selects the property without buying it; a second press deselects it. The model keeps its own
// flag in GunsRotate, which ShowDamageMovement flips in step with this one. selectedGunPart has to
// be set before ShowBuyButton, which reads it.
void StoreWeaponUiController::Damage_BuyBtn_press() {
    IsDamage = !IsDamage;
    Iscritical = IsAccurate = false;
    if (refweaponHandler) refweaponHandler->ShowDamageMovement();
    selectedGunPart = 0;
    ShowBuyButton();
    highlight(IsDamage, _DamageImage.get());
}

void StoreWeaponUiController::Critical_BuyBtn_Press() {
    Iscritical = !Iscritical;
    IsDamage = IsAccurate = false;
    if (refweaponHandler) refweaponHandler->ShowCriticalMovement();
    selectedGunPart = 1;
    ShowBuyButton();
    highlight(Iscritical, _CriticalImage.get());
}

void StoreWeaponUiController::Accurate_BuyBtn_Press() {
    IsAccurate = !IsAccurate;
    IsDamage = Iscritical = false;
    if (refweaponHandler) refweaponHandler->ShowAccurateMovement();
    selectedGunPart = 2;
    ShowBuyButton();
    highlight(IsAccurate, _AccurateImage.get());
}

void StoreWeaponUiController::CheckCash() {
    if (!refweaponHandler) return;
    // The price is looked up again because OffBuyButton leaves buyPrice at 0 and the direct-buy
    // methods change the property without pricing it. With a leftover 0 the level would cost
    // nothing.
    ShowBuyButton();
    // A property at its top level has nothing to sell.
    if (buyPrice < 0) return;
    // Having exactly the price is enough: 300 coins against a price of 300 leaves a balance of 0.
    if (eng::Prefs::GetInt(keys::TotalCoins, 0) < buyPrice) {
        OpenNoCashPanel();
        return;
    }
    // The level and the coins go in one settings write: never one without the other.
    eng::PrefsBatch b;
    refweaponHandler->LevelUp(selectedGunPart, b);
    b.SetInt(keys::TotalCoins, b.GetInt(keys::TotalCoins, 0) - buyPrice);
    b.Commit();
    // The redraws read stored values, so they come after the commit.
    if (refUpdateSliders) refUpdateSliders->UpdateAllLabels();
    UpdatePrices();
    // The price read here belongs to the level after the one just bought, or is -1 if that was the
    // last.
    switch (selectedGunPart) {
        case 0:
            showDamagePrice = refweaponHandler->GetCurrent_DamagePrice();
            break;
        case 1:
            showCriticalPrice = refweaponHandler->GetCurrent_CriticalPrice();
            break;
        default:
            showAccuracyPrice = refweaponHandler->GetCurrent_Accuracyprice();
            break;
    }
}

// Buys whichever property was chosen last, through a selector or a direct-buy press.
void StoreWeaponUiController::BuyButtonPress() {
    CheckCash();
}

void StoreWeaponUiController::ActiveBuyButton() {
    setActive(BuyButton, true);
    ShowBuyButton();
}

// Chooses and buys in one press, leaving the highlights and the model's pose untouched.
void StoreWeaponUiController::NewDamagePress() {
    selectedGunPart = 0;
    CheckCash();
    click();
}
void StoreWeaponUiController::NewCriticalPress() {
    selectedGunPart = 1;
    CheckCash();
    click();
}
void StoreWeaponUiController::NewAccuracyPress() {
    selectedGunPart = 2;
    CheckCash();
    click();
}

void StoreWeaponUiController::StartGame() {
    click();
    if (setScreen) setScreen(5);
    usage::gameEvent(EventName::OnLoading);
    if (IntegrationManager* ads = IntegrationManager::Instance())
        ads->GameEvent(EventName::OnLoading);
    eng::World::current().loadScene(scenes::Drenmoor);
}

// Reveals the button; entering the battle is left to the "Play" action.
void StoreWeaponUiController::OnPlayButton() {
    setActive(playButton, true);
}

void StoreWeaponUiController::CrossPress() {
    eng::World::current().loadScene(scenes::MainMenu);
    click();
}

void StoreWeaponUiController::OpenNoCashPanel() {
    setActive(NoCashPanel, true);
}

// Reached through WeaponHandler when a gun model goes back to rest. The zero is a cleared value,
// not a price, and ShowBuyButton replaces it before a purchase.
void StoreWeaponUiController::OffBuyButton() {
    setActive(BuyButton, false);
    buyPrice = 0;
}

void StoreWeaponUiController::UIClicks(const std::string& action) {
    using Fn = void (StoreWeaponUiController::*)();
    // Actions served by a single method. The first match runs and returns; a name found neither
    // here nor among the selectors does nothing.
    static const std::pair<const char*, Fn> table[] = {
        {"Next", &StoreWeaponUiController::NextPress},
        {"Previous", &StoreWeaponUiController::PreviousPress},
        {"Buy", &StoreWeaponUiController::BuyButtonPress},
        {"BuyDamage", &StoreWeaponUiController::NewDamagePress},
        {"BuyCritical", &StoreWeaponUiController::NewCriticalPress},
        {"BuyAccuracy", &StoreWeaponUiController::NewAccuracyPress},
        {"Play", &StoreWeaponUiController::StartGame},
        {"Close", &StoreWeaponUiController::CrossPress},
    };
    for (const auto& [name, fn] : table)
        if (action == name) return (this->*fn)();
    // A selector also brings up the buy button for the property it now shows.
    if (action == "SelectDamage" || action == "SelectCritical" || action == "SelectAccuracy") {
        if (action == "SelectDamage") Damage_BuyBtn_press();
        if (action == "SelectCritical") Critical_BuyBtn_Press();
        if (action == "SelectAccuracy") Accurate_BuyBtn_Press();
        // If the press deselected the property, no flag is set and the button is not shown; the
        // model's return to rest hides it.
        if (IsDamage || Iscritical || IsAccurate) ActiveBuyButton();
        click();
    }
}

// --- not enough coins ---

void NoCashPanel::AddPress() {
    // The call-back holds this reference and tests it before paying, since the video may end after
    // the panel has gone.
    eng::Ref<NoCashPanel> self(this);
    // The coins come in the rewarded-video call-back; a manager without a ready video does
    // nothing.
    if (askRewardedVideo([self] {
            if (self) self->GiveReward();
        }) == VideoAsk::NoManager)
        setActive(NoVideoPanel, true);
}

void NoCashPanel::WatchVideo() {
    AddPress();
}

void NoCashPanel::GiveReward() {
    setActive(CongratsPanel, true);
    // Without a store manager the reward is added to the stored balance directly: 40 coins and the
    // default reward of 100 give 140.
    StoreManager* inv = GameController::Instance()->storeManager.get();
    if (inv)
        inv->addCoins(rewardCoins);
    else
        eng::Prefs::SetInt(keys::TotalCoins, eng::Prefs::GetInt(keys::TotalCoins, 0) + rewardCoins);
    // Listeners and the top bar come after the payment so that they can show the new balance.
    if (onReward) onReward();
    if (auto* bar = eng::FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

void NoCashPanel::CloseOfNoCashpanel() {
    gameObject()->SetActive(false);
}

// Hides the message as well as the panel; otherwise it would still be up when the panel is next
// opened.
void NoCashPanel::CloseOfNoVideo() {
    setActive(NoVideoPanel, false);
    gameObject()->SetActive(false);
}

void NoCashPanel::CloseOfCongratsPanel() {
    setActive(CongratsPanel, false);
    gameObject()->SetActive(false);
}

}  // namespace dm
