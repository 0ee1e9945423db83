#include "player/WeaponSwitchercs.h"

#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace dm {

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
    return eng::GUI::skin.label;
}

}  // namespace

void WeaponSwitchercs::Start() {
    for (auto& w : weapons) setActiveRecursively(w.get(), false);
    if (weapIndex < 0 || size_t(weapIndex) >= weapons.size()) return;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) {
        setActiveRecursively(w, true);
        w->SendMessage("TakeIn");
    }
}

void WeaponSwitchercs::Update() {
    if (eng::Input::GetKeyDown("1")) StartSequence(PreviousWeapon());
    if (eng::Input::GetKeyDown("2")) StartSequence(NextWeapon());
}

void WeaponSwitchercs::OnGUI() {
    if (weapons.empty() || weapIndex < 0 || size_t(weapIndex) >= weapons.size()) return;
    const eng::GUIStyle& style = styleNamed(guiStyle);
    eng::GameObject* w = weapons[size_t(weapIndex)].get();
    const std::string text = "[ " + std::to_string(weapIndex + 1) + " / " +
                             std::to_string(weapons.size()) + " ] : " + (w ? w->name : "");
    eng::GUI::Label({5.f, 5.f, 500.f, 20.f}, text, style);
    const float x = float(eng::Input::screenWidth()) - 205.f;
    eng::GUI::Label({x, 5.f, 500.f, 20.f}, "1 - Previous Weapon", style);
    eng::GUI::Label({x, 25.f, 500.f, 20.f}, "2 - Next Weapon", style);
    eng::GUI::Label({x, 45.f, 500.f, 20.f}, "LMB - Play Fire Animation", style);
    eng::GUI::Label({x, 65.f, 500.f, 20.f}, "R - Play Reload Animation", style);
}

eng::Sequence WeaponSwitchercs::PreviousWeapon() {
    return cycle(-1);
}

eng::Sequence WeaponSwitchercs::NextWeapon() {
    return cycle(+1);
}

eng::Sequence WeaponSwitchercs::cycle(int step) {
    const int count = int(weapons.size());
    if (count == 0 || weapIndex < 0 || weapIndex >= count) co_return;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) w->SendMessage("TakeOut");
    co_await eng::Wait::seconds(switchTime);
    setActiveRecursively(weapons[size_t(weapIndex)].get(), false);
    weapIndex = (weapIndex + step + count) % count;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) {
        setActiveRecursively(w, true);
        w->SendMessage("TakeIn");
    }
}

}  // namespace dm
