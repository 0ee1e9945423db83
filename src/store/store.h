#pragma once
// The older immediate-mode store overlay: its own coin balance and stock under the
// lower-case key family, and its own prices.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class store : public eng::Behaviour {
  public:
    int total_coins = 0;                                           // cached "total_coins"
    int total_medi_pack = 0;                                       // cached "medic_pack_count"
    int total_missile_pack = 0;                                    // cached "missilesCount"
    int total_air_strike_pack = 0;                                 // cached "air_strike_count"
    int max_type_of_shields = 5;                                   // armour types
    std::vector<int> shield_count_array = std::vector<int>(5, 0);  // units owned by armour type
    int armour_type_euiped = 0;                                    // equipped armour type
    bool is_game_play = false;                           // the overlay lives in the battle scene
    bool is_store_selected = false;                      // the overlay is visible
    bool is_medi_pack_screen = false;                    // the medi-pack screen is open
    bool is_missile_pack_screen = false;                 // the missile screen is open
    bool is_air_strike_pack_screen = false;              // the air strike screen is open
    bool is_armour_pack_screen = false;                  // the armour screen is open
    bool show_not_enough_propmt = false;                 // the not-enough-coins prompt is shown
    std::vector<int> medi_prices{400, 700, 1000};        // coins per medi-pack deal
    std::vector<int> medi_pack_deal{1, 3, 5};            // medi-packs per deal
    std::vector<int> missile_prices{200, 500, 700};      // coins per missile deal
    std::vector<int> missile_pack_deal{1, 3, 5};         // missiles per deal
    std::vector<int> air_strike_prices{400, 800, 1200};  // coins per air strike deal
    std::vector<int> air_strike_pack_deal{1, 3, 5};      // air strikes per deal
    std::vector<int> armour_prices{700, 800, 900, 1000, 1100};  // coins per armour type

    // Shows itself in a menu scene and writes the missing defaults.
    void Awake() override;
    // Reads the equipped armour and the counts.
    void Start() override;
    // Reloads the counts.
    void OnEnable() override;
    // Reloads the counts.
    void OnDisable() override;
    // Writes the defaults of every absent key and reads the armour counts.
    void set_player_prefs();
    // Reloads the cached counts from the keys.
    void get_count_of_items();
    // Buys count medi-packs for price.
    void buy_medic_pack(int count, int price);
    // Buys count missiles for price.
    void buy_misisle_pack(int count, int price);
    // Buys count air strikes for price.
    void buy_air_strike_pack(int count, int price);
    // Buys one armour unit of type for price.
    void buy_armour_pack(int type, int price);
    // Reloads the counts.
    void coins_increased();
    // Reloads the counts and shows the overlay.
    void showStore();
    // Sets the in-memory counts (nothing is stored).
    void set_count_ingame(int medic_kit_value, int missile_value, int air_strike_value);
};

}  // namespace dm
