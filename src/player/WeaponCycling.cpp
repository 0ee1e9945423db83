/*
 * Keeps one weapon of a list visible and steps between them. showOnly sets the starting state,
 * cycle later swaps the old weapon for another through the same takeIn, and drawLabels reads the
 * index they share. The weapons are driven by the messages TakeIn and TakeOut, so nothing here
 * depends on their component type.
 */
#include "player/WeaponCycling.h"

#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace dm::weapon_cycling {

namespace {

// Switches an object and its whole hierarchy on or off.
void setActiveRecursively(eng::GameObject* go, bool on) {
    if (!go) return;
    go->SetActive(on);
    for (eng::Transform* c : go->transform()->children()) setActiveRecursively(c->gameObject(), on);
}

const eng::GUIStyle& styleNamed(const std::string& name) {
    for (const eng::GUIStyle& s : eng::GUI::skin.customStyles)
        if (s.name == name) return s;
    // An unknown style name falls back to the plain label style, so the text is still drawn.
    return eng::GUI::skin.label;
}

void takeIn(eng::GameObject* w) {
    if (!w) return;
    // Activation comes first, so that the weapon's components are awake when the message arrives.
    setActiveRecursively(w, true);
    w->SendMessage("TakeIn");
}

}  // namespace

void showOnly(const WeaponList& weapons, int index) {
    for (auto& w : weapons) setActiveRecursively(w.get(), false);
    // An index outside the list leaves every weapon hidden.
    if (index < 0 || size_t(index) >= weapons.size()) return;
    takeIn(weapons[size_t(index)].get());
}

void drawLabels(const WeaponList& weapons, int index, const std::string& styleName) {
    if (weapons.empty() || index < 0 || size_t(index) >= weapons.size()) return;
    const eng::GUIStyle& style = styleNamed(styleName);
    eng::GameObject* w = weapons[size_t(index)].get();
    // The index counts from 0 but the label from 1: index 0 of 3 weapons reads "[ 1 / 3 ]".
    const std::string text = "[ " + std::to_string(index + 1) + " / " +
                             std::to_string(weapons.size()) + " ] : " + (w ? w->name : "");
    eng::GUI::Label({5.f, 5.f, 500.f, 20.f}, text, style);
    const float x = float(eng::Input::screenWidth()) - 205.f;
    eng::GUI::Label({x, 5.f, 500.f, 20.f}, "1 - Previous Weapon", style);
    eng::GUI::Label({x, 25.f, 500.f, 20.f}, "2 - Next Weapon", style);
    eng::GUI::Label({x, 45.f, 500.f, 20.f}, "LMB - Play Fire Animation", style);
    eng::GUI::Label({x, 65.f, 500.f, 20.f}, "R - Play Reload Animation", style);
}

// weapons and index are references used again after the wait, so both must outlive the sequence.
eng::Sequence cycle(WeaponList& weapons, int& index, int step,
                    std::function<float(eng::GameObject*)> takeOutTime) {
    const int count = int(weapons.size());
    if (count == 0 || index < 0 || index >= count) co_return;
    eng::GameObject* out = weapons[size_t(index)].get();
    if (out) out->SendMessage("TakeOut");
    co_await eng::Wait::seconds(takeOutTime ? takeOutTime(out) : 1.f);
    // Read from the list again, since the raw pointer taken before the wait may be stale by now.
    setActiveRecursively(weapons[size_t(index)].get(), false);
    // Adding count keeps the sum from going negative: with 3 weapons, index 0 and step -1 give (0
    // - 1 + 3) % 3 = 2. This holds for steps down to -count.
    index = (index + step + count) % count;
    takeIn(weapons[size_t(index)].get());
}

}  // namespace dm::weapon_cycling
