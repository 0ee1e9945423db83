/*
 * Assembles the weapon upgrade screen from three sources: the price file, the layout and a
 * showcase built in code. buildWeaponScreen reads the prices, loads the layout, creates the
 * WeaponHandler with its showcase, then adds the controllers to the layout's root and binds them
 * by path. The handler, the sliders and the screen controller are linked to one another here, and
 * most button presses end in the controller's UIClicks. finish() is the last step, and a refusal
 * there takes down everything built before it. buildMenuWeaponScreen and buildWeaponsUpgradeScene
 * wrap this for the menu and for a separate scene.
 */
#include "scenes/WeaponsUpgradeScene.h"

#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/os/Log.h"
#include "platform/ui/UiLayout.h"
#include "prefabs/GunModels.h"
#include "rewards/NoCoinsPanels.h"
#include "scenes/SceneKit.h"
#include "scenes/UiBuilder.h"
#include "store/StoreCustom.h"
#include "store/StorePrices.h"
#include "store/StoreWeaponUiController.h"
#include "store/WeaponHandler.h"
#include "store/WeaponPrices.h"

namespace dm {
using namespace eng;

namespace {

// Rest, damage, critical and accuracy views: the gun comes nearer the camera and a little to
// the side for each property. The camera looks down -Z, so +X is the screen's left, clear of
// the upgrade card.
const glm::vec3 kAnchors[4] = {
    {3.0f, 0.8f, 0.f}, {2.3f, 1.0f, 2.0f}, {2.6f, 0.9f, 1.5f}, {2.5f, 0.8f, 1.8f}};

// The showcase: a room of its own with its camera, the pedestal, the four anchors and the
// gun models, all under one root at `at`.
GameObject* buildShowcase(WeaponHandler* handler, const WeaponPriceFile& prices, glm::vec3 at,
                          bool mainCamera) {
    // Everything below hangs from this root, so showing, hiding or destroying the showcase is one
    // call on it.
    GameObject* root = kit::node(nullptr, "WeaponShowcase", at);
    // The camera's position is relative to the root, but its LookAt target is in world space and
    // so has to add `at`: for a showcase at y = -500 it aims at y = -499.4.
    GameObject* cam = kit::node(root, "WeaponsCamera", {0.f, 1.8f, 10.f});
    if (mainCamera) cam->tag = tags::MainCamera;
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.f;
    camera->depth = mainCamera ? 0.f : 5.f;  // over the scene's own view while it shows
    if (mainCamera) cam->AddComponent<AudioListener>();
    cam->transform()->LookAt(at + glm::vec3(0.f, 0.6f, 0.f));
    kit::part(
        root, "Floor",
        kit::cachedMesh("weapons_floor",
                        [] { return std::make_shared<Mesh>(MeshBuilder::plane(200, 200, 1)); }),
        glm::vec4(0.34f, 0.36f, 0.32f, 1), {0, -1.9f, 0});
    kit::part(root, "Backdrop",
              kit::cachedMesh("weapons_wall",
                              [] {
                                  return kit::faceted(MeshBuilder::box({80, 40, 1}));
                              }),
              glm::vec4(0.42f, 0.48f, 0.52f, 1), {0, 10, -14});
    // The handler's Positions take the order of kAnchors: 0 rest, 1 damage, 2 critical, 3
    // accuracy. Names and anchors must be reordered together.
    for (int i = 0; i < 4; ++i) {
        static const char* names[4] = {"RestView", "DamageView", "CriticalView", "AccuracyView"};
        handler->Positions.emplace_back(kit::node(root, names[i], kAnchors[i])->transform());
    }
    auto pedestal = kit::cachedMesh(
        "weapons_pedestal", [] { return kit::faceted(MeshBuilder::cylinder(1.6f, 0.5f, 10)); });
    // The pedestal follows the rest anchor, 1.6 below it: from {3.0, 0.8, 0} to {3.0, -0.8, 0}.
    // Moving the anchor moves both gun and pedestal.
    kit::part(root, "Pedestal", pedestal, glm::vec4(0.3f, 0.32f, 0.34f, 1),
              kAnchors[0] + glm::vec3(0, -1.6f, 0));
    // A gun's model and its prices are added in the same pass, so TotalGuns and UpdateAmoPrices
    // share an index. The models all stand on the same spot, which is why just the first starts
    // active.
    for (size_t g = 0; g < prices.guns.size(); ++g) {
        const GunPriceDef& def = prices.guns[g];
        // The model turns about the gun's centre; the root sits on the rest anchor.
        GameObject* model = prefabs::buildGunModel(def.model, root, "Gun" + std::to_string(g));
        if (!model) continue;
        model->transform()->setLocalPosition(kAnchors[0]);
        model->transform()->setLocalScale(glm::vec3(0.8f));
        model->AddComponent<GunsRotate>();
        model->SetActive(g == 0);
        handler->TotalGuns.emplace_back(model);
        handler->UpdateAmoPrices.push_back({def.Damage, def.Critical, def.Accuracy});
    }
    return root;
}

}  // namespace

// The steps run in a fixed order: prices before the showcase, which makes one model per priced
// gun; the handler before the controllers; finish() after the last binding.
StoreWeaponUiController* buildWeaponScreen(GameObject* parent, std::vector<std::string>* faults,
                                           glm::vec3 showcaseAt, bool mainCamera) {
    // Kept apart from the caller's list, which may be null or already hold other faults, because
    // the length of this one decides below whether the screen says upgrades are unavailable.
    std::vector<std::string> priceFaults;
    const WeaponPriceFile prices =
        WeaponPriceReader::read(WeaponPriceReader::defaultPath(), &priceFaults);
    for (const std::string& f : priceFaults) {
        Log::warn("weapon prices refused: " + f);
        if (faults) faults->push_back(f);
    }

    if (!parent) parent = ui::canvas("WeaponsCanvas", 5);
    UiLayout l = UiLayout::load(kWeaponsLayout, parent);
    // Shared way out for both refusals: it logs the errors and copies them to the caller while the
    // layout still exists. The root is switched off before Destroy, so it stops showing no matter
    // when the removal takes effect.
    auto refuse = [&](UiLayout& lay) -> StoreWeaponUiController* {
        for (const UiLayoutError& e : lay.errors()) {
            Log::warn("weapon screen refused: " + e.toString());
            if (faults) faults->push_back(e.toString());
        }
        if (GameObject* r = lay.root()) {
            r->SetActive(false);
            Destroy(r);
        }
        return nullptr;
    };
    // Nothing but the layout has been made yet, so there is no showcase to clean up here.
    if (!l.root()) return refuse(l);

    GameObject* root = l.root();
    // Scene order: the handler exists before the screen's controllers look for it.
    GameObject* showcaseHost = GameObject::Create("WeaponHandler");
    auto* handler = showcaseHost->AddComponent<WeaponHandler>();
    GameObject* showcase = buildShowcase(handler, prices, showcaseAt, mainCamera);

    auto* sliders = root->AddComponent<UpdateSliders>();
    sliders->refWeaponHandler = handler;
    l.bind("TopBar/Coins", sliders->TotalCoinsText);
    l.bind("UpgradeCard/DamageRow/DamageTrack/DamageFill", sliders->DamageSlider);
    l.bind("UpgradeCard/CriticalRow/CriticalTrack/CriticalFill", sliders->CriticalSlider);
    l.bind("UpgradeCard/AccuracyRow/AccuracyTrack/AccuracyFill", sliders->AccurateSlider);

    // The links run both ways: the controller gets the handler and sliders, and the handler gets
    // the controller. Holding the showcase lets the controller show and hide the room, which is
    // not a child of the layout.
    auto* c = root->AddComponent<StoreWeaponUiController>();
    c->refweaponHandler = handler;
    c->refUpdateSliders = sliders;
    handler->refStoreweaponuiController = c;
    c->showcase = showcase;
    l.bind("BuyButton", c->BuyButton);
    l.bind("BuyButton/PriceText", c->PriceText);
    l.bind("NoCashPanel", c->NoCashPanel);
    l.bind("Tutorial", c->Tutorial);
    l.bind("Play", c->playButton);
    l.bind("GunName", c->gunNameText);

    // The supplies corner: single consumables and the armour tiers next to the upgrades.
    if (l.has("SupplyPanel")) {
        auto* sc = root->AddComponent<StoreCustom>();
        applyStorePrices(*sc);
        sc->storeWeaponUiController = c;
        sc->armourEquippedTextures = {"button", "panel"};
        const std::string at = "SupplyPanel/";
        l.bind(at + "BuyMediOne/MediOwned", sc->mediAmountText);
        l.bind(at + "BuyMissileOne/MissileOwned", sc->missileAmountText);
        l.bind(at + "BuyAirStrikeOne/AirStrikeOwned", sc->airstrikeAmountText);
        l.bind(at + "BuyMediOne/MediPrice", sc->mediPriceText);
        l.bind(at + "BuyMissileOne/MissilePrice", sc->missilePriceText);
        l.bind(at + "BuyAirStrikeOne/AirStrikePrice", sc->airstrikePriceText);
        l.bind(at + "SupplyArmourPrice", sc->armourPriceText);
        l.onClick(at + "BuyMediOne", sc, &StoreCustom::MediPackPress);
        l.onClick(at + "BuyMissileOne", sc, &StoreCustom::MissilePackPress);
        l.onClick(at + "BuyAirStrikeOne", sc, &StoreCustom::AirstrikePackPress);
        // Buttons are pushed in tier order, so the index in armourEquipBtns is the tier that
        // ArmourPackPress receives.
        for (int t = 0; t < 4; ++t) {
            const std::string b = at + "ArmourTier" + std::to_string(t);
            sc->armourEquipBtns.push_back(l.get<UIImage>(b));
            l.onClick(b, [ref = Ref<StoreCustom>(sc), t] {
                if (ref) ref->ArmourPackPress(t);
            });
        }
    }
    // Four parallel arrays: index i picks the row's name and the controller fields it fills. For i
    // = 0, row becomes "UpgradeCard/DamageRow/Damage", giving
    // "UpgradeCard/DamageRow/DamageHighlight" and the button
    // "UpgradeCard/DamageRow/DamagePrice/BuyDamage".
    const std::string rows[3] = {"Damage", "Critical", "Accuracy"};
    Ref<GameObject>* highlights[3] = {&c->_DamageImage, &c->_CriticalImage, &c->_AccurateImage};
    Ref<UIText>* priceTexts[3] = {&c->damagePriceText, &c->criticalPriceText,
                                  &c->accuratePriceText};
    Ref<UIText>* levelTexts[3] = {&c->damageLevelText, &c->criticalLevelText,
                                  &c->accuracyLevelText};
    for (int i = 0; i < 3; ++i) {
        const std::string row = "UpgradeCard/" + rows[i] + "Row/" + rows[i];
        l.bind(row + "Highlight", *highlights[i]);
        l.bind(row + "Price/" + rows[i] + "PriceText", *priceTexts[i]);
        l.bind(row + "Level", *levelTexts[i]);
        // dispatch hands the callback a string, passed unchanged to UIClicks, so one handler
        // serves many buttons and the controller decides what each means.
        l.dispatch(row + "Select", [ref = Ref<StoreWeaponUiController>(c)](const std::string& a) {
            if (ref) ref->UIClicks(a);
        });
        l.dispatch(row + "Price/Buy" + rows[i],
                   [ref = Ref<StoreWeaponUiController>(c)](const std::string& a) {
                       if (ref) ref->UIClicks(a);
                   });
    }
    for (const char* path : {"TopBar/Close", "Previous", "Next", "BuyButton", "Play"})
        l.dispatch(path, [ref = Ref<StoreWeaponUiController>(c)](const std::string& a) {
            if (ref) ref->UIClicks(a);
        });
    for (const GunPriceDef& g : prices.guns) c->gunNames.push_back(g.name);
    // A single price fault is enough to put the notice in the gun's name label; the screen itself
    // is still built.
    if (!priceFaults.empty())
        if (UIText* name = l.get<UIText>("GunName")) name->text = "UPGRADES UNAVAILABLE";

    // Not enough coins.
    if (GameObject* panel = l.find("NoCashPanel")) {
        auto* nc = panel->AddComponent<NoCashPanel>();
        l.bind("NoCashPanel/NoVideoPanel", nc->NoVideoPanel);
        l.add<NoVideoPanel>("NoCashPanel/NoVideoPanel");
        l.bind("NoCashPanel/CongratsPanel", nc->CongratsPanel);
        Ref<UpdateSliders> s(sliders);
        // The panel knows nothing of the sliders; this callback is how the coin total on screen
        // catches up after a reward.
        nc->onReward = [s] {
            if (s) s->UpdateTotalCoins();
        };
        l.onClick("NoCashPanel/NoCashCard/NoCashVideo", nc, &NoCashPanel::WatchVideo);
        l.onClick("NoCashPanel/NoCashCard/NoCashClose", nc, &NoCashPanel::CloseOfNoCashpanel);
        l.onClick("NoCashPanel/NoVideoPanel/NoVideoOk", nc, &NoCashPanel::CloseOfNoVideo);
        l.onClick("NoCashPanel/CongratsPanel/CongratsOk", nc, &NoCashPanel::CloseOfCongratsPanel);
    }
    // The first-visit tutorial.
    if (GameObject* tut = l.find("Tutorial")) {
        auto* t = tut->AddComponent<WeaponsTutorials>();
        l.bind("Tutorial/TutorialStep1", t->step1);
        l.bind("Tutorial/TutorialStep2", t->step2);
        Ref<WeaponsTutorials> ref(t);
        l.onClick("Tutorial/TutorialStep1/Step1Next", [ref] {
            if (ref) ref->ShowNext(1);
        });
        l.onClick("Tutorial/TutorialStep2/Step2Done", [ref] {
            if (ref) ref->ShowNext(2);
        });
    }

    // The handler's object and the showcase are roots of their own, outside the layout, so they
    // must be destroyed here; refuse() then removes the layout and reports.
    if (!l.finish()) {
        Destroy(showcaseHost);
        showcase->SetActive(false);
        Destroy(showcase);
        return refuse(l);
    }
    return c;
}

// The depth of -500 keeps the room away from the menu's world, and passing false leaves the menu
// its own main camera and listener.
StoreWeaponUiController* buildMenuWeaponScreen(GameObject* screen, UIScreensHandler* screens,
                                               std::vector<std::string>* faults) {
    StoreWeaponUiController* c = buildWeaponScreen(screen, faults, {0.f, -500.f, 0.f}, false);
    if (c && c->playButton) c->playButton->SetActive(false);
    if (c && screens) {
        if (Transform* bar = c->transform()->Find("TopBar")) bar->gameObject()->SetActive(false);
        Ref<UIScreensHandler> h(screens);
        // The handler is held by Ref, as these callbacks stay with the controller and may run
        // after the menu's handler is gone.
        c->setScreen = [h](int id) {
            if (h) h->setScreen(id);
        };
        c->refreshTopBar = [h] {
            if (h && h->topBarUiController) h->topBarUiController->UpdateTopBarUi();
        };
        // The bar is looked up at each call rather than captured, so it need not exist yet when
        // the screen is built.
        c->setTopBarName = [](const std::string& name) {
            if (auto* bar = FindObjectOfType<TopBarUiController>(true)) bar->ScreenName(name);
        };
    }
    // When the screen is built while hidden, its showcase must be hidden too; otherwise its
    // camera, at depth 5, would draw over the menu.
    if (c && screen && !screen->activeInHierarchy() && c->showcase) c->showcase->SetActive(false);
    return c;
}

void buildWeaponsUpgradeScene() {
    // A refused layout gives no controller, so the back key is set only on success; the music
    // starts either way.
    if (StoreWeaponUiController* c = buildWeaponScreen(nullptr)) c->backKey = true;
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayMainMenuMusic();
}

}  // namespace dm
