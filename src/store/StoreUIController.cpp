/*
 * Runs the coin store as a set of numbered screens, with storeScreenId naming the one on show.
 * Awake and OnEnable fill the labels from StoreManager and show that screen, and OnDisable hides
 * everything and goes back to screen 1. Pack clicks meet in buyPack, which leaves the payment to
 * StoreManager and moves to screen 5 when coins are short. BackClicked either returns from screen
 * 5 or closes the store into whatever is behind it: the battle HUD, the menu screens or the main
 * menu scene.
 */
#include "store/StoreUIController.h"

#include <string>

#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/UIScreensHandler.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "player/AllGameControllers.h"
#include "player/JoystickEnabler.h"
#include "store/ArmourButtons.h"
#include "store/StoreManager.h"

namespace dm {

namespace {

void setText(const eng::Ref<eng::UIText>& t, int v) {
    if (t) t->text = std::to_string(v);
}

void fillTier(const std::vector<eng::Ref<eng::UIText>>& labels, const std::vector<int>& values) {
    // Stops at the shorter list. Surplus labels keep their text and surplus values are not shown.
    for (size_t i = 0; i < labels.size() && i < values.size(); ++i) setText(labels[i], values[i]);
}

}  // namespace

// Searches the scene first and falls back on the manager registered in GameController, then keeps
// what it found. Callers still have to handle null.
StoreManager* StoreUIController::inventory() {
    if (!refStoreManager) {
        refStoreManager = eng::FindObjectOfType<StoreManager>();
        if (!refStoreManager) refStoreManager = GameController::Instance()->storeManager;
    }
    return refStoreManager.get();
}

// Ignores an index outside the list and an empty slot, which lets callers pass storeScreenId
// without checking it.
void StoreUIController::showScreen(int id, bool on) {
    if (id >= 0 && size_t(id) < storeScreens.size() && storeScreens[size_t(id)])
        storeScreens[size_t(id)]->SetActive(on);
}

void StoreUIController::Awake() {
    // A manager is added only when none can be found. StoreManager destroys the object it sits on
    // when another instance came first, and here that object would be the store itself.
    if (!eng::FindObjectOfType<StoreManager>() && !GameController::Instance()->storeManager)
        gameObject()->AddComponent<StoreManager>();
    inventory();
    SetInitialValues();
    if (!storeScreens.empty()) showScreen(storeScreenId, true);
}

void StoreUIController::OnEnable() {
    SetInitialValues();
    showScreen(storeScreenId, true);
}

void StoreUIController::OnDisable() {
    showScreen(storeScreenId, false);
    // Reset after the current screen is hidden, since the line above still needs the old index.
    // The next OnEnable then opens the main screen.
    if (!storeScreens.empty()) storeScreenId = 1;
    // Also hides screens that were left active without being the current one.
    for (size_t i = 0; i < storeScreens.size(); ++i) showScreen(int(i), false);
}

void StoreUIController::Update() {
    if (eng::Input::GetKeyDown("Escape")) BackClicked();
}

void StoreUIController::UpdateUI() {
    StoreManager* s = inventory();
    if (!s) return;
    setText(totalCoins, s->GetTotalCoinsCount());
    setText(mediPackTotalCount, s->GetMediPackCount());
    setText(missilePackTotalCount, s->GetMissileCount());
    setText(airStrikePackTotalCount, s->GetAirStrikeCount());
}

void StoreUIController::SetInitialValues() {
    UpdateUI();
    StoreManager* s = inventory();
    if (!s) return;
    fillTier(mediPackValues, s->mediPackItemCount);
    fillTier(mediPackCost, s->mediPackCoinPrice);
    fillTier(missilePackValues, s->missilePackItemCount);
    fillTier(missilePackCost, s->missilePackCoinPrice);
    fillTier(airStrikePackValues, s->airStrikePackItemCount);
    fillTier(airStrikePackCost, s->airStrikePackCoinPrice);
    SetInitialForArmour();
}

void StoreUIController::SetInitialForArmour() {
    StoreManager* s = inventory();
    if (!s) return;
    fillTier(armourPackValues, s->armourPackItemCount);
    fillTier(armourPackCost, s->armourPackCoinPrice);
    for (size_t t = 0; t < armourEquipBtns.size(); ++t) {
        const auto& b = armourEquipBtns[t];
        if (!b || !s->isArmourPurchased(int(t))) continue;
        b->gameObject()->SetActive(true);
        if (!armourEquippedTextures.empty()) b->sprite = armourEquippedTextures[0];
    }
    // Runs after the loop so that the equipped sprite replaces the bought one on the selected
    // tier. The check for a negative value comes before the cast, because -1 means no armour and
    // would turn into a huge index.
    const int on = s->GetSelectedArmour();
    if (on >= 0 && size_t(on) < armourEquipBtns.size() && armourEquipBtns[size_t(on)] &&
        armourEquippedTextures.size() > 1)
        armourEquipBtns[size_t(on)]->sprite = armourEquippedTextures[1];
}

void StoreUIController::MainScreenitemClicked(int id) {
    showScreen(storeScreenId, false);
    // Saved before storeScreenId changes, because Back on screen 5 returns to it. A failed
    // purchase on screen 2 stores 2 here and shows 5; Back then shows 2 again.
    previousScreenId = storeScreenId;
    storeScreenId = id;
    showScreen(storeScreenId, true);
}

// A tier missing from either list is ignored without a message. With the built-in medi-pack
// tables, tier 1 costs 500 coins and adds 3 packs. The counters are rewritten after a refusal as
// well, which only shows the same numbers again.
void StoreUIController::buyPack(int tier, const std::vector<int>& prices,
                                const std::vector<int>& counts, const std::string& stockKey) {
    StoreManager* s = inventory();
    if (!s || tier < 0 || size_t(tier) >= prices.size() || size_t(tier) >= counts.size()) return;
    if (!s->buyStock(prices[size_t(tier)], stockKey, counts[size_t(tier)])) notEnoughCoins();
    UpdateUI();
}

void StoreUIController::MediPackClicked(int tier) {
    StoreManager* s = inventory();
    if (s) buyPack(tier, s->mediPackCoinPrice, s->mediPackItemCount, keys::MedicPackCount);
}

void StoreUIController::MissilePackClicked(int tier) {
    StoreManager* s = inventory();
    if (s) buyPack(tier, s->missilePackCoinPrice, s->missilePackItemCount, keys::MissilesCount);
}

void StoreUIController::AirStrikePackClicked(int tier) {
    StoreManager* s = inventory();
    if (s)
        buyPack(tier, s->airStrikePackCoinPrice, s->airStrikePackItemCount, keys::AirStrikeCount);
}

void StoreUIController::ArmourPackClicked(int tier) {
    switch (ArmourButtons{armourEquipBtns, armourEquippedTextures}.press(inventory(), tier)) {
        case ArmourButtons::Pressed::Nothing:
        case ArmourButtons::Pressed::Equipped:
            // Nothing to pay and nothing refused, so neither the counters nor the screen change.
            return;
        case ArmourButtons::Pressed::NoCash:
            notEnoughCoins();
            break;
        case ArmourButtons::Pressed::Bought:
            break;
    }
    UpdateUI();
}

void StoreUIController::notEnoughCoins() {
    // Going through the normal switch records the current screen, so Back can return to it.
    MainScreenitemClicked(5);
}

// The cases that return keep the store open; those that break go on to the closing code below.
// Back on a pack screen (2 to 4) therefore closes the store directly instead of stepping to the
// main screen first.
void StoreUIController::BackClicked() {
    switch (storeScreenId) {
        case 0:
            if (auto* j = eng::FindObjectOfType<JoystickEnabler>()) j->enableJoystick();
            return;
        // previousScreenId is left as it is; only storeScreenId moves back, and the store stays
        // open.
        case 5:
            showScreen(5, false);
            storeScreenId = previousScreenId;
            showScreen(storeScreenId, true);
            return;
        case 2:
        case 3:
        case 4:
            // The next opening starts on the main screen.
            showScreen(storeScreenId, false);
            storeScreenId = 1;
            showScreen(1, true);
            break;
        case 1:
            break;
        // An index with no Back behaviour of its own does nothing.
        default:
            return;
    }
    // Closing the store.
    if (UIController* hud = eng::FindObjectOfType<UIController>()) {
        gameObject()->SetActive(false);
        hud->hideStore();  // the labels, and the blocker behind the store goes with it
        // When the game was already paused behind the store, time, crosshair and sound stay as
        // they are, and it comes back still paused.
        if (!hud->IsPause) {
            if (auto* set = eng::FindObjectOfType<AllGameControllers>()) set->ShowCrossHair();
            eng::Time::setTimeScale(1.f);
            if (eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera))
                if (auto* l = cam->GetComponent<eng::AudioListener>()) l->setEnabled(true);
        }
    }
    // Checked whether or not a HUD was found. The menu's own screens come first; the scene is
    // loaded only when there are none and closeLoadsMainMenu is set, so a store opened in battle
    // does not leave the battle.
    if (UIScreensHandler* screens = eng::FindObjectOfType<UIScreensHandler>()) {
        screens->setScreen(screen::MainMenu);
    } else if (closeLoadsMainMenu) {
        eng::World::current().loadScene(scenes::MainMenu);
    }
}

}  // namespace dm
