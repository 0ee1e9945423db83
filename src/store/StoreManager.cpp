/*
 * Keeps coins, stock, armour and spins in the settings store, with each getter reading the stored
 * value afresh. One instance serves the whole run: the first Awake loads the price tables,
 * survives scene changes and registers itself in GameController. Screens buy through buyStock or
 * buyArmour, which check the balance and commit payment and goods together. The plain add and
 * consume calls write a single value and check no balance.
 */
#include "store/StoreManager.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "store/StorePrices.h"

namespace dm {
using eng::Prefs;

void StoreManager::Awake() {
    if (isCreated()) {
        // A later scene brought its own manager: the first one keeps serving.
        eng::Destroy(gameObject());
        // Leaving here keeps the registration in GameController pointing at the first instance,
        // not at the object being destroyed.
        return;
    }
    isCreated() = true;
    // The prices are in place before the manager is registered, so whoever finds it through
    // GameController reads the final tables.
    applyStorePrices(*this);
    eng::DontDestroyOnLoad(gameObject());
    GameController::Instance()->storeManager = this;
}

int StoreManager::GetTotalCoinsCount() const {
    return Prefs::GetInt(keys::TotalCoins, 0);
}

void StoreManager::addCoins(int n) {
    Prefs::SetInt(keys::TotalCoins, Prefs::GetInt(keys::TotalCoins, 0) + n);
}

// Does not check that the coins suffice: 20 stored and n = 50 leaves -30. Purchases that must be
// refused on a short balance go through buyStock or buyArmour.
void StoreManager::consumeCoins(int n) {
    // A negative stored balance counts as nothing before the price is taken.
    Prefs::SetInt(keys::TotalCoins, std::max(Prefs::GetInt(keys::TotalCoins, 0), 0) - n);
}

int StoreManager::GetMediPackCount() const {
    return Prefs::GetInt(keys::MedicPackCount, 0);
}

void StoreManager::GiveMediPack(int n) {
    Prefs::SetInt(keys::MedicPackCount, Prefs::GetInt(keys::MedicPackCount, 0) + n);
}

int StoreManager::GetMissileCount() const {
    return Prefs::GetInt(keys::MissilesCount, 0);
}

void StoreManager::GiveMissile(int n) {
    Prefs::SetInt(keys::MissilesCount, Prefs::GetInt(keys::MissilesCount, 0) + n);
}

int StoreManager::GetAirStrikeCount() const {
    return Prefs::GetInt(keys::AirStrikeCount, 0);
}

void StoreManager::GiveAirStrike(int n) {
    Prefs::SetInt(keys::AirStrikeCount, Prefs::GetInt(keys::AirStrikeCount, 0) + n);
}

int StoreManager::GetGernadesCount() const {
    return Prefs::GetInt(keys::Gernades, 0);
}

void StoreManager::GiveGernades(int n) {
    // An untouched grenade stock starts from one when something is added to it.
    Prefs::SetInt(keys::Gernades, Prefs::GetInt(keys::Gernades, 1) + n);
}

int StoreManager::GetSelectedArmour() const {
    return Prefs::GetInt(keys::SelectedArmour, -1);
}

void StoreManager::SetSelectedArmour(int tier) {
    Prefs::SetInt(keys::SelectedArmour, tier);
}

void StoreManager::SetSelectedArmourNone() {
    Prefs::SetInt(keys::SelectedArmour, -1);
}

bool StoreManager::isArmourPurchased(int tier) const {
    return Prefs::GetInt(keys::purchaseArmour(tier), 0) != 0;
}

void StoreManager::setArmourPurchased(int tier) {
    Prefs::SetInt(keys::purchaseArmour(tier), 1);
}

// Clears only the bought mark. The selected tier is a separate setting, so unequipping needs
// SetSelectedArmourNone as well.
void StoreManager::consumeArmour(int tier) {
    Prefs::SetInt(keys::purchaseArmour(tier), 0);
}

int StoreManager::GetTotalSpins() const {
    return Prefs::GetInt(keys::TotalSpins, 0);
}

void StoreManager::addSpins(int n) {
    Prefs::SetInt(keys::TotalSpins, Prefs::GetInt(keys::TotalSpins, 0) + n);
}

void StoreManager::consumeSpin() {
    // The floor is applied after the subtraction, so using a spin when none is left stores 0, not
    // -1.
    Prefs::SetInt(keys::TotalSpins, std::max(Prefs::GetInt(keys::TotalSpins, 0) - 1, 0));
}

namespace {

// The balance after paying price, by the rule of consumeCoins.
int paid(const eng::PrefsBatch& b, int price) {
    return std::max(b.GetInt(keys::TotalCoins, 0), 0) - price;
}

}  // namespace

bool StoreManager::buyStock(int price, const std::string& stockKey, int count) {
    eng::PrefsBatch b;
    // Only a balance strictly below the price is refused, so an exact one buys. With 500 coins,
    // price 500, count 3 and 2 items in stock, the commit leaves 0 coins and 5 items. Returning
    // here drops the batch before anything has been set in it.
    if (b.GetInt(keys::TotalCoins, 0) < price) return false;
    b.SetInt(keys::TotalCoins, paid(b, price));
    b.SetInt(stockKey, b.GetInt(stockKey, 0) + count);
    b.Commit();
    return true;
}

// Does not look at whether the tier is already bought and would charge for it again, so callers
// test isArmourPurchased first. The new tier replaces whichever one was equipped.
bool StoreManager::buyArmour(int tier, int price) {
    eng::PrefsBatch b;
    if (b.GetInt(keys::TotalCoins, 0) < price) return false;
    b.SetInt(keys::TotalCoins, paid(b, price));
    b.SetInt(keys::purchaseArmour(tier), 1);
    b.SetInt(keys::SelectedArmour, tier);
    b.Commit();
    return true;
}

}  // namespace dm
