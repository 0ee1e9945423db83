#pragma once
// The one owner of the coin balance and the consumable stock (medi-packs, missiles, air
// strikes, grenades), the armour tiers and the spin count. Every call reads or writes the
// settings store at once; nothing is cached.
#include <string>
#include <vector>

#include "core/RunState.h"
#include "platform/scene/World.h"

namespace dm {

class StoreManager : public eng::Behaviour {
  public:
    std::vector<int> mediPackCoinPrice{200, 500, 800};          // coins per medi-pack pack tier
    std::vector<int> mediPackItemCount{1, 3, 5};                // medi-packs per tier
    std::vector<int> missilePackCoinPrice{100, 500, 1000};      // coins per missile pack tier
    std::vector<int> missilePackItemCount{1, 3, 5};             // missiles per tier
    std::vector<int> airStrikePackCoinPrice{100, 500, 1000};    // coins per air strike pack tier
    std::vector<int> airStrikePackItemCount{1, 3, 5};           // air strikes per tier
    std::vector<int> armourPackCoinPrice{200, 400, 600, 1000};  // coins per armour tier
    std::vector<int> armourPackItemCount{120, 140, 160, 200};   // armour value shown per tier
    // The first instance has registered (for the run).
    static bool& isCreated() { return RunState::current().storeManagerCreated; }

    // Keeps the first instance (surviving loads, registered in the game state); a later one
    // destroys its object.
    void Awake() override;

    // "TotalCoins".
    int GetTotalCoinsCount() const;
    // Adds n coins.
    void addCoins(int n);
    // Takes n coins (a negative balance counts as 0 first).
    void consumeCoins(int n);
    // "MedicPackCount".
    int GetMediPackCount() const;
    // Adds n medi-packs (-1 uses one).
    void GiveMediPack(int n);
    // "MissilesCount".
    int GetMissileCount() const;
    // Adds n missiles (-1 uses one).
    void GiveMissile(int n);
    // "AirStrikeCount".
    int GetAirStrikeCount() const;
    // Adds n air strikes (-1 uses one).
    void GiveAirStrike(int n);
    // "Gernades", 0 when absent.
    int GetGernadesCount() const;
    // Adds n grenades to ("Gernades", 1 when absent).
    void GiveGernades(int n);
    // Armour tier equipped for the next battle, -1 for none.
    int GetSelectedArmour() const;
    // Equips armour tier (-1 unequips).
    void SetSelectedArmour(int tier);
    // Unequips the armour.
    void SetSelectedArmourNone();
    // True when armour tier has been bought.
    bool isArmourPurchased(int tier) const;
    // Marks armour tier bought.
    void setArmourPurchased(int tier);
    // Marks armour tier not bought.
    void consumeArmour(int tier);
    // Daily spins available.
    int GetTotalSpins() const;
    // Adds n spins.
    void addSpins(int n);
    // Uses one spin (not below 0).
    void consumeSpin();

    // Purchases. Each checks the balance and, when it covers price, writes the new balance and
    // what was bought in ONE settings write, so a crash never leaves coins spent without the
    // goods; false (nothing written) when the balance is below price.
    // Takes price coins and adds count to the int under stockKey ("MedicPackCount", ...).
    bool buyStock(int price, const std::string& stockKey, int count);
    // Takes price coins, marks armour tier bought and equips it.
    bool buyArmour(int tier, int price);
};

}  // namespace dm
