#pragma once
// The coin store's screens, one shown at a time: index 1 the main screen, 2 to 4 the pack
// screens, 5 the not-enough-coins screen. Sells consumable packs and armour tiers through
// the inventory and closes back into the battle or the menu.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class StoreManager;

class StoreUIController : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> storeScreens;     // screen objects by index
    int storeScreenId = 1;                                   // the screen shown
    int previousScreenId = 1;                                // the screen before the last switch
    eng::Ref<eng::UIText> totalCoins;                        // coin balance
    eng::Ref<eng::UIText> mediPackTotalCount;                // medi-packs owned
    eng::Ref<eng::UIText> missilePackTotalCount;             // missiles owned
    eng::Ref<eng::UIText> airStrikePackTotalCount;           // air strikes owned
    std::vector<eng::Ref<eng::UIText>> mediPackValues;       // medi-packs per tier
    std::vector<eng::Ref<eng::UIText>> mediPackCost;         // coins per medi-pack tier
    std::vector<eng::Ref<eng::UIText>> missilePackValues;    // missiles per tier
    std::vector<eng::Ref<eng::UIText>> missilePackCost;      // coins per missile tier
    std::vector<eng::Ref<eng::UIText>> airStrikePackValues;  // air strikes per tier
    std::vector<eng::Ref<eng::UIText>> airStrikePackCost;    // coins per air strike tier
    std::vector<eng::Ref<eng::UIText>> armourPackValues;     // armour value per tier
    std::vector<eng::Ref<eng::UIText>> armourPackCost;       // coins per armour tier
    std::vector<std::string> armourEquippedTextures;         // sprites: [0] bought, [1] on
    std::vector<eng::Ref<eng::UIImage>> armourEquipBtns;     // one per armour tier
    eng::Ref<StoreManager> refStoreManager;                  // the inventory
    // Closing leads to the main menu scene (the store's own scene, where nothing else is to
    // go back to).
    bool closeLoadsMainMenu = false;

    // Makes sure an inventory exists, fills the labels and shows the current screen.
    void Awake() override;
    // Fills the labels and shows the current screen.
    void OnEnable() override;
    // Hides every screen and selects the main screen for the next opening.
    void OnDisable() override;
    // Back key.
    void Update() override;

    // The four counters.
    void UpdateUI();
    // Counters, tier values and prices, armour buttons.
    void SetInitialValues();
    // Armour values, prices and the bought / equipped looks.
    void SetInitialForArmour();
    // Opens screen id.
    void MainScreenitemClicked(int id);
    // Buys medi-pack tier.
    void MediPackClicked(int tier);
    // Buys missile tier.
    void MissilePackClicked(int tier);
    // Buys air strike tier.
    void AirStrikePackClicked(int tier);
    // Equips or buys armour tier.
    void ArmourPackClicked(int tier);
    // Opens the not-enough-coins screen.
    void notEnoughCoins();
    // Back: to the previous screen, or closes the store.
    void BackClicked();

  private:
    StoreManager* inventory();
    void showScreen(int id, bool on);
    void buyPack(int tier, const std::vector<int>& prices, const std::vector<int>& counts,
                 const std::string& stockKey);
};

}  // namespace dm
