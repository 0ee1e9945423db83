#include "store/store.h"

namespace dm {

void store::Awake() {
    // to do
}

void store::Start() {
    // to do
}

void store::OnEnable() {
    // to do
}

void store::OnDisable() {
    // to do
}

void store::set_player_prefs() {
    // to do
}

void store::get_count_of_items() {
    // to do
}

void store::buy_medic_pack(int /*count*/, int /*price*/) {
    // to do
}

void store::buy_misisle_pack(int /*count*/, int /*price*/) {
    // to do
}

void store::buy_air_strike_pack(int /*count*/, int /*price*/) {
    // to do
}

void store::buy_armour_pack(int /*type*/, int /*price*/) {
    // to do
}

void store::coins_increased() {
    // to do
}

void store::showStore() {
    // to do
}

void store::set_count_ingame(int /*medic_kit_value*/, int /*missile_value*/,
                             int /*air_strike_value*/) {
    // to do
}

}  // namespace dm
