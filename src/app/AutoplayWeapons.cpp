// The bot on the weapon upgrade screen: it buys the next damage level of the machine gun or
// the rocket launcher whenever the balance covers it (the levels the battle reads), through
// the screen's own buttons, and then presses Play when the screen offers it.
#include "app/AutoplayBot.h"
#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "store/StoreWeaponUiController.h"
#include "store/WeaponHandler.h"

namespace dm {
using namespace eng;

namespace {

bool shown(const Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

// The next damage price of gun g, -1 at its top level or when the gun has no table.
int damagePrice(const WeaponHandler& h, int g) {
    if (g < 0 || size_t(g) >= h.UpdateAmoPrices.size()) return -1;
    const std::vector<int>& table = h.UpdateAmoPrices[size_t(g)].Damage;
    const int level = Prefs::GetInt(keys::gunDamage(g), 0);
    return level >= 0 && size_t(level) < table.size() ? table[size_t(level)] : -1;
}

}  // namespace

bool AutoplayBot::playWeaponScreen() {
    StoreWeaponUiController* ui = FindObjectOfType<StoreWeaponUiController>();
    if (!ui || !ui->gameObject()->activeInHierarchy() || !ui->refweaponHandler) return false;
    const WeaponHandler& h = *ui->refweaponHandler;
    if (shown(ui->Tutorial)) {
        tapNamed("Step1Next");
        tapNamed("Step2Done");
        return true;
    }
    if (shown(ui->NoCashPanel)) {
        tapNamed("NoCashClose");
        return true;
    }
    const int coins = Prefs::GetInt(keys::TotalCoins, 0);
    auto affordable = [&](int g) {
        const int p = damagePrice(h, g);
        return p >= 0 && p <= coins;
    };
    // The battle reads the damage of guns 0 and 1 only.
    const int guns = std::min<int>(2, int(h.TotalGuns.size()));
    if (affordable(h.CurrentweaponIndex) && h.CurrentweaponIndex < guns) {
        tapNamed("BuyDamage");
        return true;
    }
    for (int g = 0; g < guns; ++g)
        if (affordable(g)) {
            tapNamed("Next");
            return true;
        }
    // Without Play (the menu's screen entered from the main menu) the way on is the menu's.
    if (!shown(ui->playButton)) return false;
    tapNamed("Play");
    return true;
}

}  // namespace dm
