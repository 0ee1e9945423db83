#include "player/Switcher.h"

namespace dm {

void Switcher::Start() {
    // to do
}

void Switcher::Update() {
    // to do
}

void Switcher::OnGUI() {
    // to do
}

eng::Sequence Switcher::PreviousWeapon() {
    co_return;  // to do
}

eng::Sequence Switcher::NextWeapon() {
    co_return;  // to do
}

}  // namespace dm
