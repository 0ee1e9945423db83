#include "player/Switcher.h"

#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "player/WeaponControllercs.h"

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

void Switcher::Start() {
    for (auto& w : weapons) setActiveRecursively(w.get(), false);
    if (weapIndex < 0 || size_t(weapIndex) >= weapons.size()) return;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) {
        setActiveRecursively(w, true);
        w->SendMessage("TakeIn");
    }
}

void Switcher::Update() {
    if (eng::Input::GetKeyDown("1")) StartSequence(PreviousWeapon());
    if (eng::Input::GetKeyDown("2")) StartSequence(NextWeapon());
}

void Switcher::OnGUI() {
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

eng::Sequence Switcher::PreviousWeapon() {
    return cycle(-1);
}

eng::Sequence Switcher::NextWeapon() {
    return cycle(+1);
}

eng::Sequence Switcher::cycle(int step) {
    const int count = int(weapons.size());
    if (count == 0 || weapIndex < 0 || weapIndex >= count) co_return;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) w->SendMessage("TakeOut");
    // The weapon being put away says how long that takes.
    float timer = 1.f;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get())
        if (auto* c = w->GetComponent<WeaponControllercs>()) timer = c->switchTime;
    co_await eng::Wait::seconds(timer);
    setActiveRecursively(weapons[size_t(weapIndex)].get(), false);
    weapIndex = (weapIndex + step + count) % count;
    if (eng::GameObject* w = weapons[size_t(weapIndex)].get()) {
        setActiveRecursively(w, true);
        w->SendMessage("TakeIn");
    }
}

}  // namespace dm
