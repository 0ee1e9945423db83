#include "store/StoreManager.h"

namespace dm {

void StoreManager::Awake() {
    // to do
}

int StoreManager::GetTotalCoinsCount() const {
    return {};  // to do
}

void StoreManager::addCoins(int /*n*/) {
    // to do
}

void StoreManager::consumeCoins(int /*n*/) {
    // to do
}

int StoreManager::GetMediPackCount() const {
    return {};  // to do
}

void StoreManager::GiveMediPack(int /*n*/) {
    // to do
}

int StoreManager::GetMissileCount() const {
    return {};  // to do
}

void StoreManager::GiveMissile(int /*n*/) {
    // to do
}

int StoreManager::GetAirStrikeCount() const {
    return {};  // to do
}

void StoreManager::GiveAirStrike(int /*n*/) {
    // to do
}

int StoreManager::GetGernadesCount() const {
    return {};  // to do
}

void StoreManager::GiveGernades(int /*n*/) {
    // to do
}

int StoreManager::GetSelectedArmour() const {
    return {};  // to do
}

void StoreManager::SetSelectedArmour(int /*tier*/) {
    // to do
}

void StoreManager::SetSelectedArmourNone() {
    // to do
}

bool StoreManager::isArmourPurchased(int /*tier*/) const {
    return {};  // to do
}

void StoreManager::setArmourPurchased(int /*tier*/) {
    // to do
}

void StoreManager::consumeArmour(int /*tier*/) {
    // to do
}

int StoreManager::GetTotalSpins() const {
    return {};  // to do
}

void StoreManager::addSpins(int /*n*/) {
    // to do
}

void StoreManager::consumeSpin() {
    // to do
}

}  // namespace dm
