/*
 * Runs a coin shop in immediate mode: it caches the stored balance and stock, draws the current
 * view on each pass and turns a press into a purchase or a change of view. Awake writes the
 * starting values before Start loads them. showStore makes the shop visible, its first drawn pass
 * stops time, and backFromMainView hides it and returns to the battle or the main menu. Flags for
 * the open screen and the pop-ups choose what is drawn, and a press ends the pass because those
 * flags may have just changed.
 */
#include "store/store.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/Names.h"
#include "core/PrefKeys.h"
#include "hud/UIController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiSystem.h"

namespace dm {
using eng::Prefs;

namespace {

// Writes def under key unless the key already holds a value.
void writeDefault(const std::string& key, int def) {
    // The test is for the key, not its value: a stored 0 counts as present, so a player who has
    // used up the starting medi-pack is not given another.
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, def);
}

}  // namespace

void store::Awake() {
    // In a menu scene the overlay shows itself at once.
    if (!is_game_play) is_store_selected = true;
    // This has to come before the first load: the loads fall back to 0, while some starting values
    // are 1.
    set_player_prefs();
}

void store::Start() {
    // get_count_of_items does not load the worn armour, so it is read here; later changes set the
    // field and the key together.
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
    // Armour type 0 starts with one unit and so shows as owned; the other types start at 0 and
    // must be bought.
    writeDefault(keys::shield(0), 1);
    for (int t = 1; t < max_type_of_shields; ++t) writeDefault(keys::shield(t), 0);
    writeDefault(keys::armour_selected, 0);
    // This stays 0 until the first purchase, which lets buy_armour_pack put that armour on
    // although type 0 is already owned.
    writeDefault(keys::armour_equipped, 0);
    writeDefault(keys::mini_gun_unlocked, 0);
    writeDefault(keys::rocket_launcher_unlocked, 0);
    shield_count_array.assign(size_t(max_type_of_shields), 0);
    for (int t = 0; t < max_type_of_shields; ++t)
        shield_count_array[size_t(t)] = Prefs::GetInt(keys::shield(t), 0);
}

// Stored values win: whatever was changed only in memory, for instance by set_count_ingame, is
// overwritten here.
void store::get_count_of_items() {
    total_coins = Prefs::GetInt(keys::total_coins, 0);
    total_medi_pack = Prefs::GetInt(keys::medic_pack_count, 0);
    total_missile_pack = Prefs::GetInt(keys::missilesCount, 0);
    total_air_strike_pack = Prefs::GetInt(keys::air_strike_count, 0);
    // The list is rebuilt to max_type_of_shields entries, so indexing by type below stays in range
    // whatever size it had.
    shield_count_array.assign(size_t(max_type_of_shields), 0);
    for (int t = 0; t < max_type_of_shields; ++t)
        shield_count_array[size_t(t)] = Prefs::GetInt(keys::shield(t), 0);
}

// A balance equal to the price is enough. With 1000 coins and 1 pack, the deal of 3 for 700 leaves
// 300 coins and 4 packs. The sum starts from the cached totals, so these must be current when it
// is called.
void store::buy_medic_pack(int count, int price) {
    if (total_coins < price) {
        // Closing the screen along with raising the prompt leaves the prompt alone on the main
        // view, and declining it leads back to the four categories.
        is_medi_pack_screen = false;
        show_not_enough_propmt = true;
        return;
    }
    total_coins -= price;
    total_medi_pack += count;
    // The new balance and the new stock go into one batch, so the payment and the goods are
    // committed together.
    eng::PrefsBatch()
        .SetInt(keys::total_coins, total_coins)
        .SetInt(keys::medic_pack_count, total_medi_pack)
        .Commit();
    get_count_of_items();
}

// Works as buy_medic_pack does, on the missile stock: a refusal changes no totals, and a sale ends
// with a reload from the keys.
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

// The same sequence for air strikes: 800 coins and the deal of 3 for 800 leave a balance of 0.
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
    // The type is checked before any coins are taken, so a type outside 0 to max_type_of_shields -
    // 1 costs nothing and changes nothing.
    if (type < 0 || type >= max_type_of_shields) return;
    total_coins -= price;
    // The list is public and may have been shortened, so it is grown before being indexed; the
    // added types count as 0 units.
    if (shield_count_array.size() < size_t(max_type_of_shields))
        shield_count_array.resize(size_t(max_type_of_shields), 0);
    shield_count_array[size_t(type)] += 1;
    eng::PrefsBatch b;
    b.SetInt(keys::total_coins, total_coins);
    b.SetInt(keys::shield(type), shield_count_array[size_t(type)]);
    // The first armour bought is put on at once.
    if (b.GetInt(keys::armour_equipped, 0) == 0) {
        // Field and key change together, so the armour view marks the new type at once and the
        // next Start reads the same one.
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

// These values last only until the next reload. A purchase made before that would add to them and
// store the result.
void store::set_count_ingame(int medic_kit_value, int missile_value, int air_strike_value) {
    total_medi_pack = medic_kit_value;
    total_air_strike_pack = air_strike_value;
    if (total_missile_pack >= missile_value) total_missile_pack = missile_value;
}

// This does not open the overlay; it changes where BACK leads, from the battle interface to
// loading the main menu.
void store::make_game_play_false() {
    is_game_play = false;
}

namespace {

using eng::GUI;
using eng::GUIStyle;

const glm::vec4 kInk{0.12f, 0.1f, 0.08f, 1.f};
const glm::vec4 kText{0.94f, 0.95f, 0.97f, 1.f};
const glm::vec4 kAccent{0.95f, 0.7f, 0.2f, 1.f};

GUIStyle textStyle(const char* name, int size, glm::vec4 colour, eng::TextAnchor align, bool bold) {
    GUIStyle s;
    s.name = name;
    s.fontSize = size;
    s.normal.textColor = colour;
    s.alignment = align;
    s.bold = bold;
    return s;
}

// A sprite over a rect in a colour.
void tex(const glm::vec4& r, const std::string& sprite, glm::vec4 colour) {
    // The GUI colour is shared by all drawing, so it is put back afterwards; otherwise everything
    // drawn later would take this tint.
    const glm::vec4 was = GUI::color;
    GUI::color = colour;
    GUI::DrawTexture(r, sprite);
    GUI::color = was;
}

// A button in the accent colour; true when clicked on this pass.
bool button(const glm::vec4& r, const std::string& text, const GUIStyle& style) {
    const glm::vec4 was = GUI::color;
    // The accent multiplies the current colour instead of replacing it, so a dimmed colour shows
    // through: grey 0.5 with alpha 0.8 gives 0.475, 0.35, 0.1, 0.8.
    GUI::color = was * kAccent;
    const bool hit = GUI::Button(r, eng::GUIContent(text), style);
    GUI::color = was;
    return hit;
}

}  // namespace

// Static, like overlaySkin, because the member initialisers call it while the object is still
// being built.
eng::GUIStyle store::buttonStyle() {
    GUIStyle s = textStyle("overlay button", 30, kInk, eng::TextAnchor::MiddleCenter, true);
    s.normal.background = "button";
    s.border = glm::vec4(24.f, 24.f, 20.f, 24.f);
    return s;
}

eng::GUISkin store::overlaySkin() {
    eng::GUISkin skin = eng::GUISkin::defaultSkin();
    // All 20 slots get the plain label style first, so indices 0 to 19 are valid; the special
    // slots are replaced afterwards, since assign discards what was there.
    skin.customStyles.assign(
        20, textStyle("overlay label", 26, kText, eng::TextAnchor::MiddleCenter, false));
    skin.customStyles[8] =
        textStyle("overlay coins", 34, kAccent, eng::TextAnchor::MiddleLeft, true);
    skin.customStyles[10] =
        textStyle("overlay count", 36, kText, eng::TextAnchor::MiddleLeft, true);
    skin.customStyles[12] =
        textStyle("overlay armour mark", 24, kText, eng::TextAnchor::MiddleLeft, true);
    skin.customStyles[11] =
        textStyle("overlay price", 34, kAccent, eng::TextAnchor::LowerCenter, true);
    skin.customStyles[17] =
        textStyle("overlay congratulation", 32, kText, eng::TextAnchor::MiddleCenter, true);
    skin.customStyles[19] =
        textStyle("overlay title", 44, kAccent, eng::TextAnchor::MiddleCenter, true);
    return skin;
}

void store::OnGUI() {
    if (!is_store_selected) {
        // Clearing this while hidden arms the next showing, whose first pass will stop time and
        // ignore clicks again.
        called = false;
        return;
    }
    // This check stands before the pause, so time is not stopped for an overlay that cannot be
    // drawn.
    if (!eng::UiSystem::find()) return;  // a world without an interface draws nothing
    const float sw = float(eng::Input::screenWidth()), sh = float(eng::Input::screenHeight());
    // Each axis is scaled on its own, so the canvas fills the screen without keeping its
    // proportions: at 1920 × 1080 the factors are 1.5 and 1.35, and a rect at 20, 10 lands at 30,
    // 13.5.
    GUI::matrix = glm::scale(glm::mat4(1.f), glm::vec3(sw / native_width, sh / native_height, 1.f));
    // The press that brought the overlay up ends on this pass: it must not land on the
    // button that happens to lie under it, so nothing clicks on the first pass.
    const bool firstPass = !called;
    // firstPass was taken before this flips the flag; in the other order it would be false on
    // every pass.
    if (!called) {
        eng::Time::setTimeScale(0.f);
        called = true;
    }
    // Buttons are still drawn while disabled, so the first pass looks complete but takes no press.
    GUI::enabled = !firstPass;
    tex({0, 0, native_width, native_height}, bg, {0.04f, 0.05f, 0.06f, 0.97f});
    tex(bg2R, bg2, {0.1f, 0.12f, 0.14f, 1.f});
    tex(store_barR, store_bar, {0.16f, 0.19f, 0.22f, 1.f});
    tex(coinsBgR, coinsBg, {0.f, 0.f, 0.f, 0.55f});
    tex({coinsBgR.x + 8.f, coinsBgR.y + 5.f, 40.f, 40.f}, "coin", glm::vec4(1.f));
    GUI::Label(total_coins_labelR, eng::GUIContent(std::to_string(total_coins)), skin.custom(8));
    GUI::Label({530, 10, 200, 50}, eng::GUIContent("STORE"), skin.custom(19));

    // A sub-view or a pop-up hides the main buttons, which share screen space with them and would
    // otherwise take the same press.
    const bool subView = is_medi_pack_screen || is_missile_pack_screen ||
                         is_air_strike_pack_screen || is_armour_pack_screen;
    if (!subView && !show_not_enough_propmt && !isWatched) {
        // Leaving the pass here keeps the rest from being drawn for a shop that has just closed.
        if (button(back_btnR, "BACK", back_btn)) return backFromMainView();
        if (button(medi_pack_btnR, "MEDI-PACKS", medi_pack_btn)) {
            is_medi_pack_screen = true;
            return;
        }
        if (button(missile_btnR, "MISSILES", missile_btn)) {
            is_missile_pack_screen = true;
            return;
        }
        if (button(air_strike_btnR, "AIR STRIKES", air_strike_btn)) {
            is_air_strike_pack_screen = true;
            return;
        }
        if (button(armour_btnR, "ARMOUR", armour_btn)) {
            is_armour_pack_screen = true;
            return;
        }
    }
    if (isWatched) {
        tex(congrats_barR, congrats_bar, {0.16f, 0.19f, 0.22f, 1.f});
        GUI::Label({700, 405.5f, 0, 0}, eng::GUIContent("Awarded with 50 coins."), skin.custom(17));
        if (button(congrats_bar_popUp_closeR, "X", congrats_bar_popUp_close)) {
            isWatched = false;
            return;
        }
    }
    if (show_not_enough_propmt) {
        tex(no_money_bgR, no_money_bg, {0.16f, 0.19f, 0.22f, 1.f});
        GUI::Label({no_money_bgR.x, no_money_bgR.y + 40.f, no_money_bgR.z, 120.f},
                   eng::GUIContent("Not enough coins."), skin.custom(19));
        if (isVideoAdAvailable) {
            if (button(yes_btnR, "WATCH VIDEO", yes_btn)) {
                show_not_enough_propmt = false;
                return;
            }
        } else {
            // No video to offer: the watch button stands there greyed out.
            GUI::enabled = false;
            const glm::vec4 was = GUI::color;
            GUI::color = glm::vec4(0.5f, 0.5f, 0.5f, 0.8f);
            // The result is ignored because the button is disabled; it is drawn only to keep its
            // place in the prompt.
            button(yes_btnR, "WATCH VIDEO", hover_watchBtn);
            GUI::color = was;
            // Goes back to the state of this pass, not simply to true, so NO THANKS also stays
            // inactive on the first pass.
            GUI::enabled = !firstPass;
        }
        if (button(no_btnR, "NO THANKS", no_btn)) {
            show_not_enough_propmt = false;
            return;
        }
    }
    // packView is given the purchase method and the flag of its screen, so one routine serves all
    // three pack kinds. False means a press was handled and the flags tested below may be out of
    // date.
    if (is_medi_pack_screen &&
        !packView(medi_pack_screen_btn, medi_pack_screen_btnR, medi_pack_deal, medi_prices,
                  medic_count_tex, medi_pack_labelR, total_medi_pack, "MEDI-PACK",
                  &store::buy_medic_pack, &is_medi_pack_screen))
        return;
    if (is_missile_pack_screen &&
        !packView(missile_screen_btn, missile_screen_btnR, missile_pack_deal, missile_prices,
                  missile_count_tex, missile_labelR, total_missile_pack, "MISSILE",
                  &store::buy_misisle_pack, &is_missile_pack_screen))
        return;
    if (is_air_strike_pack_screen &&
        !packView(air_strike_screen_btn, air_strike_screen_btnR, air_strike_pack_deal,
                  air_strike_prices, air_strike_count_tex, air_strike_labelR, total_air_strike_pack,
                  "AIR STRIKE", &store::buy_air_strike_pack, &is_air_strike_pack_screen))
        return;
    // Nothing is drawn after the armour view, so its result is not needed here.
    if (is_armour_pack_screen) armourView();
}

// Draws as many deals as the shortest of the three lists allows. The second medi-pack deal reads
// "3 MEDI-PACKS", and its price 700 is written at 540, 210, above its button at 510, 470. count is
// a copy taken before any purchase, so the method returns after buying without drawing it.
bool store::packView(const std::vector<GUIStyle>& styles, const std::vector<glm::vec4>& rects,
                     const std::vector<int>& deals, const std::vector<int>& prices,
                     const std::string& countTex, const glm::vec4& labelR, int count,
                     const char* name, void (store::*buy)(int, int), bool* open) {
    for (size_t i = 0; i < rects.size() && i < deals.size() && i < prices.size(); ++i) {
        const glm::vec4& r = rects[i];
        const std::string text = std::to_string(deals[i]) + " " + name + (deals[i] > 1 ? "S" : "");
        // A deal without a style of its own borrows the BACK look, so a short style list does not
        // cause a read past its end.
        const GUIStyle& style = i < styles.size() ? styles[i] : back_btn;
        if (button(r, text, style)) {
            (this->*buy)(deals[i], prices[i]);
            return false;
        }
        GUI::Label({r.x + 30.f, r.y - 260.f, r.z, r.w}, eng::GUIContent(std::to_string(prices[i])),
                   skin.custom(11));
    }
    // The main view uses this same rect for its BACK; the two do not meet, because the main
    // buttons are left out while a sub-view is open.
    if (button(back_btnR, "BACK", back_btn)) {
        *open = false;
        return false;
    }
    tex(item_count_texR, countTex, glm::vec4(1.f));
    GUI::Label(labelR, eng::GUIContent("X " + std::to_string(count)), skin.custom(10));
    return true;
}

// Shows BUY for a type with no units and a wear button for an owned one. Either press ends the
// drawing, since buying may close this screen and both may change which mark is right.
bool store::armourView() {
    for (size_t t = 0; t < armoue_screen_btnR.size() && t < size_t(max_type_of_shields); ++t) {
        const glm::vec4& r = armoue_screen_btnR[t];
        const GUIStyle& style = t < armour_screen_btn.size() ? armour_screen_btn[t] : back_btn;
        // Types count from 0 in the keys and from 1 on the buttons, so type 0 reads ARMOUR 1.
        const std::string n = std::to_string(t + 1);
        // One unit is enough to own a type, so this screen sells a type again only after its count
        // has dropped to 0.
        const bool owned = t < shield_count_array.size() && shield_count_array[t] >= 1;
        if (!owned) {
            const int price = t < armour_prices.size() ? armour_prices[t] : 0;
            if (button(r, "BUY " + n, style)) {
                buy_armour_pack(int(t), price);
                return false;
            }
            GUI::Label({r.x + 30.f, r.y - 260.f, r.z, r.w}, eng::GUIContent(std::to_string(price)),
                       skin.custom(11));
            // A type not owned has no worn or owned mark, so the rest of the loop body is skipped.
            continue;
        }
        if (button(r, "ARMOUR " + n, style)) {
            armour_type_euiped = int(t);
            // Stored at once because the choice is not part of the counts; without it the next
            // Start would bring back the earlier armour.
            Prefs::SetInt(keys::armour_selected, int(t));
            return false;
        }
        // One number holds the worn type, so at most one entry is marked WORN and choosing another
        // unmarks it.
        const bool on = armour_type_euiped == int(t);
        const glm::vec4 mark{r.x, r.y + 265.f, 250.f, 70.f};
        tex({mark.x, mark.y, 70.f, 70.f}, on ? equiped_tex : equipe_tex,
            on ? kAccent : glm::vec4(0.5f, 0.55f, 0.6f, 1.f));
        GUI::Label({mark.x + 78.f, mark.y, 130.f, mark.w}, eng::GUIContent(on ? "WORN" : "OWNED"),
                   skin.custom(12));
    }
    if (button(back_btnR, "BACK", back_btn)) {
        is_armour_pack_screen = false;
        return false;
    }
    return true;
}

void store::backFromMainView() {
    // The interface is restored only if the overlay was showing, so this test has to come before
    // the flag is cleared.
    if (is_store_selected) {
        // The joystick that was up when the store opened comes back (none when none was).
        if (joysticWasShown) {
            if (joystic1InUse && joystic)
                joystic->SetActive(true);
            else if (!joystic1InUse && joystic2)
                joystic2->SetActive(true);
        }
        if (storepanel) storepanel->SetActive(false);
    }
    // With this cleared, the next OnGUI pass draws nothing and resets the pause flag.
    is_store_selected = false;
    if (is_game_play) {
        if (UIController* hud = eng::FindObjectOfType<UIController>()) {
            eng::Time::setTimeScale(1.f);
            hud->hideStore();
        }
    } else {
        // Time was stopped when the overlay appeared, so it is set running before the menu scene
        // is loaded.
        eng::Time::setTimeScale(1.f);
        eng::World::current().loadScene(scenes::MainMenu);
    }
}

}  // namespace dm
