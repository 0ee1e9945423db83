/*
 * Builds the main menu: a 3D outpost with a circling camera, and over it a layout root that holds
 * the top bar, the pop-ups and a set of numbered screens. Each row of the screen table pairs a
 * layout file with a bind function, which adds controllers to the loaded nodes and connects their
 * buttons. Screen changes go through one UIScreensHandler, which stays inactive until its screens
 * are filled in and the root layout is accepted. A refused screen layout costs only that screen,
 * while a refused root layout takes the whole menu down. The layout files can also be checked
 * without building the scene.
 */
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/BannerStrip.h"
#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/Loading.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/DynamicScrollView.h"
#include "frontend/ExitUIController.h"
#include "frontend/LevelSelectionUI.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/MainMenuUIController.h"
#include "frontend/MissionSelectionUI.h"
#include "frontend/RateUsUiController.h"
#include "frontend/SettingsUIController.h"
#include "frontend/Share.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "hud/GameStatePanel.h"
#include "hud/LevelCompleteUIController.h"
#include "hud/LevelFailedUI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/SceneLighting.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UiLayout.h"
#include "prefabs/EnemyModels.h"
#include "scenes/Battlefield.h"
#include "scenes/MoreGamesPanel.h"
#include "scenes/RewardsMenu.h"
#include "scenes/SceneKit.h"
#include "scenes/StoreScreens.h"
#include "scenes/UiBuilder.h"
#include "scenes/WeaponsUpgradeScene.h"
#include "store/StoreManager.h"
#include "store/StorePrices.h"
#include "store/store.h"

namespace dm {
using namespace eng;

namespace {

const char* const kMenuLayout = "ui/menu.json";

// Circles the camera slowly round the outpost behind the menu.
class OrbitCamera : public Behaviour {
  public:
    // The point the camera looks at and circles, 2 units above the ground so that the view rests
    // on the buildings and not on their feet.
    glm::vec3 centre{0, 2, 0};
    // The speed is in degrees per second, so 4 gives a full circle in 90 seconds.
    float radius = 34.f, height = 12.f, speed = 4.f;
    void Update() override {
        // The angle comes from the clock and not from a sum of steps, so uneven frames can't make
        // the orbit drift. At time 0 it is 200 degrees, which puts the camera near x -11.6, z -32,
        // at y 14 (height 12 over a centre at 2).
        float a = glm::radians(200.f + speed * Time::time());
        glm::vec3 p = centre + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
        transform()->setPosition(p);
        // Aiming comes after the move, since the direction to the centre depends on the new
        // position.
        transform()->LookAt(centre);
    }
};

kit::MeshPtr box(glm::vec3 size) {
    return kit::faceted(MeshBuilder::box(size));
}

// Places one backdrop piece without a parent, so pos and yaw are world values. The last two
// arguments are easily mixed up: yaw in degrees comes before shadow, so a piece that only wants a
// shadow still has to pass a yaw of 0.
GameObject* prop(const std::string& name, kit::MeshPtr mesh, glm::vec4 colour, glm::vec3 pos,
                 float yaw = 0.f, float shadow = 0.f) {
    GameObject* go = kit::part(nullptr, name, std::move(mesh), colour, pos, {0, yaw, 0}, shadow);
    go->GetComponent<MeshRenderer>()->isStatic = true;  // the backdrop never moves
    return go;
}

// The outpost behind the menu in a clear late morning, its sun casting shadows round it.
Lighting menuLighting() {
    Lighting l;
    l.sunDirection = glm::normalize(glm::vec3(0.5f, -0.7f, 0.35f));
    l.sunColour = {1.0f, 0.95f, 0.86f};
    l.ambientColour = {0.45f, 0.48f, 0.55f};
    l.fogColour = {0.74f, 0.81f, 0.88f};
    l.skyHorizon = {0.78f, 0.85f, 0.93f};
    l.skyZenith = {0.30f, 0.52f, 0.84f};
    // The camera keeps about 36 units from the centre of its orbit, so the buildings stay in front
    // of the fog's start at 70 and only the far ground fades.
    l.fogStart = 70.f;
    l.fogEnd = 260.f;
    // The box has to hold what casts shadows. The trees reach from -40 to 40 in x and from -35 to
    // 32 in z, so they fit; widen the box when placing something further out.
    l.shadowBoxMin = {-50.f, 0.f, -45.f};
    l.shadowBoxMax = {50.f, 12.f, 45.f};
    // One map covers the whole box, so a larger box spreads the same 1024 texels thinner and
    // coarsens the shadows.
    l.shadowMapSize = 1024;
    return l;
}

void buildBackdrop() {
    // The ground and the road are flat and have nothing beneath them to shade, so both are taken
    // out of shadow casting. The road lies 0.02 above the ground, because two surfaces at the same
    // height would flicker through each other.
    for (GameObject* flat : {prop("Ground", std::make_shared<Mesh>(MeshBuilder::plane(400, 400, 1)),
                                  glm::vec4(0.42f, 0.52f, 0.3f, 1), {0, 0, 0}),
                             prop("Road", std::make_shared<Mesh>(MeshBuilder::plane(8, 400, 1)),
                                  glm::vec4(0.55f, 0.47f, 0.36f, 1), {6, 0.02f, 0}, 20.f)})
        flat->GetComponent<MeshRenderer>()->material.castsShadow = false;
    // The outpost is the battle's own: a bunker with its crenellations, loopholes and antenna,
    // a radar post behind it, a firing tower with its sandbagged deck and rows of sandbags.
    // Like the rest of the backdrop it never moves: drawn merged, its shadow drawn once.
    for (GameObject* piece : {Battlefield::siteModel(nullptr, "bunker", {0, 0, 0}, 10),
                              Battlefield::siteModel(nullptr, "tower", {19, 0, -14}, -30),
                              Battlefield::towerModel(nullptr, {-11, 0, -2}, 6.f, 200),
                              Battlefield::sandbagRow(nullptr, {-1, 0, 7.5f}, 10, 8),
                              Battlefield::sandbagRow(nullptr, {-12.5f, 0, 3.5f}, 80, 4)})
        StaticBatching::markTree(piece);
    // The cone and the trunk are made once and shared by all ten trees; prop takes the pointer by
    // value, so its std::move empties only its own copy.
    auto cone = std::make_shared<Mesh>(MeshBuilder::faceted(MeshBuilder::cone(2.2f, 7.f, 7)));
    auto trunk = box({0.5f, 2, 0.5f});
    // Each pair is a tree's x and z on the ground. All of them keep clear of the buildings around
    // the origin.
    const float trees[][2] = {{-25, 18}, {-30, -12}, {22, 25},  {28, -20},  {-14, 32},
                              {35, 8},   {-40, 5},   {15, -35}, {-20, -30}, {40, 30}};
    for (auto& t : trees) {
        prop("Tree", cone, glm::vec4(0.2f, 0.38f, 0.22f, 1), {t[0], 4.5f, t[1]}, 0, 2.2f);
        prop("Trunk", trunk, glm::vec4(0.35f, 0.25f, 0.15f, 1), {t[0], 1, t[1]});
    }
    // A parked tank by the road, the battle's model.
    GameObject* tank = prop("Tank", models::tankHull(), glm::vec4(1), {12, 0, 6}, 25, 3.6f);
    // The turret hangs under the hull and the barrel under the turret, so moving or turning the
    // tank at its prop call carries all three along.
    GameObject* turret = kit::part(tank, "Turret", models::tankTurret(), glm::vec4(1),
                                   {0, 2.0f, -0.3f}, {-90, 0, 0});
    // The turret node is pitched by -90 degrees, so a child's offset is read in tilted axes. The
    // inverse rotation lets the barrel's place be written upright, as 0.1 up and 1.3 forward, and
    // converts it to the turret's axes.
    const glm::mat3 toTurret = glm::mat3_cast(glm::inverse(models::pitchedNozzleRotation()));
    kit::part(turret, "Barrel", models::tankBarrel(), glm::vec4(1),
              toTurret * glm::vec3(0, 0.1f, 1.3f));
    // prop marks only the hull as static, so the parts below it are marked here. The barrel is
    // reached as the turret's first child, which holds as long as nothing is attached to the
    // turret before it.
    for (GameObject* piece : {turret, turret->transform()->GetChild(0)->gameObject()})
        piece->GetComponent<MeshRenderer>()->isStatic = true;

    GameObject* cam = GameObject::Create("MenuCamera");
    cam->tag = tags::MainCamera;
    cam->AddComponent<Camera>()->fieldOfView = 50.f;
    cam->AddComponent<AudioListener>();
    cam->AddComponent<OrbitCamera>();
    cam->AddComponent<SceneLighting>()->lighting = menuLighting();
}

}  // namespace

namespace {

void warnAll(const UiLayout& l) {
    for (const UiLayoutError& e : l.errors()) Log::warn("menu layout refused: " + e.toString());
}

// Fills the record screen from the stored progress each time it is shown.
class RecordsScreen : public Behaviour {
  public:
    Ref<UIText> stage, coins;
    // The values are read on each showing and not once at build time, so progress and coins gained
    // since then appear. A player without stored coins reads 0.
    void OnEnable() override {
        GameController* gc = GameController::Instance();
        if (stage)
            stage->text = "Furthest stage: mission " + std::to_string(gc->getUnlockedMissions()) +
                          ", level " + std::to_string(gc->getUnlockedLevels());
        if (coins) coins->text = "Coins: " + std::to_string(Prefs::GetInt(keys::TotalCoins, 0));
    }
};

// One numbered screen: its layout file and what the scene binds in it.
struct ScreenEntry {
    // Serves as the index into the handler's allScreens, so it must be unique and below
    // screen::Count; the order of the rows doesn't matter for it.
    int id;
    // A null file stands for a screen without a layout; buildScreen then makes an empty one.
    const char* file;
    const char* title;  // the top bar's title while it shows ("" leaves it)
    // Called only when the layout has a root, so the bind functions use l.root() unchecked. It
    // runs before finish(), so whatever goes wrong while binding can still refuse the screen.
    void (*bind)(UiLayout&, UIScreensHandler*);
};

// Titles the top bar when the screen shows.
class ScreenTitle : public Behaviour {
  public:
    std::string title;
    void OnEnable() override {
        if (title.empty()) return;
        if (auto* bar = FindObjectOfType<TopBarUiController>(true)) bar->ScreenName(title);
    }
};

// Connects a close button in one of two ways: with back set it asks the handler for BackOfScreen,
// otherwise it goes straight to the main menu screen.
void closeTo(UiLayout& l, const std::string& path, UIScreensHandler* h, bool back) {
    // The callback holds a Ref and not the raw pointer, so a press that comes after the handler is
    // gone does nothing.
    Ref<UIScreensHandler> ref(h);
    l.onClick(path, [ref, back] {
        if (!ref) return;
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        if (back)
            ref->BackOfScreen();
        else
            ref->setScreen(screen::MainMenu);
    });
}

void bindMain(UiLayout& l, UIScreensHandler* h) {
    auto* menu = l.root()->AddComponent<MainMenuUIController>();
    l.root()->AddComponent<AudioSource>();
    menu->clickClip = ClipLibrary::get(clips::button_click);
    menu->screens = h;
    menu->freeCashPanel = "FreeCashPanel";
    Ref<MainMenuUIController> m(menu);
    // Seven buttons share this one callback, and the string that dispatch passes on is all that
    // ButtonClick has to tell them apart.
    auto send = [m](const std::string& a) {
        if (m) m->ButtonClick(a);
    };
    for (const char* b :
         {"MenuButtons/PlayButton", "MenuButtons/WeaponsButton", "MenuButtons/StoreButton",
          "MenuButtons/SettingsButton", "MenuButtons/ExitButton", "SideLeft/FreeCoinsButton",
          "SideLeft/ShopButton"})
        l.dispatch(b, send);
    // The older overlay store, made on demand: in a menu it shows itself at once, over a
    // blocker that keeps the menu's own buttons from taking its presses.
    l.onClick("SideRight/DepotButton", [] {
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        // A press while a store already exists stops here, after its click sound, so stores and
        // blockers don't pile up.
        if (FindObjectOfType<dm::store>()) return;
        GameObject* ov = GameObject::Create("OverlayStore");
        // Goes with the scene, as the overlay does (its back loads the menu afresh).
        GameObject* shield = ui::canvas("OverlayBlocker", 50);
        // The blocker is centred and 4000 units wide and high to reach past the screen's edges.
        // With an alpha of 0.01 it is practically invisible, though it is still there to take
        // presses.
        ui::image(shield, "Blocker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {4000.f, 4000.f}, "",
                  glm::vec4(0.f, 0.f, 0.f, 0.01f));
        ov->SetActive(false);  // its prices go in before it wakes and shows
        applyStorePrices(*ov->AddComponent<dm::store>());
        ov->SetActive(true);
    });
    l.onClick("SideLeft/RateButton", menu, &MainMenuUIController::ratePressed);
    l.onClick("SideLeft/MoreGamesButton", menu, &MainMenuUIController::MoreGamesXml);
    l.onClick("SideLeft/DailySpinButton", menu, &MainMenuUIController::DailyBonusPress);
    l.onClick("SideRight/FreeCashButton", menu, &MainMenuUIController::OpenFreeCashPanel);
    Ref<UIScreensHandler> ref(h);
    const std::pair<const char*, int> sides[] = {{"SideRight/HelpButton", screen::Help},
                                                 {"SideRight/RecordsButton", screen::Records},
                                                 {"SideRight/CreditsButton", screen::Credits},
                                                 {"SideRight/AboutButton", screen::About}};
    // The structured binding is copied into the lambda as id = id, because C++17 doesn't allow
    // capturing a structured binding directly.
    for (const auto& [path, id] : sides)
        l.onClick(path, [ref, id = id] {
            if (!ref) return;
            if (SoundController* s = GameController::Instance()->soundController.get())
                s->PlayButtonClick();
            ref->setScreen(id);
        });
}

// The mission map: one card per mission of the level file, built each time the screen shows.
void bindMissions(UiLayout& l, UIScreensHandler* h) {
    auto* ui = l.root()->AddComponent<MissionSelectionUI>();
    ui->screens = h;
    l.bind("Card/CoinsText", ui->coins);
    Ref<MissionSelectionUI> ref(ui);
    l.dispatch("Card/CloseButton", [ref](const std::string& a) {
        if (ref) ref->MissionBtnsClicked(a);
    });
    std::vector<std::string> faults;
    LevelFile file = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    std::vector<std::string> names;
    for (const MissionDef& m : file.missions) names.push_back(m.name);
    // There is one lock slot per mission, made before the list is filled, because the item
    // callback stores a lock only when its slot exists.
    ui->missions.resize(names.size());

    auto* slider = l.root()->AddComponent<DynamicHorizontalSlider>();
    slider->item = "ui/menu_mission_item.json";
    slider->noOfItems = int(names.size());
    // MissionRoot is bound twice, as the content that scrolls and further down as the grid that
    // arranges the cards.
    l.bind("Card/MapView/MissionRoot", slider->scrollContent);
    l.bind("Card/MapView", slider->scrollRect);
    l.bind("Card/MapView/MissionRoot", slider->gridLayout);
    if (GameObject* root = l.find("Card/MapView/MissionRoot")) ui->MissionRoot = root->transform();
    // Runs for each card the slider makes, also when a later showing renews them. That is why the
    // names are captured by value: the local vector is gone once bindMissions returns.
    slider->onItem = [ref, names](GameObject* go, int id) {
        if (!ref) return;
        auto* item = go->AddComponent<ScrollItem>();
        if (Transform* t = go->transform()->Find("Number"))
            item->indexText = t->gameObject()->GetComponent<UIText>();
        if (item->indexText) item->indexText->text = go->name;
        // Card ids start at 1, so card 1 shows names[0]. An id past the end gives an empty name,
        // and so does 0, since -1 cast to size_t becomes a huge number that fails the same test.
        if (Transform* t = go->transform()->Find("MissionName"))
            if (auto* txt = t->gameObject()->GetComponent<UIText>())
                txt->text = size_t(id - 1) < names.size() ? names[size_t(id - 1)] : "";
        if (Transform* t = go->transform()->Find("Marker"))
            t->gameObject()->AddComponent<MapLocator>();
        if (Transform* t = go->transform()->Find("Lock")) {
            // The slot is overwritten whenever the cards are renewed, so the controller holds the
            // lock of the current card and not of a replaced one.
            if (size_t(id - 1) < ref->missions.size())
                ref->missions[size_t(id - 1)] = t->gameObject();
            // With 2 missions unlocked, cards 1 and 2 hide their lock and card 3 onwards show it.
            t->gameObject()->SetActive(id > GameController::Instance()->getUnlockedMissions());
        }
        if (auto* b = go->GetComponent<UIButton>())
            b->addOnClick([ref, id] {
                if (ref) ref->MissionClicked(id);
            });
    };

    slider->InitializeList();  // the covers exist from the start; each showing renews them

    auto* tilt = l.root()->AddComponent<SliderControl>();
    l.bind("Card/TiltSlider", tilt->slide);
    if (GameObject* map = l.find("Card/MapView")) tilt->obj = map->transform();
    if (tilt->slide) {
        Ref<SliderControl> t(tilt);
        tilt->slide->onValueChanged.add([t](float v) {
            if (t) t->OnValueChanged(v);
        });
    }
}

// The level row of the selected mission, its reward panel and the way on to the weapons.
void bindLevels(UiLayout& l, UIScreensHandler* h) {
    auto* ui = l.root()->AddComponent<LevelSelectionUI>();
    ui->screens = h;
    l.bind("Card/CoinsText", ui->coins);
    l.bind("Card/MissionTitle", ui->missionTitle);
    l.bind("Card/RewardPanel", ui->RewardPanel);
    l.bind("Card/RewardPanel/RewardText", ui->RewardText);
    l.bind("Card/RewardPanel/ShipsText", ui->ShipsText);
    l.bind("Card/RewardPanel/HeliText", ui->HeliText);
    l.bind("Card/RewardPanel/enemyText", ui->enemyText);
    l.onClick("Card/StartButton", ui, &LevelSelectionUI::startClicked);
    l.onClick("Card/CloseButton", ui, &LevelSelectionUI::BackClicked);

    std::vector<std::string> faults;
    LevelFile file = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    // The row is built before a mission is chosen, so it gets as many items as the longest mission
    // has levels. Missions with 5, 8 and 6 levels would give a row of 8.
    int most = 0;
    for (const MissionDef& m : file.missions) most = std::max(most, int(m.levels.size()));

    auto* row = l.root()->AddComponent<DynamicScrollView>();
    row->item = "ui/menu_level_item.json";
    row->noOfItems = most;
    l.bind("Card/LevelView/LevelRow", row->gridLayout);
    l.bind("Card/LevelView/LevelRow", row->scrollContent);
    l.bind("Card/LevelView", row->scrollRect);
    Ref<LevelSelectionUI> ref(ui);
    row->onItem = [ref](GameObject* go, int n) {
        if (!ref) return;
        auto* item = go->AddComponent<ScrollItem>();
        if (Transform* t = go->transform()->Find("Number"))
            item->indexText = t->gameObject()->GetComponent<UIText>();
        if (item->indexText) item->indexText->text = go->name;
        if (Transform* t = go->transform()->Find("Lock")) {
            // The lock array grows as items arrive: item 3 with two slots makes it three long and
            // fills index 2. It isn't shrunk here, so renewed items reuse their slots. Item
            // numbers must start at 1, as n - 1 is used as the index.
            if (size_t(n) > ref->stagesArray.size()) ref->stagesArray.resize(size_t(n));
            ref->stagesArray[size_t(n - 1)] = t->gameObject();
        }
        if (auto* b = go->GetComponent<UIButton>())
            b->addOnClick([ref, n] {
                if (ref) ref->LevelClicked(n);
            });
    };
    // Comes last, because the items get their numbers, locks and clicks from onItem, which has to
    // be set by then.
    row->InitializeList();
}

// Shows the store's panel whenever its screen shows (the screen hides it with itself).
class ShowStorePanel : public Behaviour {
  public:
    Ref<GameObject> panel;
    void OnEnable() override {
        if (panel) panel->SetActive(true);
    }
};

// The coin store's screens; closing them returns to the main menu screen.
void bindStore(UiLayout& l, UIScreensHandler*) {
    if (GameObject* panel = l.find("StorePanel")) {
        l.root()->AddComponent<ShowStorePanel>()->panel = panel;
        bindStoreScreens(l, "StorePanel");
    }
}

// Shared by the credits and help screens, whose close button skips the screen history; the about
// and records screens go back instead.
void bindToMenu(UiLayout& l, UIScreensHandler* h) {
    closeTo(l, "Card/CloseButton", h, false);
}

void bindSettings(UiLayout& l, UIScreensHandler*) {
    auto* s = l.root()->AddComponent<SettingsUIController>();
    // The settings screen gets an audio source and a click clip of its own, apart from the shared
    // sound controller that other buttons here use.
    s->source = l.root()->AddComponent<AudioSource>();
    s->clickClip = ClipLibrary::get(clips::button_click);
    l.bind("Card/MusicButton/MusicIcon", s->Music);
    l.bind("Card/SoundButton/SoundIcon", s->Sound);
    l.bind("Card/MusicButton/MusicState", s->musicState);
    l.bind("Card/SoundButton/SoundState", s->soundState);
    l.onClick("Card/MusicButton", s, &SettingsUIController::MusicClicked);
    l.onClick("Card/SoundButton", s, &SettingsUIController::SoundClicked);
    Ref<SettingsUIController> ref(s);
    l.dispatch("Card/SettingsBack", [ref](const std::string& a) {
        if (ref) ref->SettingBtnsClicked(a);
    });
}

void bindExit(UiLayout& l, UIScreensHandler*) {
    auto* e = l.root()->AddComponent<ExitUIController>();
    Ref<ExitUIController> ref(e);
    for (const char* b : {"Card/NoButton", "Card/MoreGamesLink", "Card/RateLink", "Card/Game1Link",
                          "Card/Game2Link", "Card/Game3Link"})
        l.dispatch(b, [ref](const std::string& a) {
            if (ref) ref->ExitClicked(a);
        });
    l.onClick("Card/YesButton", e, &ExitUIController::YesPressed);
    l.onClick("Card/CoderButton", e, &ExitUIController::CoderButtonPress);
}

void bindLoading(UiLayout& l, UIScreensHandler*) {
    auto* load = l.root()->AddComponent<Loading>();
    l.bind("Card/LoadingBar/LoadingFiller", load->LoadingFiller);
    l.bind("Card/LoadingPercentage", load->LoadingPercentage);
}

void bindThanks(UiLayout& l, UIScreensHandler*) {
    l.dispatch("Card/ThanksOk", [](const std::string& a) {
        // The controller sits on the main screen, not on this one, so it is looked up at the
        // moment of the press.
        if (auto* m = FindObjectOfType<MainMenuUIController>(true)) m->ButtonClick(a);
    });
}

void bindAbout(UiLayout& l, UIScreensHandler* h) {
    closeTo(l, "Card/CloseButton", h, true);
    auto* share = l.root()->AddComponent<Share>();
    l.bind("Card/ShareNotice", share->notice);
    l.onClick("Card/ShareButton", share, &Share::CallToShare);
    l.onClick("Card/PrivacyButton", [] {
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        if (MainMenuPopUp* p = MainMenuPopUp::instance.get()) p->PrivcyPolicy();
    });
}

void bindRecords(UiLayout& l, UIScreensHandler* h) {
    closeTo(l, "Card/CloseButton", h, true);
    auto* r = l.root()->AddComponent<RecordsScreen>();
    l.bind("Card/RecordStage", r->stage);
    l.bind("Card/RecordCoins", r->coins);
}

// The numbered screens. The weapon upgrade screen (11) is built by its own scene code with
// its showcase of gun models, inside an empty screen of that number.
const ScreenEntry kScreens[] = {
    {screen::MainMenu, "ui/menu_main.json", "Main Menu", bindMain},
    {screen::Missions, "ui/menu_missions.json", "Mission", bindMissions},
    {screen::Levels, "ui/menu_levels.json", "Levels", bindLevels},
    {screen::Settings, "ui/menu_settings.json", "Settings", bindSettings},
    {screen::Exit, "ui/menu_exit.json", "Exit", bindExit},
    {screen::Loading, "ui/menu_loading.json", "Loading", bindLoading},
    {screen::Store, "ui/menu_store.json", "Store", bindStore},
    {screen::VideoThanks, "ui/menu_thanks.json", "Free Coins", bindThanks},
    {screen::Credits, "ui/menu_credits.json", "Credits", bindToMenu},
    {screen::Help, "ui/menu_help.json", "How to Play", bindToMenu},
    {screen::About, "ui/menu_about.json", "About", bindAbout},
    {screen::WeaponUpgrade, nullptr, "", nullptr},
    {screen::Records, "ui/menu_records.json", "Record", bindRecords},
};

// The two end panels have no number and so no row in the table; the handler keeps them in LevelUp
// and LevelFail.
const char* const kLevelCompleteLayout = "ui/menu_levelcomplete.json";
const char* const kLevelFailedLayout = "ui/menu_levelfailed.json";

// The panels a returning battle opens over level selection: complete and failed.
void buildEndPanels(GameObject* parent, UIScreensHandler* h, GameObject* rateUs) {
    {
        UiLayout l = UiLayout::load(kLevelCompleteLayout, parent);
        if (GameObject* root = l.root()) {
            root->SetActive(false);  // booked when shown, not when built
            auto* c = root->AddComponent<LevelCompleteUIController>();
            l.bind("Card/TankPoints", c->tankPointLbl);
            l.bind("Card/HeliPoints", c->heliPointLbl);
            l.bind("Card/CoinsEarned", c->coinsEarnedLbl);
            l.bind("Card/Star1", c->Star1);
            l.bind("Card/Star2", c->Star2);
            l.bind("Card/Star3", c->Star3);
            c->StarSound = ClipLibrary::get("star");
            c->RateUs = rateUs;
            l.onClick("Card/NextButton", c, &LevelCompleteUIController::Next);
            auto* lucky = root->AddComponent<GameStatePanel>();
            lucky->isLevelClearState = true;
            lucky->CoinSound = ClipLibrary::get("coin");
            l.bind("Card/LuckyBonus/BonusText", lucky->ref_BonusText);
            l.bind("Card/LuckyBonus/BonusButton", lucky->ref_Bonus_btn);
            l.bind("Card/LuckyBonus/BonusButton/Locker", lucky->ref_Locker);
            l.bind("Card/LuckyBonus/BonusButton/HandPointing", lucky->ref_HandPointing);
            l.bind("Card/CongratsPanel", lucky->ref_congratsPanel);
            l.bind("Card/CongratsPanel/BonusMsg", lucky->ref_bonusMsg);
            l.bind("Card/CongratsPanel/RewardIcon", lucky->ref_inventory);
            l.onClick("Card/LuckyBonus/BonusButton", lucky, &GameStatePanel::showRewardPOP);
            l.onClick("Card/CongratsPanel/CongratsOk", lucky,
                      &GameStatePanel::disableCongratsPanel);
            if (lucky->ref_Bonus_btn) lucky->ref_Bonus_btn->interactable = false;
            // The handler gets the panel only once the layout is accepted. Otherwise the errors
            // are logged, the half-bound panel is destroyed and LevelUp stays unset, and the level
            // failed panel below is still built.
            if (l.finish()) {
                h->LevelUp = root;
            } else {
                warnAll(l);
                Destroy(root);
            }
        } else {
            warnAll(l);
        }
    }
    UiLayout l = UiLayout::load(kLevelFailedLayout, parent);
    GameObject* root = l.root();
    if (!root) {
        warnAll(l);
        return;
    }
    root->SetActive(false);
    auto* f = root->AddComponent<LevelFailedUI>();
    l.bind("Card/FailedString", f->failedString);
    l.onClick("Card/ReplayButton", f, &LevelFailedUI::ReplayPress);
    l.onClick("Card/MainMenuButton", f, &LevelFailedUI::MainMenuPress);
    if (l.finish()) {
        h->LevelFail = root;
    } else {
        warnAll(l);
        Destroy(root);
    }
}

// Loads and binds one screen and returns its object, which is never null: a row without a file and
// a refused layout both end in an empty screen. Only the main menu screen is left active.
GameObject* buildScreen(const ScreenEntry& e, GameObject* parent, UIScreensHandler* h) {
    GameObject* go = nullptr;
    if (e.file) {
        UiLayout l = UiLayout::load(e.file, parent);
        if (l.root() && e.bind) e.bind(l, h);
        if (l.finish()) {
            go = l.root();
            if (e.id != screen::MainMenu) go->SetActive(false);
        } else {
            warnAll(l);
            if (l.root()) {
                // Hidden before it is destroyed, so a refused screen can't show however soon
                // Destroy takes effect.
                l.root()->SetActive(false);
                Destroy(l.root());
            }
        }
    }
    if (!go) {
        // An empty screen keeps the numbering whole.
        go = ui::stretched(parent, "Screen" + std::to_string(e.id));
        go->SetActive(e.id == screen::MainMenu);
        if (e.id == screen::WeaponUpgrade) buildMenuWeaponScreen(go, h);
    }
    // Replacement screens get their title too, so a refused help screen still reads "How to Play"
    // over an empty area. The weapon screen's title is empty, which leaves the top bar as it was.
    go->AddComponent<ScreenTitle>()->title = e.title;
    return go;
}

}  // namespace

// Collects the errors of the menu's layouts as text without building anything; an empty result
// means that none were found. A new screen is covered by its row in kScreens, but a layout used
// outside that table has to be added here.
std::vector<std::string> checkMenuLayouts() {
    std::vector<std::string> out;
    for (const UiLayoutError& e : UiLayout::check(kMenuLayout)) out.push_back(e.toString());
    for (const ScreenEntry& s : kScreens)
        if (s.file)
            for (const UiLayoutError& e : UiLayout::check(s.file)) out.push_back(e.toString());
    for (const std::string& f : moreGamesLayouts())
        for (const UiLayoutError& e : UiLayout::check(f)) out.push_back(e.toString());
    for (const char* f : {kLevelCompleteLayout, kLevelFailedLayout})
        for (const UiLayoutError& e : UiLayout::check(f)) out.push_back(e.toString());
    for (const std::string& e : checkRewardLayouts()) out.push_back(e);
    return out;
}

// Builds the scene in a fixed order: backdrop, inventory, root layout, screens, end and reward
// panels, and the handler's wake-up last. When the root layout fails, the backdrop and the
// inventory remain without a menu.
void buildMainMenu() {
    buildBackdrop();
    // The inventory lives for the run; the menu makes it when nothing has yet.
    if (!FindObjectOfType<StoreManager>(true))
        GameObject::Create("StoreManager")->AddComponent<StoreManager>();

    UiLayout l = UiLayout::load(kMenuLayout);
    if (!l.root()) {
        warnAll(l);
        return;
    }
    GameObject* root = l.root();
    auto* bar = l.add<TopBarUiController>("TopBar");
    if (bar) {
        l.bind("TopBar/CoinsText", bar->coinsText);
        l.bind("TopBar/ScreenInfo", bar->screenInfo);
    }
    auto* pop = l.add<MainMenuPopUp>("PopUp");
    if (pop) {
        l.bind("PopUp/Dialog", pop->Dialog);
        l.bind("PopUp/Dialog/DialogCard/Heading", pop->headingText);
        l.bind("PopUp/Dialog/DialogCard/Instruction", pop->instructionText);
        l.bind("PopUp/Dialog/DialogCard/PositiveButton", pop->positiveButton);
        l.bind("PopUp/Dialog/DialogCard/NegativeButton", pop->negativeButton);
    }
    Ref<GameObject> unavailable;
    // Must come before the click below is connected, because the lambda copies the Ref as it is at
    // that moment; copied earlier it would be empty and the button would close nothing.
    l.bind("VideoUnAvailable", unavailable);
    l.onClick("VideoUnAvailable/UnavailableCard/UnavailableOk", [unavailable] {
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        if (unavailable) unavailable->SetActive(false);
    });
    GameObject* rateUs = l.find("RateUsPanel");
    if (auto* rate = l.add<RateUsUiController>("RateUsPanel")) {
        l.onClick("RateUsPanel/RateCard/RateButton", rate, &RateUsUiController::RatePress);
        l.onClick("RateUsPanel/RateCard/RateClose", rate, &RateUsUiController::ClosePress);
    }
    GameObject* area = l.find("Screens");
    // Every screen and panel is laid out above a banner at the bottom of the screen.
    auto* clear = root->AddComponent<BannerSafeArea>();
    clear->keepAbove(area);

    // The handler wakes once its screens are in place.
    GameObject* handlerGo = GameObject::Create("ScreensHandler");
    handlerGo->SetActive(false);
    auto* handler = handlerGo->AddComponent<UIScreensHandler>();
    // Sized for every number up front, since the screens are stored by id and not in the order of
    // the table.
    handler->allScreens.resize(screen::Count);
    if (area)
        for (const ScreenEntry& e : kScreens)
            handler->allScreens[size_t(e.id)] = buildScreen(e, area, handler);
    if (area) buildEndPanels(area, handler, rateUs);
    // Has to follow the screens, because the MainMenuUIController it looks for is added while the
    // main screen is bound.
    buildRewardPanels(area, FindObjectOfType<MainMenuUIController>(true));
    // The level screen was bound before the end panels existed, so it receives them here. Either
    // one may be unset when its layout was refused.
    if (auto* levels = FindObjectOfType<LevelSelectionUI>(true)) {
        levels->LevelUp = handler->LevelUp;
        levels->LevelFail = handler->LevelFail;
    }
    if (auto* back = l.onClick("TopBar/BackButton", [h = Ref<UIScreensHandler>(handler)] {
            if (!h) return;
            if (SoundController* s = GameController::Instance()->soundController.get())
                s->PlayButtonClick();
            h->BackOfScreen();
        }))
        (void)back;
    // Asked only after every node of the root layout has been looked up, so errors from any step
    // above count. The screens hang under the root and go with it, but the handler is an object of
    // its own and needs its own Destroy.
    if (!l.finish()) {
        warnAll(l);
        root->SetActive(false);
        Destroy(root);
        Destroy(handlerGo);
        return;
    }
    // Without a main screen there is no controller, and the more games panel isn't built either.
    if (auto* m = FindObjectOfType<MainMenuUIController>(true)) {
        m->VideoUnAvailable = unavailable;
        // This panel is attached to the root and not to the screens' area, so it has to be kept
        // above the banner separately.
        clear->keepAbove(buildMoreGamesPanel(root, m));
        m->topBarUiController = bar;
        // The controller and the top bar share one coin text, so a change made through either
        // shows in the same place.
        if (bar) m->coinsText = bar->coinsText;
    }
    handlerGo->SetActive(true);
}

}  // namespace dm
