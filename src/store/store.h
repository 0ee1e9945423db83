#pragma once
// The older immediate-mode store overlay: its own coin balance and stock under the
// lower-case key family, and its own prices.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"
#include "platform/ui/GUIStyle.h"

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

    // Drawing, on a 1280 × 800 canvas stretched over the screen. Rects are x, y, w, h.
    static constexpr float native_width = 1280.f;
    static constexpr float native_height = 800.f;
    eng::GUISkin skin =
        overlaySkin();  // custom styles: 8 coins, 10 count, 11 price, 12 armour mark, 17, 19
    std::string bg = "", bg2 = "panel", store_bar = "panel", coinsBg = "panel";
    glm::vec4 bg2R{90, 90, 1100, 650}, store_barR{0, 0, 1280, 70}, coinsBgR{1010, 10, 250, 50};
    glm::vec4 total_coins_labelR{1060, 10, 190, 50};
    eng::GUIStyle back_btn = buttonStyle();
    glm::vec4 back_btnR{20, 10, 170, 50};
    eng::GUIStyle medi_pack_btn = buttonStyle(), missile_btn = buttonStyle(),
                  armour_btn = buttonStyle(), air_strike_btn = buttonStyle();
    glm::vec4 medi_pack_btnR{130, 250, 240, 260}, missile_btnR{400, 250, 240, 260},
        air_strike_btnR{670, 250, 240, 260}, armour_btnR{940, 250, 240, 260};
    std::vector<eng::GUIStyle> medi_pack_screen_btn = std::vector<eng::GUIStyle>(3, buttonStyle());
    std::vector<glm::vec4> medi_pack_screen_btnR{
        {190, 470, 260, 180}, {510, 470, 260, 180}, {830, 470, 260, 180}};
    std::vector<eng::GUIStyle> missile_screen_btn = std::vector<eng::GUIStyle>(3, buttonStyle());
    std::vector<glm::vec4> missile_screen_btnR = medi_pack_screen_btnR;
    std::vector<eng::GUIStyle> air_strike_screen_btn = std::vector<eng::GUIStyle>(3, buttonStyle());
    std::vector<glm::vec4> air_strike_screen_btnR = medi_pack_screen_btnR;
    std::vector<eng::GUIStyle> armour_screen_btn = std::vector<eng::GUIStyle>(5, buttonStyle());
    std::vector<glm::vec4> armoue_screen_btnR{{100, 330, 200, 160},
                                              {320, 330, 200, 160},
                                              {540, 330, 200, 160},
                                              {760, 330, 200, 160},
                                              {980, 330, 200, 160}};
    std::string medic_count_tex = "medipack", missile_count_tex = "missile",
                air_strike_count_tex = "airstrike";
    glm::vec4 item_count_texR{860, 110, 60, 60};
    glm::vec4 medi_pack_labelR{930, 110, 240, 60}, missile_labelR = medi_pack_labelR,
                                                   air_strike_labelR = medi_pack_labelR;
    std::string equipe_tex = "button", equiped_tex = "star", current_equipe_tex = "star";
    std::string no_money_bg = "panel";
    glm::vec4 no_money_bgR{340, 220, 600, 360};
    eng::GUIStyle yes_btn = buttonStyle(), no_btn = buttonStyle(), hover_watchBtn = buttonStyle();
    glm::vec4 yes_btnR{380, 470, 250, 70}, no_btnR{650, 470, 250, 70};
    std::string congrats_bar = "panel";
    glm::vec4 congrats_barR{340, 300, 600, 210};
    eng::GUIStyle congrats_bar_popUp_close = buttonStyle();
    glm::vec4 congrats_bar_popUp_closeR{870, 310, 60, 60};
    eng::Ref<eng::GameObject> joystic, joystic2, storepanel;  // the battle interface's

    bool called = false;              // the pause has been applied for this showing
    bool isVideoAdAvailable = false;  // the not-enough prompt offers a video
    bool isWatched = false;           // the video reward's pop-up is up
    bool joystic1InUse = true;        // the first joystick layout was up when the store opened
    bool joysticWasShown = true;      // a joystick was up when the store opened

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
    // The overlay now lives in a menu scene.
    void make_game_play_false();
    // Draws the overlay while it is selected (pausing the game once per showing).
    void OnGUI() override;
    // Back from the main view: the joystick back, the overlay away, time running again, and in
    // a menu scene back to the main menu.
    void backFromMainView();

    // The skin and button look the overlay is built with.
    static eng::GUISkin overlaySkin();
    static eng::GUIStyle buttonStyle();

  private:
    // One pack kind's sub-view; false once a press changed the view (stop drawing this pass).
    bool packView(const std::vector<eng::GUIStyle>& styles, const std::vector<glm::vec4>& rects,
                  const std::vector<int>& deals, const std::vector<int>& prices,
                  const std::string& countTex, const glm::vec4& labelR, int count, const char* name,
                  void (store::*buy)(int, int), bool* open);
    bool armourView();
};

}  // namespace dm
