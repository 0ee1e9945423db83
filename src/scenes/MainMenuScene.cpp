#include "scenes/MainMenuScene.h"

#include <cmath>
#include <utility>

#include "core/GameController.h"
#include "core/Loading.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/ExitUIController.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/MainMenuUIController.h"
#include "frontend/RateUsUiController.h"
#include "frontend/SettingsUIController.h"
#include "frontend/Share.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UiLayout.h"
#include "scenes/SceneKit.h"
#include "scenes/UiBuilder.h"
#include "scenes/WeaponsUpgradeScene.h"
#include "store/StoreManager.h"

namespace dm {
using namespace eng;

namespace {

const char* const kMenuLayout = "ui/menu.json";

// Circles the camera slowly round the outpost behind the menu.
class OrbitCamera : public Behaviour {
  public:
    glm::vec3 centre{0, 2, 0};
    float radius = 34.f, height = 12.f, speed = 4.f;
    void Update() override {
        float a = glm::radians(200.f + speed * Time::time());
        glm::vec3 p = centre + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
        transform()->setPosition(p);
        transform()->LookAt(centre);
    }
};

kit::MeshPtr box(glm::vec3 size) {
    return kit::faceted(MeshBuilder::box(size));
}

GameObject* prop(const std::string& name, kit::MeshPtr mesh, glm::vec4 colour, glm::vec3 pos,
                 float yaw = 0.f, float shadow = 0.f) {
    GameObject* go = kit::part(nullptr, name, std::move(mesh), colour, pos, {0, yaw, 0}, shadow);
    go->GetComponent<MeshRenderer>()->isStatic = true;  // the backdrop never moves
    return go;
}

void buildBackdrop() {
    prop("Ground", std::make_shared<Mesh>(MeshBuilder::plane(400, 400, 1)),
         glm::vec4(0.42f, 0.52f, 0.3f, 1), {0, 0, 0});
    prop("Road", std::make_shared<Mesh>(MeshBuilder::plane(8, 400, 1)),
         glm::vec4(0.55f, 0.47f, 0.36f, 1), {6, 0.02f, 0}, 20.f);
    prop("Bunker", box({10, 4, 7}), glm::vec4(0.62f, 0.6f, 0.52f, 1), {0, 2, 0}, 10, 7);
    prop("BunkerRoof", box({11, 0.6f, 8}), glm::vec4(0.45f, 0.43f, 0.38f, 1), {0, 4.3f, 0}, 10);
    prop("Tower", box({2.5f, 9, 2.5f}), glm::vec4(0.5f, 0.46f, 0.4f, 1), {-9, 4.5f, -4}, 0, 2);
    auto sandbag =
        std::make_shared<Mesh>(MeshBuilder::faceted(MeshBuilder::capsule(0.45f, 2.2f, 8)));
    for (int i = 0; i < 9; ++i) {
        GameObject* s = prop("Sandbag", sandbag, glm::vec4(0.66f, 0.58f, 0.4f, 1),
                             {-8.f + 2.f * float(i), 0.45f, 7.5f});
        s->transform()->setEulerAngles({0, 0, 90});
    }
    auto cone = std::make_shared<Mesh>(MeshBuilder::faceted(MeshBuilder::cone(2.2f, 7.f, 7)));
    auto trunk = box({0.5f, 2, 0.5f});
    const float trees[][2] = {{-25, 18}, {-30, -12}, {22, 25},  {28, -20},  {-14, 32},
                              {35, 8},   {-40, 5},   {15, -35}, {-20, -30}, {40, 30}};
    for (auto& t : trees) {
        prop("Tree", cone, glm::vec4(0.2f, 0.38f, 0.22f, 1), {t[0], 4.5f, t[1]}, 0, 2.2f);
        prop("Trunk", trunk, glm::vec4(0.35f, 0.25f, 0.15f, 1), {t[0], 1, t[1]});
    }
    // A parked tank by the road.
    glm::vec4 olive(0.36f, 0.4f, 0.24f, 1);
    prop("TankHull", box({3.4f, 1.2f, 5.2f}), olive, {12, 0.9f, 6}, 25, 3.5f);
    prop("TankTurret", box({2.2f, 0.9f, 2.4f}), olive * 0.9f + glm::vec4(0, 0, 0, 0.1f),
         {12, 1.95f, 6}, 25);
    GameObject* barrel =
        prop("TankBarrel", std::make_shared<Mesh>(MeshBuilder::cylinder(0.18f, 3.6f, 8)),
             glm::vec4(0.25f, 0.27f, 0.18f, 1), {0, 0, 0});
    barrel->transform()->setPosition({12.f + std::sin(glm::radians(25.f)) * 2.6f, 2.0f,
                                      6.f + std::cos(glm::radians(25.f)) * 2.6f});
    barrel->transform()->setEulerAngles({90, 25, 0});

    GameObject* cam = GameObject::Create("MenuCamera");
    cam->tag = tags::MainCamera;
    cam->AddComponent<Camera>()->fieldOfView = 50.f;
    cam->AddComponent<AudioListener>();
    cam->AddComponent<OrbitCamera>();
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
    int id;
    const char* file;
    const char* title;  // the top bar's title while it shows ("" leaves it)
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

void closeTo(UiLayout& l, const std::string& path, UIScreensHandler* h, bool back) {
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
    auto send = [m](const std::string& a) {
        if (m) m->ButtonClick(a);
    };
    for (const char* b :
         {"MenuButtons/PlayButton", "MenuButtons/WeaponsButton", "MenuButtons/StoreButton",
          "MenuButtons/SettingsButton", "MenuButtons/ExitButton", "SideLeft/FreeCoinsButton"})
        l.dispatch(b, send);
    l.onClick("SideLeft/RateButton", menu, &MainMenuUIController::ratePressed);
    l.onClick("SideLeft/MoreGamesButton", menu, &MainMenuUIController::moreGamesPressed);
    Ref<UIScreensHandler> ref(h);
    const std::pair<const char*, int> sides[] = {{"SideRight/HelpButton", screen::Help},
                                                 {"SideRight/RecordsButton", screen::Records},
                                                 {"SideRight/CreditsButton", screen::Credits},
                                                 {"SideRight/AboutButton", screen::About}};
    for (const auto& [path, id] : sides)
        l.onClick(path, [ref, id = id] {
            if (!ref) return;
            if (SoundController* s = GameController::Instance()->soundController.get())
                s->PlayButtonClick();
            ref->setScreen(id);
        });
}

void bindBackOnly(UiLayout& l, UIScreensHandler* h) {
    closeTo(l, "Card/CloseButton", h, true);
}

void bindToMenu(UiLayout& l, UIScreensHandler* h) {
    closeTo(l, "Card/CloseButton", h, false);
}

void bindSettings(UiLayout& l, UIScreensHandler*) {
    auto* s = l.root()->AddComponent<SettingsUIController>();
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
    {screen::Missions, "ui/menu_missions.json", "Mission", bindBackOnly},
    {screen::Levels, "ui/menu_levels.json", "Levels", bindBackOnly},
    {screen::Settings, "ui/menu_settings.json", "Settings", bindSettings},
    {screen::Exit, "ui/menu_exit.json", "Exit", bindExit},
    {screen::Loading, "ui/menu_loading.json", "Loading", bindLoading},
    {screen::Store, "ui/menu_store.json", "Store", bindBackOnly},
    {screen::VideoThanks, "ui/menu_thanks.json", "Free Coins", bindThanks},
    {screen::Credits, "ui/menu_credits.json", "Credits", bindToMenu},
    {screen::Help, "ui/menu_help.json", "How to Play", bindToMenu},
    {screen::About, "ui/menu_about.json", "About", bindAbout},
    {screen::WeaponUpgrade, nullptr, "", nullptr},
    {screen::Records, "ui/menu_records.json", "Record", bindRecords},
};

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
    go->AddComponent<ScreenTitle>()->title = e.title;
    return go;
}

}  // namespace

std::vector<std::string> checkMenuLayouts() {
    std::vector<std::string> out;
    for (const UiLayoutError& e : UiLayout::check(kMenuLayout)) out.push_back(e.toString());
    for (const ScreenEntry& s : kScreens)
        if (s.file)
            for (const UiLayoutError& e : UiLayout::check(s.file)) out.push_back(e.toString());
    return out;
}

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
    l.bind("VideoUnAvailable", unavailable);
    l.onClick("VideoUnAvailable/UnavailableCard/UnavailableOk", [unavailable] {
        if (SoundController* s = GameController::Instance()->soundController.get())
            s->PlayButtonClick();
        if (unavailable) unavailable->SetActive(false);
    });
    if (auto* rate = l.add<RateUsUiController>("RateUsPanel")) {
        l.onClick("RateUsPanel/RateCard/RateButton", rate, &RateUsUiController::RatePress);
        l.onClick("RateUsPanel/RateCard/RateClose", rate, &RateUsUiController::ClosePress);
    }
    GameObject* area = l.find("Screens");

    // The handler wakes once its screens are in place.
    GameObject* handlerGo = GameObject::Create("ScreensHandler");
    handlerGo->SetActive(false);
    auto* handler = handlerGo->AddComponent<UIScreensHandler>();
    handler->allScreens.resize(screen::Count);
    if (area)
        for (const ScreenEntry& e : kScreens)
            handler->allScreens[size_t(e.id)] = buildScreen(e, area, handler);
    if (auto* back = l.onClick("TopBar/BackButton", [h = Ref<UIScreensHandler>(handler)] {
            if (!h) return;
            if (SoundController* s = GameController::Instance()->soundController.get())
                s->PlayButtonClick();
            h->BackOfScreen();
        }))
        (void)back;
    if (!l.finish()) {
        warnAll(l);
        root->SetActive(false);
        Destroy(root);
        Destroy(handlerGo);
        return;
    }
    if (auto* m = FindObjectOfType<MainMenuUIController>(true)) {
        m->VideoUnAvailable = unavailable;
        m->topBarUiController = bar;
        if (bar) m->coinsText = bar->coinsText;
    }
    handlerGo->SetActive(true);
}

}  // namespace dm
