#include "scenes/BattleHud.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/BannerStrip.h"
#include "battle/GameStatus.h"
#include "battle/LevelDescriptionPanel.h"
#include "content/GameVoiceSets.h"
#include "core/Names.h"
#include "hud/BaseUI.h"
#include "hud/FadeInImage.h"
#include "hud/GetParticleOnCanvas.h"
#include "hud/GiftUIController.h"
#include "hud/HoldButton.h"
#include "hud/PanelClick.h"
#include "hud/RunTimePopHandler.h"
#include "hud/TimeScaleDisabler.h"
#include "hud/TimeScaleOnEnable.h"
#include "hud/TutorialUIController.h"
#include "hud/UIController.h"
#include "infantry/RunHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/Minimap.h"
#include "platform/os/Log.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"
#include "player/AllGameControllers.h"
#include "player/JoystickEnabler.h"
#include "player/PlayerAnimationHandler.h"
#include "rewards/ShowWatchVideo.h"
#include "scenes/StoreScreens.h"
#include "store/StoreManager.h"
#include "store/StorePanel.h"
#include "store/StorePrices.h"
#include "store/StoreUIController.h"
#include "store/store.h"

namespace dm {
using namespace eng;

namespace {

const char* const kHudLayout = "ui/hud.json";

// Keys as a bonus: Space holds fire, R a rocket, 1/2/3 the positions, Escape pauses (the HUD
// handles the back key itself).
class HudKeys : public Behaviour {
  public:
    Ref<UIController> hud;
    void Update() override {
        UIController* h = hud.get();
        if (!h || Time::timeScale() == 0.f) return;
        BattleControls& controls = *h;
        if (Input::GetKeyDown("Space")) controls.fire(Trigger::Press);
        if (Input::GetKeyUp("Space")) controls.fire(Trigger::Release);
        if (Input::GetKeyDown("R")) controls.fire(Trigger::Rocket);
        // 1, 2, 3: the positions in the order of their table (centre, left, right).
        for (const FiringPositionRow& row : kFiringPositions)
            if (Input::GetKeyDown(std::to_string(row.limits + 1)))
                controls.changePosition(row.position);
    }
};

// The HUD's panels are layout files; this code adds the game's behaviours to them and binds
// the controller's fields and the buttons by path.
class HudBinder {
  public:
    UiLayout& l;
    UIController* hud;

    std::function<void(const std::string&)> dispatcher() const {
        Ref<UIController> h(hud);
        return [h](const std::string& a) {
            if (h) h->ButtonClicks(a);
        };
    }
    // A click calls fn on the HUD while it lives.
    void click(const std::string& path, std::function<void(UIController&)> fn) {
        Ref<UIController> h(hud);
        l.onClick(path, [h, fn] {
            if (h) fn(*h.get());
        });
    }
    // A click calls fn on a component while it lives.
    template <class C>
    void click(const std::string& path, C* target, std::function<void(C&)> fn) {
        Ref<C> ref(target);
        l.onClick(path, [ref, fn] {
            if (ref) fn(*ref.get());
        });
    }
    void dispatch(const std::string& path) { l.dispatch(path, dispatcher()); }

    void topBar();
    void map();
    void turretPanel();
    void machinePanel();
    void characterPanel();
    void panels();
    void store();
    void continuePanel();
    void tutorial();
    void pause();
    void buttonEffects();
};

void HudBinder::topBar() {
    l.bind("TopUiBar", hud->TopUiBar);
    l.bind("TopUiBar/playerHealthSliderTrack/playerHealthSlider", hud->playerHealthSlider);
    // The armour fill's parent is the whole armour bar, which the HUD shows and hides as one.
    l.bind("TopUiBar/ArmourBar/playerArmourSlider", hud->playerArmourSlider);
    l.bind("TopUiBar/TimerBox/gameTime", hud->gameTime);
    l.bind("TopUiBar/targetsKilled", hud->targetsKilled);
    l.bind("TopUiBar/targetsSlider", hud->targetsSlider);
    l.bind("TopUiBar/missionNumeric", hud->missionNumeric);
    l.get<UIImage>("TopUiBar/missionNumeric");  // its fill shows the mission's progress
    l.bind("TopUiBar/coinsCount", hud->coinsCount);
    dispatch("TopUiBar/PauseButton");
    click("TopUiBar/MapButton", [](UIController& h) { h.MapClick(); });
}

void HudBinder::map() {
    // The full map follows the manned weapon (the controller set points it at the gun or the
    // launcher); its back button sits above it and shows only while it is open.
    l.bind("Map", hud->Map);
    if (auto* m = l.add<Minimap>("Map/MapView")) m->range = 220.f;
    l.bind("MapBackButton", hud->MapBackButton);
    click("MapBackButton", [](UIController& h) { h.MapBack(); });
    // The silencer's countdown under the top bar.
    l.bind("Silencer", hud->Silencer);
    l.bind("Silencer/SilencerSlider", hud->SilencerSlider);
}

void HudBinder::turretPanel() {
    const std::string bar = "TurretControls/SupportBar/";
    hud->ControllerButtons.push_back(l.find("TurretControls/SupportBar"));
    l.bind(bar + "AirStrikeBtn/AirStrikeBtnCount", hud->airStrikeCountText);
    l.bind(bar + "MediPackBtn/MediPackBtnCount", hud->mediPackCount);
    l.bind(bar + "GrenadeBtn/GrenadeBtnCount", hud->gernadesCount);
    l.bind(bar + "playerArmourButton", hud->playerArmourButton);
    for (const char* b : {"AirStrikeBtn", "MediPackBtn", "GrenadeBtn", "playerArmourButton"})
        dispatch(bar + b);
    click(bar + "SilencerBtn", [](UIController& h) { h.SliencerClick(); });

    // Firing positions, each with a red blink marker as its second child.
    for (const FiringPositionRow& row : kFiringPositions) {
        const std::string path = std::string("TurretControls/") + row.button;
        const int v = row.value();
        click(path, [v](UIController& h) { h.ChangePosition(v); });
        l.get<TweenAlpha>(path + "/" + row.button + "Blink");
        l.bind(path, hud->positionButton(row.position));
    }

    // Fire button with the heat ring round it; the rocket button takes its place.
    l.bind("TurretControls/FireSpot/HeatGauge", hud->ref_machineGunHeater);
    dispatch("TurretControls/FireSpot/FireBtn");
    l.bind("TurretControls/FireSpot/FireBtn", hud->FireBtn);
    click("TurretControls/FireSpot/RocketBtn", [](UIController& h) { h.RocketFiredFormLimited(); });
    l.bind("TurretControls/FireSpot/RocketBtn/limitedMissilesCount", hud->limitedMissilesCountText);
    l.bind("TurretControls/FireSpot/RocketBtn/MissileLoader", hud->ref_missileGunLoader);
    l.bind("TurretControls/FireSpot/RocketBtn", hud->RocketBtn);

    // Stock missiles, and the switch between machine gun and launcher.
    l.bind("TurretControls/MissileBtn/MissileBtnCount", hud->missilesCountText);
    dispatch("TurretControls/MissileBtn");
    click("TurretControls/WeaponSwitchBtn", [](UIController& h) { h.SwitchWeapon(); });
    l.bind("TurretControls/WeaponSwitchBtn", hud->weaponBtnToHandle);
    // What the map hides: the turret panel's controls. The weapon switch button is left out:
    // it belongs to the centre position, and closing the map must not bring it back elsewhere.
    for (const char* c : {"FireSpot", "MissileBtn", "leftButton", "centerButton", "rightButton"})
        hud->ControllerButtons.push_back(l.find(std::string("TurretControls/") + c));
}

void HudBinder::machinePanel() {
    // Mounted weapons 2 to 4: the fire button, the machine's own missiles (no stock) and the
    // compass that turns with the machine's aim.
    dispatch("MachineControls/MachineFireBtn");
    dispatch("MachineControls/MachineMissileBtn");
    // The needle (an arrow drawn pointing right) starts pointing up.
    if (l.bind("MachineControls/Compass/CompassImage", hud->CompassImage))
        hud->CompassImage->transform()->setLocalEulerAngles({0.f, 0.f, 90.f});
    for (const char* c : {"MachineFireBtn", "MachineMissileBtn"})
        hud->ControllerButtons.push_back(l.find(std::string("MachineControls/") + c));
}

void HudBinder::characterPanel() {
    l.bind("CharacterControls/JoyStick", hud->JoyStick);
    l.get<VirtualJoystick>("CharacterControls/JoyStick");
    if (auto* e = l.add<JoystickEnabler>("CharacterControls")) e->joystick = hud->JoyStick;
    // No stick while the battle is stopped (pause, store, tutorial cards, gifts).
    if (auto* d = l.add<TimeScaleDisabler>("CharacterControls")) d->JoyStick = hud->JoyStick;
    dispatch("CharacterControls/CharacterFireBtn");
    dispatch("CharacterControls/GunChangeBtn");
    for (const char* c : {"CharacterFireBtn", "GunChangeBtn"})
        hud->ControllerButtons.push_back(l.find(std::string("CharacterControls/") + c));
}

void HudBinder::buttonEffects() {
    auto* fx = l.add<GetParticleOnCanvas>("");
    if (!fx) return;
    // Effect 0 is kept free; the support buttons burst a star when pressed.
    fx->Particle_effects.push_back("button_burst");
    fx->effect_spawner.emplace_back();
    const std::string bar = "TurretControls/SupportBar/";
    for (const std::string& path :
         {bar + "AirStrikeBtn", bar + "MediPackBtn", bar + "GrenadeBtn", bar + "playerArmourButton",
          std::string("TurretControls/MissileBtn")}) {
        const int action = int(fx->Particle_effects.size());
        fx->Particle_effects.push_back("button_burst");
        fx->effect_spawner.emplace_back(l.find(path));
        click<GetParticleOnCanvas>(path, fx,
                                   [action](GetParticleOnCanvas& g) { g.GetEffect(action); });
    }
}

void HudBinder::panels() {
    // Status line under the top bar.
    if (auto* gs = l.add<GameStatus>("GameStatusPanel")) {
        l.bind("GameStatusPanel/GameStatusLabel", gs->GameStatusLabel);
        gs->GameStatusTexts = voice::baseAttackCaptions();
        for (const auto& set : voice::baseAttackSets()) {
            BaseSounds& sounds = gs->BaseVoices.emplace_back();
            for (const std::string& c : set) sounds.sounds.push_back(ClipLibrary::get(c));
        }
        for (const std::string& c : voice::repairLines())
            gs->RepairVoices.push_back(ClipLibrary::get(c));
        hud->GameStatusPanel = gs;
    }

    // Run-time pop-up sliding in from the top.
    if (auto* rp = l.add<RunTimePopHandler>("RunTimePopUp")) {
        l.bind("RunTimePopUp/PopUpText", rp->text);
        click<RunTimePopHandler>("RunTimePopUp/TutorialOk", rp,
                                 [](RunTimePopHandler& p) { p.OnClick(); });
        l.bind("RunTimePopUp/TutorialOk", rp->btn);
        l.bind("RunTimePopUp", rp->pos);
        rp->winStrings = voice::winStrings();
        hud->runtimePopUp = rp;
    }

    // Intro: a skip button; after it an empty marker panel.
    dispatch("IntroPanel/SkipIntroButton");
    l.bind("IntroPanel", hud->introPanel);
    l.bind("WithoutIntroPanel", hud->withoutIntro);

    // Briefing with its start button.
    if (auto* ldp = l.add<LevelDescriptionPanel>("DescriptionPanel")) {
        l.bind("DescriptionPanel/DescriptionCard/DescriptionText", ldp->descriptionText);
        l.bind("DescriptionPanel/DescriptionCard/ObjectiveText", ldp->ObjectiveText);
        l.bind("DescriptionPanel/DescriptionCard/TargetsText", ldp->TargetsText);
        click("DescriptionPanel/DescriptionCard/StartButton",
              [](UIController& h) { h.hideDescriptionpanel(); });
        hud->descriptionPanel = ldp;
    }

    // Gift window.
    if (auto* gu = l.add<GiftUIController>("GiftPanel")) {
        const std::string card = "GiftPanel/GiftCard/";
        l.bind(card + "GiftText", gu->text);
        click<GiftUIController>(card + "NormalGiftButtons/GiftOk", gu,
                                [](GiftUIController& g) { g.OkPressed(); });
        l.bind(card + "NormalGiftButtons/GiftOk", gu->okBtn);
        l.bind(card + "NormalGiftButtons", gu->normalGiftBtnsPanel);
        l.bind(card + "VideoGiftButtons/GiftVideo", gu->videoBtn);
        l.bind(card + "VideoGiftButtons", gu->withVideoBtnsPanel);
        l.add<TimeScaleOnEnable>("GiftPanel");  // the battle waits while the gift is shown
        hud->GiftUI = gu;
    }

    // Store pop-up when a consumable runs out.
    click("StorePopUp/StorePopUpCard/StorePopUpOpen", [](UIController& h) { h.showStore(); });
    click("StorePopUp/StorePopUpCard/StorePopUpCancel",
          [](UIController& h) { h.storePopUpCancel(0); });
    l.bind("StorePopUp", hud->storePopUpUI);
    l.bind("FadeIn", hud->FadeIn);
    // A hint card that the field reveals; a tap anywhere on it puts it away.
    if (auto* hint = l.add<PanelClick>("FlankHint"))
        click<PanelClick>("FlankHint", hint, [](PanelClick& p) { p.GetClick(); });
    // The fade darkens over 1.5 s, the time the closing sequences give it.
    if (auto* fade = l.add<FadeInImage>("FadeIn")) fade->FadeValue = 1.f / 75.f;
    l.bind("Loading", hud->loading);
}

void HudBinder::store() {
    l.bind("StoreBlocker", hud->storeCanvasBlocker);
    GameObject* st = l.find("StorePanel");
    if (!st) return;
    st->SetActive(false);  // Awake runs when the store first opens
    hud->StoreToShow = bindStoreScreens(l, "StorePanel");

    // The older overlay store, through its panel: the top bar's shop button sends the player
    // there as the weapon menu would.
    GameObject* op = l.find("OverlayStorePanel");
    if (!op) return;
    GameObject* ov = GameObject::Create("OverlayStore");
    ov->SetActive(false);  // it must know it is in battle before it wakes
    auto* o = ov->AddComponent<dm::store>();
    o->is_game_play = true;
    applyStorePrices(*o);
    ov->SetActive(true);
    auto* p = op->AddComponent<StorePanel>();
    p->storepanel = op;
    p->card = l.find("OverlayStorePanel/DepotCard");
    p->joystic = l.find("CharacterControls/JoyStick");
    p->storee = o;
    o->storepanel = op;
    o->joystic = p->joystic;
    using PanelFn = std::function<void(StorePanel&)>;
    click<StorePanel>("OverlayStorePanel/DepotCard/DepotYes", p,
                      PanelFn([](StorePanel& s) { s.yesTostore(); }));
    click<StorePanel>("OverlayStorePanel/DepotCard/DepotNo", p,
                      PanelFn([](StorePanel& s) { s.backfromPanel(); }));
    click<StorePanel>("TopUiBar/DepotButton", p, PanelFn([](StorePanel& s) { s.showPanel(); }));
}

void HudBinder::continuePanel() {
    auto* sw = l.add<ShowWatchVideo>("ContinuePanel");
    if (!sw) return;
    using Fn = std::function<void(ShowWatchVideo&)>;
    l.bind("ContinuePanel/ContinueCard/ContinueRing", sw->ImageFiller);
    click<ShowWatchVideo>("ContinuePanel/ContinueCard/WatchVideo", sw,
                          Fn([](auto& w) { w.AddPress(); }));
    click<ShowWatchVideo>("ContinuePanel/ContinueCard/NoThanks", sw,
                          Fn([](auto& w) { w.DeclinePress(); }));
    const std::string result = "ContinuePanel/ContinueResult";
    l.bind(result + "/ResultTitle", sw->Title);
    l.bind(result + "/ResultLabel", sw->Label);
    click<ShowWatchVideo>(result + "/ResultClose", sw, Fn([](auto& w) { w.ClosePress(); }));
    click<ShowWatchVideo>(result + "/TapToContinue", sw, Fn([](auto& w) { w.TapPress(); }));
    l.bind(result, sw->CongratsPanel);
    l.bind(result + "/ResultClose", sw->CloseButton);
    l.bind(result + "/TapToContinue", sw->TapButton);
    l.bind("ContinuePanel", hud->ContinuePanel);
}

void HudBinder::tutorial() {
    auto* tc = l.add<TutorialUIController>("Tutorial");
    if (!tc) return;
    Ref<TutorialUIController> tcRef(tc);
    for (int i = 1; i <= 7; ++i) {
        const std::string panel = "Tutorial/TutorialStep" + std::to_string(i);
        UIButton* b = l.get<UIButton>(panel + "/TutorialButton");
        if (b)
            b->addOnClick([tcRef, action = b->actionText] {
                if (tcRef) tcRef->ClickAt(action);
            });
        tc->steps.push_back(l.find(panel));
    }
}

void HudBinder::pause() {
    GameObject* pause = l.find("PauseUI");
    if (!pause) return;
    pause->tag = tags::PauseUI;
    auto* base = pause->AddComponent<BaseUI>();
    Ref<BaseUI> baseRef(base);
    for (const char* b : {"ResumeButton", "PauseReplay", "PauseStore", "PauseMenu"})
        l.dispatch(std::string("PauseUI/PauseCard/") + b, [baseRef](const std::string& a) {
            if (baseRef) baseRef->UIClicks(a);
        });
    hud->pauseUI = pause;
}

// The fire button: acts on press and on release.
std::string buildHoldButton(GameObject* go, const nlohmann::json& v) {
    if (!v.is_object() || !v.contains("action") || !v["action"].is_string() ||
        !v.contains("release") || !v["release"].is_string() || v.size() != 2)
        return "must be {\"action\": text, \"release\": text}";
    if (!go) return "";
    auto* b = go->AddComponent<HoldButton>();
    b->targetGraphic = go->GetComponent<UIImage>();
    b->actionText = v["action"].get<std::string>();
    b->releaseAction = v["release"].get<std::string>();
    return "";
}

}  // namespace

void registerHudLayoutComponents() {
    UiLayout::registerComponent("hold", buildHoldButton);
}

std::vector<std::string> checkBattleHudLayout() {
    registerHudLayoutComponents();
    std::vector<std::string> out;
    for (const UiLayoutError& e : UiLayout::check(kHudLayout)) out.push_back(e.toString());
    return out;
}

GameObject* buildBattleHud(std::vector<std::string>* faults) {
    registerHudLayoutComponents();
    UiLayout l = UiLayout::load(kHudLayout);
    if (!l.root()) {
        for (const UiLayoutError& e : l.errors()) {
            Log::warn("battle HUD refused: " + e.toString());
            if (faults) faults->push_back(e.toString());
        }
        return nullptr;
    }
    GameObject* root = l.root();
    auto* hud = root->AddComponent<UIController>();
    root->AddComponent<AudioSource>();
    HudBinder b{l, hud};

    // A wide transparent area over the battlefield for aiming, under every control.
    if (auto* listener = l.add<UIEventListener>("DragArea")) {
        Ref<UIController> h(hud);
        listener->onPress = [h](bool down) {
            if (!h) return;
            if (down)
                h->DragDown();
            else
                h->DragUp();
            h->disableafterTime();
        };
    }

    b.topBar();
    b.characterPanel();
    b.turretPanel();
    b.machinePanel();
    b.map();
    b.buttonEffects();
    // One panel per controller of the rig: the character, the turret with its launcher, and
    // the three mounted weapons, which share one panel.
    GameObject* character = l.find("CharacterControls");
    GameObject* turret = l.find("TurretControls");
    GameObject* machine = l.find("MachineControls");
    hud->allControllersUI = {character, turret, machine, machine, machine};
    b.panels();
    b.continuePanel();
    b.tutorial();
    b.store();
    b.pause();
    // A banner goes at the bottom or top centre: the position buttons and the intro's SKIP,
    // or the timer, the targets, the map button (on a 4:3 screen) and the status line, move
    // out of its way while it shows.
    auto* clear = root->AddComponent<BannerSafeArea>();
    for (const char* p : {"TurretControls/leftButton", "TurretControls/centerButton",
                          "TurretControls/rightButton", "IntroPanel/SkipIntroButton"})
        clear->keepClear(l.find(p), true);
    for (const char* p :
         {"TopUiBar/TimerBox", "TopUiBar/targetsKilled", "TopUiBar/targetsSlider",
          "TopUiBar/missionNumeric", "TopUiBar/MapButton", "GameStatusPanel", "Map/MapTitle"})
        clear->keepClear(l.find(p), false);

    if (!l.finish()) {
        for (const UiLayoutError& e : l.errors()) {
            Log::warn("battle HUD refused: " + e.toString());
            if (faults) faults->push_back(e.toString());
        }
        // Hidden at once (nothing of it wakes up), gone at the end of the frame.
        root->SetActive(false);
        Destroy(root);
        return nullptr;
    }

    // The player rig, when it was built first.
    if (auto* set = FindObjectOfType<AllGameControllers>(true)) {
        hud->refAllGameControllers = set;
        set->MiniMap = hud->Map;
    }
    if (auto* anim = FindObjectOfType<PlayerAnimationHandler>(true)) {
        hud->playerAnimator = anim;
        hud->guns = anim->guns;  // the gun-change button shows one of the character's two
    }
    // The silencer's owner, unless the scene placed one already.
    if (!FindObjectOfType<RunHandler>(true))
        root->AddComponent<RunHandler>()->refUiController = hud;
    if (GameObject* cam = GameObject::FindWithTag(tags::MainCamera)) {
        if (auto* listener = cam->GetComponent<AudioListener>()) {
            hud->MainCamera = listener;
            hud->MainGameListner = listener;
        }
    }
    root->AddComponent<HudKeys>()->hud = hud;
    return root;
}

}  // namespace dm
