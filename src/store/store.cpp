#include "store/store.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::Prefs;

namespace {

// Writes def under key unless the key already holds a value.
void writeDefault(const std::string& key, int def) {
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, def);
}

}  // namespace

void store::Awake() {
    // In a menu scene the overlay shows itself at once.
    if (!is_game_play) is_store_selected = true;
    set_player_prefs();
}

void store::Start() {
    armour_type_euiped = Prefs::GetInt(keys::armour_selected, 0);
    get_count_of_items();
    show_not_enough_propmt = false;
}

void store::OnEnable() {
    get_count_of_items();
}

void store::OnDisable() {
    get_count_of_items();
}

void store::set_player_prefs() {
    writeDefault(keys::total_coins, 0);
    writeDefault(keys::air_strike_count, 1);
    writeDefault(keys::medic_pack_count, 1);
    writeDefault(keys::missilesCount, 1);
    writeDefault(keys::shield(0), 1);
    for (int t = 1; t < max_type_of_shields; ++t) writeDefault(keys::shield(t), 0);
    writeDefault(keys::armour_selected, 0);
    writeDefault(keys::armour_equipped, 0);
    writeDefault(keys::mini_gun_unlocked, 0);
    writeDefault(keys::rocket_launcher_unlocked, 0);
    shield_count_array.assign(size_t(max_type_of_shields), 0);
    for (int t = 0; t < max_type_of_shields; ++t)
        shield_count_array[size_t(t)] = Prefs::GetInt(keys::shield(t), 0);
}

void store::get_count_of_items() {
    total_coins = Prefs::GetInt(keys::total_coins, 0);
    total_medi_pack = Prefs::GetInt(keys::medic_pack_count, 0);
    total_missile_pack = Prefs::GetInt(keys::missilesCount, 0);
    total_air_strike_pack = Prefs::GetInt(keys::air_strike_count, 0);
    shield_count_array.assign(size_t(max_type_of_shields), 0);
    for (int t = 0; t < max_type_of_shields; ++t)
        shield_count_array[size_t(t)] = Prefs::GetInt(keys::shield(t), 0);
}

void store::buy_medic_pack(int count, int price) {
    if (total_coins < price) {
        is_medi_pack_screen = false;
        show_not_enough_propmt = true;
        return;
    }
    total_coins -= price;
    total_medi_pack += count;
    eng::PrefsBatch()
        .SetInt(keys::total_coins, total_coins)
        .SetInt(keys::medic_pack_count, total_medi_pack)
        .Commit();
    get_count_of_items();
}

void store::buy_misisle_pack(int count, int price) {
    if (total_coins < price) {
        is_missile_pack_screen = false;
        show_not_enough_propmt = true;
        return;
    }
    total_coins -= price;
    total_missile_pack += count;
    eng::PrefsBatch()
        .SetInt(keys::total_coins, total_coins)
        .SetInt(keys::missilesCount, total_missile_pack)
        .Commit();
    get_count_of_items();
}

void store::buy_air_strike_pack(int count, int price) {
    if (total_coins < price) {
        is_air_strike_pack_screen = false;
        show_not_enough_propmt = true;
        return;
    }
    total_coins -= price;
    total_air_strike_pack += count;
    eng::PrefsBatch()
        .SetInt(keys::total_coins, total_coins)
        .SetInt(keys::air_strike_count, total_air_strike_pack)
        .Commit();
    get_count_of_items();
}

void store::buy_armour_pack(int type, int price) {
    if (total_coins < price) {
        is_armour_pack_screen = false;
        show_not_enough_propmt = true;
        return;
    }
    if (type < 0 || type >= max_type_of_shields) return;
    total_coins -= price;
    if (shield_count_array.size() < size_t(max_type_of_shields))
        shield_count_array.resize(size_t(max_type_of_shields), 0);
    shield_count_array[size_t(type)] += 1;
    eng::PrefsBatch b;
    b.SetInt(keys::total_coins, total_coins);
    b.SetInt(keys::shield(type), shield_count_array[size_t(type)]);
    // The first armour bought is put on at once.
    if (b.GetInt(keys::armour_equipped, 0) == 0) {
        armour_type_euiped = type;
        b.SetInt(keys::armour_selected, type);
        b.SetInt(keys::armour_equipped, 1);
    }
    b.Commit();
    get_count_of_items();
}

void store::coins_increased() {
    get_count_of_items();
}

void store::showStore() {
    get_count_of_items();
    is_store_selected = true;
}

void store::set_count_ingame(int medic_kit_value, int missile_value, int air_strike_value) {
    total_medi_pack = medic_kit_value;
    total_air_strike_pack = air_strike_value;
    if (total_missile_pack >= missile_value) total_missile_pack = missile_value;
}

}  // namespace dm
