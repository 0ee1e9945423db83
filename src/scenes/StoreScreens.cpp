/*
 * Joins the coin store's layout to a StoreUIController, either inside a host screen or as a scene
 * of its own. bindStoreScreens puts the controller on the panel, then goes through the layout by
 * path, filling the controller's lists and hooking clicks to its methods. Order in those lists
 * carries meaning: a screen number, armour tier or pack index is simply a position.
 * buildStoreScene sees to the inventory and the camera first, loads the layout, binds it with an
 * empty panel name, and goes on only if finish() accepts the result.
 */
#include "scenes/StoreScreens.h"

#include <functional>
#include <vector>

#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/os/Log.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "rewards/NoCoinsPanels.h"
#include "scenes/UiBuilder.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"

namespace dm {
using namespace eng;

namespace {

// A click calls fn on the controller while it lives.
void click(UiLayout& l, const std::string& path, StoreUIController* target,
           std::function<void(StoreUIController&)> fn) {
    // The closure can outlive the controller, so it holds a Ref, tested at each click, instead of
    // the raw pointer.
    Ref<StoreUIController> ref(target);
    l.onClick(path, [ref, fn] {
        if (ref) fn(*ref.get());
    });
}

}  // namespace

// With an empty panel the controller goes on the layout's root and paths stay bare; with panel
// "Shop" the coin label is looked up as "Shop/StoreCoins". Calling finish() is left to the caller,
// which owns l.
StoreUIController* bindStoreScreens(UiLayout& l, const std::string& panel) {
    GameObject* st = panel.empty() ? l.root() : l.find(panel);
    if (!st) return nullptr;
    auto* s = st->AddComponent<StoreUIController>();
    const std::string at = panel.empty() ? std::string() : panel + "/";
    s->armourEquippedTextures = {"button", "panel"};
    l.bind(at + "StoreCoins", s->totalCoins);
    click(l, at + "StoreBack", s, [](StoreUIController& c) { c.BackClicked(); });

    // The position here is the screen's number: StoreMain is 1, StoreAirStrikePacks 2,
    // StoreMissilePacks 4. What find() returns is pushed without a test, so one absent screen does
    // not shift the numbers of those after it.
    for (const char* screen : {"StoreScreen0", "StoreMain", "StoreAirStrikePacks",
                               "StoreMediPackPacks", "StoreMissilePacks", "StoreNotEnoughCoins"})
        s->storeScreens.push_back(l.find(at + screen));

    struct Kind {
        const char* name;
        int screen;
        Ref<UIText>* count;
    };
    // The numbers must match the pack screens' positions in storeScreens above, since a click
    // hands them to MainScreenitemClicked.
    Kind kinds[] = {{"AirStrikes", 2, &s->airStrikePackTotalCount},
                    {"MediPacks", 3, &s->mediPackTotalCount},
                    {"Missiles", 4, &s->missilePackTotalCount}};
    for (Kind& k : kinds) {
        const std::string b = at + "StoreMain/Store" + k.name;
        const int id = k.screen;
        click(l, b, s, [id](StoreUIController& c) { c.MainScreenitemClicked(id); });
        l.bind(b + "/" + k.name + "Owned", *k.count);
    }
    // One pass per armour tier; the three lists grow together, so index t means the same tier in
    // each.
    for (int t = 0; t < 4; ++t) {
        const std::string n = std::to_string(t);
        const std::string b = at + "StoreMain/StoreArmour" + n;
        click(l, b, s, [t](StoreUIController& c) { c.ArmourPackClicked(t); });
        s->armourPackValues.push_back(l.get<UIText>(b + "/ArmourValue" + n));
        s->armourPackCost.push_back(l.get<UIText>(b + "/ArmourCost" + n));
        s->armourEquipBtns.push_back(l.get<UIImage>(b));
    }

    struct Pack {
        const char* name;
        std::vector<Ref<UIText>>* values;
        std::vector<Ref<UIText>>* costs;
        std::function<void(StoreUIController&, int)> buy;
    };
    Pack packs[] = {
        {"AirStrike", &s->airStrikePackValues, &s->airStrikePackCost,
         [](StoreUIController& c, int t) { c.AirStrikePackClicked(t); }},
        {"MediPack", &s->mediPackValues, &s->mediPackCost,
         [](StoreUIController& c, int t) { c.MediPackClicked(t); }},
        {"Missile", &s->missilePackValues, &s->missilePackCost,
         [](StoreUIController& c, int t) { c.MissilePackClicked(t); }},
    };
    for (Pack& p : packs) {
        for (int t = 0; t < 3; ++t) {
            // For MediPack and t = 1 this gives "BuyMediPack1", found under "StoreMediPackPacks/",
            // with its labels "BuyMediPack1Value" and "BuyMediPack1Cost" below it.
            const std::string n = std::string("Buy") + p.name + std::to_string(t);
            const std::string b = at + "Store" + p.name + "Packs/" + n;
            // Copied into the closure because packs is a local array, gone by the time a button is
            // clicked.
            auto buy = p.buy;
            click(l, b, s, [buy, t](StoreUIController& c) { buy(c, t); });
            p.values->push_back(l.get<UIText>(b + "/" + n + "Value"));
            p.costs->push_back(l.get<UIText>(b + "/" + n + "Cost"));
        }
    }
    // The not-enough-coins screen offers 100 coins for a rewarded video.
    if (GameObject* short_ = l.find(at + "StoreNotEnoughCoins")) {
        auto* offer = short_->AddComponent<NotEnoughCoinsUI>();
        offer->refStoreUI = s;
        const std::string p = at + "StoreNotEnoughCoins/";
        l.bind(p + "NotEnoughVideo", offer->videoBtn);
        l.bind(p + "NotEnoughCongrats", offer->congratsWindow);
        l.onClick(p + "NotEnoughVideo", offer, &NotEnoughCoinsUI::WatchVideo);
        l.onClick(p + "NotEnoughOk", offer, &NotEnoughCoinsUI::OkBtnClicked);
    }
    return s;
}

void buildStoreScene() {
    // The inventory lives for the run; a scene entered first makes it.
    if (!FindObjectOfType<StoreManager>(true))
        GameObject::Create("StoreManager")->AddComponent<StoreManager>();
    GameObject* cam = GameObject::Create("StoreCamera");
    cam->tag = tags::MainCamera;
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>();

    UiLayout l = UiLayout::load(kStoreLayout, ui::canvas("StoreCanvas", 5));
    StoreUIController* s = l.root() ? bindStoreScreens(l, "") : nullptr;
    // finish() stands first so that it runs even when no controller was made; the errors logged
    // below then include what it adds.
    if (!l.finish() || !s) {
        for (const UiLayoutError& e : l.errors()) Log::warn("store scene: " + e.toString());
        return;
    }
    // Nothing to close back into here: closing the store leaves for the main menu.
    s->closeLoadsMainMenu = true;
    l.root()->SetActive(true);
    if (SoundController* snd = GameController::Instance()->soundController.get())
        snd->PlayMainMenuMusic();
}

}  // namespace dm
