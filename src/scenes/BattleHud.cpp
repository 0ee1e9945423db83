#include "scenes/BattleHud.h"

#include <functional>
#include <string>

#include "battle/GameStatus.h"
#include "battle/LevelDescriptionPanel.h"
#include "hud/BaseUI.h"
#include "hud/GiftUIController.h"
#include "hud/HoldButton.h"
#include "hud/RunTimePopHandler.h"
#include "hud/TutorialUIController.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIInputBlocker.h"
#include "platform/ui/UISlider.h"
#include "player/AllGameControllers.h"
#include "player/JoystickEnabler.h"
#include "player/PlayerAnimationHandler.h"
#include "rewards/ShowWatchVideo.h"
#include "scenes/UiBuilder.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"

namespace dm {
using namespace eng;

namespace {

// Look of the HUD.
const glm::vec4 kPanel(0.07f, 0.09f, 0.11f, 0.85f);
const glm::vec4 kPanelLight(0.16f, 0.19f, 0.22f, 0.92f);
const glm::vec4 kAccent(0.95f, 0.7f, 0.2f, 1.f);
const glm::vec4 kText(0.94f, 0.95f, 0.97f, 1.f);
const glm::vec4 kDim(0.f, 0.f, 0.f, 0.6f);
const glm::vec4 kHealth(0.3f, 0.85f, 0.35f, 1.f);
const glm::vec4 kArmour(0.35f, 0.65f, 1.f, 1.f);
const glm::vec4 kTrack(0.f, 0.f, 0.f, 0.55f);

// Anchors (fractions of the parent rect).
const glm::vec2 kTL{0, 1}, kTC{0.5f, 1}, kTR{1, 1}, kC{0.5f, 0.5f}, kBL{0, 0}, kBC{0.5f, 0},
    kBR{1, 0};

// Keys as a bonus: Space holds fire, R a rocket, 1/2/3 the positions, Escape pauses (the HUD
// handles the back key itself).
class HudKeys : public Behaviour {
  public:
    Ref<UIController> hud;
    void Update() override {
        UIController* h = hud.get();
        if (!h || Time::timeScale() == 0.f) return;
        if (Input::GetKeyDown("Space")) h->ButtonClicks("FireDown");
        if (Input::GetKeyUp("Space")) h->ButtonClicks("FireUp");
        if (Input::GetKeyDown("R")) h->ButtonClicks("RocketFired");
        if (Input::GetKeyDown("1")) h->ChangePosition(0);
        if (Input::GetKeyDown("2")) h->ChangePosition(1);
        if (Input::GetKeyDown("3")) h->ChangePosition(-1);
    }
};

// Builds the HUD's widgets and wires them to one UIController.
class HudBuilder {
  public:
    GameObject* root = nullptr;
    UIController* hud = nullptr;

    // A button that runs fn and carries action as its findable action text.
    UIButton* bound(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 pos, glm::vec2 size, const std::string& caption,
                    const std::string& action, std::function<void(UIController&)> fn,
                    float font = 40.f, glm::vec4 colour = kAccent) {
        UIButton* b = ui::button(parent, name, anchor, pivot, pos, size, caption, font, colour);
        b->actionText = action;
        Ref<UIController> h(hud);
        b->addOnClick([h, fn] {
            if (h) fn(*h.get());
        });
        return b;
    }
    // A button whose action text goes to the HUD's dispatcher.
    UIButton* action(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                     glm::vec2 pos, glm::vec2 size, const std::string& caption,
                     const std::string& act, float font = 40.f, glm::vec4 colour = kAccent) {
        UIButton* b = ui::button(parent, name, anchor, pivot, pos, size, caption, font, colour);
        b->actionText = act;
        b->dispatcher = dispatcher();
        return b;
    }
    std::function<void(const std::string&)> dispatcher() const {
        Ref<UIController> h(hud);
        return [h](const std::string& a) {
            if (h) h->ButtonClicks(a);
        };
    }
    // A round icon button with its count in a badge; returns the count text.
    UIText* consumable(GameObject* parent, const std::string& name, glm::vec2 pos,
                       const std::string& icon, const std::string& act, bool dispatch,
                       std::function<void(UIController&)> fn = {}) {
        UIButton* b =
            dispatch ? action(parent, name, kBR, kC, pos, {128, 128}, "", act, 40, kPanelLight)
                     : bound(parent, name, kBR, kC, pos, {128, 128}, "", act, fn, 40, kPanelLight);
        b->gameObject()->GetComponent<UIImage>()->sprite = "circle";
        ui::image(b->gameObject(), name + "Icon", kC, kC, {0, 6}, {78, 78}, icon, kText)
            ->raycastTarget = false;
        ui::image(b->gameObject(), name + "Badge", {1, 0}, kC, {-14, 14}, {58, 58}, "circle",
                  kAccent)
            ->raycastTarget = false;
        UIText* t = ui::text(b->gameObject(), name + "Count", {1, 0}, kC, {-14, 14}, {58, 58}, "0",
                             30, glm::vec4(0.1f, 0.08f, 0.05f, 1), TextAnchor::MiddleCenter, true);
        return t;
    }
    // A full-screen panel with a dimmed backdrop that catches touches.
    GameObject* modal(const std::string& name) {
        GameObject* p = ui::stretched(root, name);
        p->AddComponent<UIImage>()->color = kDim;
        return p;
    }
    // A centred rounded panel.
    GameObject* card(GameObject* parent, const std::string& name, glm::vec2 size) {
        return ui::image(parent, name, kC, kC, {0, 0}, size, "panel", kPanel)->gameObject();
    }
    // A horizontal gauge: a dark track with a fill image; returns the fill.
    UIImage* gauge(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, glm::vec4 colour) {
        GameObject* track =
            ui::image(parent, name + "Track", anchor, {0, 0.5f}, pos, size, "panel", kTrack)
                ->gameObject();
        UIImage* fill =
            ui::image(track, name, kC, kC, {0, 0}, size - glm::vec2(10, 10), "panel", colour);
        RectTransform::of(fill->gameObject())->stretch(5, 5, 5, 5);
        fill->fillMethod = UIImage::FillMethod::Horizontal;
        fill->raycastTarget = false;
        return fill;
    }

    void topBar();
    void supportBar(GameObject* parent);
    GameObject* turretPanel();
    GameObject* characterPanel();
    void positions(GameObject* parent);
    void panels();
    void store();
    void continuePanel();
    void tutorial();
};

void HudBuilder::topBar() {
    GameObject* bar =
        ui::image(root, "TopUiBar", kTC, kTC, {0, 0}, {1920, 132}, "", kPanel)->gameObject();
    RectTransform::of(bar)->setAnchors({0, 1}, {1, 1});
    RectTransform::of(bar)->sizeDelta = {0, 132};
    hud->TopUiBar = bar;

    // Bases' health and the armour under it.
    ui::image(bar, "HealthIcon", kTL, kC, {58, -42}, {52, 52}, "heart",
              glm::vec4(1, 0.4f, 0.4f, 1));
    UIImage* health = gauge(bar, "playerHealthSlider", kTL, {96, -42}, {470, 40}, kHealth);
    hud->playerHealthSlider = health->gameObject();
    // The armour fill's parent is the whole armour bar, which the HUD shows and hides as one.
    GameObject* armourBar = ui::element(bar, "ArmourBar", kTL, {0, 0.5f}, {30, -96}, {536, 34});
    ui::image(armourBar, "ArmourIcon", {0, 0.5f}, kC, {28, 0}, {40, 40}, "armour", kArmour);
    ui::image(armourBar, "ArmourTrack", {0, 0.5f}, {0, 0.5f}, {66, 0}, {470, 30}, "panel", kTrack);
    UIImage* armour = ui::image(armourBar, "playerArmourSlider", {0, 0.5f}, {0, 0.5f}, {70, 0},
                                {462, 22}, "panel", kArmour);
    armour->raycastTarget = false;
    hud->playerArmourSlider = armour->gameObject();

    // Level timer, targets and their progress in the middle.
    GameObject* timerBox =
        ui::image(bar, "TimerBox", kTC, kTC, {0, -10}, {300, 74}, "panel", kPanelLight)
            ->gameObject();
    hud->gameTime = ui::text(timerBox, "gameTime", kC, kC, {0, 0}, {280, 70}, "00:00", 52, kText,
                             TextAnchor::MiddleCenter, true);
    hud->targetsKilled = ui::text(bar, "targetsKilled", kTC, kC, {-250, -108}, {220, 40}, "0 / 0",
                                  32, kAccent, TextAnchor::MiddleRight, true);
    GameObject* sliderGo =
        ui::element(bar, "targetsSlider", kTC, {0, 0.5f}, {-125, -108}, {250, 22});
    sliderGo->AddComponent<UIImage>()->color = kTrack;
    sliderGo->GetComponent<UIImage>()->sprite = "panel";
    UIImage* sliderFill =
        ui::image(sliderGo, "targetsFill", kC, kC, {0, 0}, {250, 22}, "panel", kAccent);
    RectTransform::of(sliderFill->gameObject())->stretch(3, 3, 3, 3);
    sliderFill->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<UISlider>();
    slider->interactable = false;
    slider->fillRect = RectTransform::of(sliderFill->gameObject());
    slider->setValue(0.f);
    hud->targetsSlider = slider;
    hud->missionNumeric = ui::text(bar, "missionNumeric", kTC, {0, 0.5f}, {145, -108}, {160, 40},
                                   "0/0", 30, kText, TextAnchor::MiddleLeft);
    hud->missionNumeric->gameObject()->AddComponent<UIImage>()->color = glm::vec4(0);

    // Coins and the pause button on the right.
    ui::image(bar, "CoinIcon", kTR, kC, {-340, -48}, {56, 56}, "coin", kAccent);
    hud->coinsCount = ui::text(bar, "coinsCount", kTR, {0, 0.5f}, {-300, -48}, {170, 60}, "0", 46,
                               kText, TextAnchor::MiddleLeft, true);
    UIButton* pause =
        action(bar, "PauseButton", kTR, kC, {-70, -62}, {104, 104}, "", "Pause", 40, kPanelLight);
    ui::image(pause->gameObject(), "PauseIcon", kC, kC, {0, 0}, {60, 60}, "pause", kText)
        ->raycastTarget = false;
}

void HudBuilder::supportBar(GameObject* parent) {
    // Consumables stacked on the right edge, above the fire button.
    GameObject* g = ui::stretched(parent, "SupportBar");
    hud->ControllerButtons.push_back(g);
    hud->airStrikeCountText =
        consumable(g, "AirStrikeBtn", {-90, 740}, "airstrike", "AirStrike", true);
    hud->mediPackCount =
        consumable(g, "MediPackBtn", {-90, 596}, "medipack", "MediPackTapped", true);
    hud->gernadesCount = consumable(g, "GrenadeBtn", {-234, 740}, "grenade", "GernadeFired", true);
    UIText* armourCount =
        consumable(g, "playerArmourButton", {-234, 596}, "armour", "ArmourPressed", true);
    armourCount->text = "+";
    hud->playerArmourButton = armourCount->transform()->parent()->gameObject();
    hud->playerArmourButton->SetActive(false);
}

GameObject* HudBuilder::turretPanel() {
    GameObject* p = ui::stretched(root, "TurretControls");
    supportBar(p);
    positions(p);

    // Fire button with the heat ring round it; the rocket button takes its place.
    GameObject* fireSpot = ui::element(p, "FireSpot", kBR, kC, {-200, 220}, {300, 300});
    UIImage* heat = ui::image(fireSpot, "HeatGauge", kC, kC, {0, 0}, {300, 300}, "ring",
                              glm::vec4(1, 0.45f, 0.2f, 1));
    heat->fillMethod = UIImage::FillMethod::Radial360;
    heat->fillOrigin = 2;
    heat->raycastTarget = false;
    hud->ref_machineGunHeater = heat;

    GameObject* fireGo = ui::element(fireSpot, "FireBtn", kC, kC, {0, 0}, {240, 240});
    auto* fireImg = fireGo->AddComponent<UIImage>();
    fireImg->sprite = "circle";
    fireImg->color = glm::vec4(0.85f, 0.2f, 0.15f, 0.92f);
    auto* fire = fireGo->AddComponent<HoldButton>();
    fire->targetGraphic = fireImg;
    fire->actionText = "FireDown";
    fire->releaseAction = "FireUp";
    fire->dispatcher = dispatcher();
    ui::image(fireGo, "FireIcon", kC, kC, {0, 0}, {120, 120}, "crosshair", kText)->raycastTarget =
        false;
    ui::text(fireGo, "FireLabel", kBC, kC, {0, 44}, {200, 40}, "FIRE", 30, kText,
             TextAnchor::MiddleCenter, true);
    hud->FireBtn = fireGo;

    UIButton* rocket = bound(
        fireSpot, "RocketBtn", kC, kC, {0, 0}, {240, 240}, "", "RocketFiredFormLimited",
        [](UIController& h) { h.RocketFiredFormLimited(); }, 40,
        glm::vec4(0.25f, 0.45f, 0.8f, 0.92f));
    rocket->gameObject()->GetComponent<UIImage>()->sprite = "circle";
    ui::image(rocket->gameObject(), "RocketIcon", kC, kC, {0, 10}, {120, 120}, "missile", kText)
        ->raycastTarget = false;
    hud->limitedMissilesCountText =
        ui::text(rocket->gameObject(), "limitedMissilesCount", kBC, kC, {0, 44}, {200, 40}, "0", 32,
                 kText, TextAnchor::MiddleCenter, true);
    UIImage* loader = ui::image(rocket->gameObject(), "MissileLoader", kC, kC, {0, 0}, {270, 270},
                                "ring", glm::vec4(0.5f, 0.85f, 1.f, 1));
    loader->fillMethod = UIImage::FillMethod::Radial360;
    loader->fillOrigin = 2;
    loader->raycastTarget = false;
    loader->setFillAmount(0.f);
    loader->gameObject()->SetActive(false);
    hud->ref_missileGunLoader = loader;
    hud->RocketBtn = rocket->gameObject();
    rocket->gameObject()->SetActive(false);

    // Stock missiles, and the switch between machine gun and launcher.
    hud->missilesCountText =
        consumable(p, "MissileBtn", {-420, 110}, "missile", "RocketFired", true);
    UIButton* sw = bound(
        p, "WeaponSwitchBtn", kBR, kC, {-420, 270}, {150, 96}, "SWAP", "SwitchWeapon",
        [](UIController& h) { h.SwitchWeapon(); }, 34);
    hud->weaponBtnToHandle = sw->gameObject();
    return p;
}

GameObject* HudBuilder::characterPanel() {
    GameObject* p = ui::stretched(root, "CharacterControls");
    GameObject* stickGo = ui::element(p, "JoyStick", kBL, kC, {250, 250}, {320, 320});
    auto* stick = stickGo->AddComponent<VirtualJoystick>();
    stick->joystickName = "ThirdPersonJoyStick";
    stick->color = glm::vec4(1, 1, 1, 0.55f);
    hud->JoyStick = stickGo;
    p->AddComponent<JoystickEnabler>()->joystick = stickGo;
    return p;
}

void HudBuilder::positions(GameObject* parent) {
    // Firing positions along the bottom, each with a red blink marker as its second child.
    struct Pos {
        const char* name;
        const char* caption;
        float x;
        int val;
    };
    const Pos list[] = {{"leftButton", "LEFT", -220, 1},
                        {"centerButton", "CENTRE", 0, 0},
                        {"rightButton", "RIGHT", 220, -1}};
    for (const Pos& ps : list) {
        const int v = ps.val;
        UIButton* b = bound(
            parent, ps.name, kBC, kC, {ps.x, 70}, {200, 84}, ps.caption,
            std::string("ChangePosition") + std::to_string(v),
            [v](UIController& h) { h.ChangePosition(v); }, 32, kPanelLight);
        b->gameObject()->transform()->children()[0]->gameObject()->GetComponent<UIText>()->color =
            kText;
        UIImage* blink = ui::image(b->gameObject(), std::string(ps.name) + "Blink", kTR, kC,
                                   {-14, -14}, {36, 36}, "circle", glm::vec4(1, 0.2f, 0.15f, 1));
        blink->raycastTarget = false;
        auto* tw = blink->gameObject()->AddComponent<TweenAlpha>();
        tw->from = 1.f;
        tw->to = 0.15f;
        tw->duration = 0.35f;
        tw->style = UITweener::Style::PingPong;
        blink->gameObject()->SetActive(false);
        GameObject* go = b->gameObject();
        if (v == 0) hud->centerButton = go;
        if (v == 1) hud->leftButton = go;
        if (v == -1) hud->rightButton = go;
    }
}

void HudBuilder::panels() {
    // Status line under the top bar.
    GameObject* status =
        ui::image(root, "GameStatusPanel", kTC, kTC, {0, -150}, {900, 70}, "panel", kPanel)
            ->gameObject();
    status->GetComponent<UIImage>()->raycastTarget = false;
    auto* gs = status->AddComponent<GameStatus>();
    gs->GameStatusLabel = ui::text(status, "GameStatusLabel", kC, kC, {0, 0}, {880, 64}, "", 36,
                                   kText, TextAnchor::MiddleCenter, true);
    hud->GameStatusPanel = gs;
    status->SetActive(false);

    // Run-time pop-up sliding in from the top.
    GameObject* pop =
        ui::image(root, "RunTimePopUp", kTC, kTC, {0, -240}, {980, 190}, "panel", kPanel)
            ->gameObject();
    auto* rp = pop->AddComponent<RunTimePopHandler>();
    rp->text = ui::text(pop, "PopUpText", kC, kC, {0, 20}, {940, 130}, "", 44, kText,
                        TextAnchor::MiddleCenter, true);
    rp->text->bestFit = true;
    rp->text->bestFitMinSize = 24;
    Ref<RunTimePopHandler> rpRef(rp);
    UIButton* ok = ui::button(pop, "TutorialOk", kBC, kC, {0, 10}, {200, 70}, "OK", 36);
    ok->actionText = "PopUpOk";
    ok->addOnClick([rpRef] {
        if (rpRef) rpRef->OnClick();
    });
    rp->btn = ok->gameObject();
    ok->gameObject()->SetActive(false);
    auto* slide = pop->AddComponent<TweenPosition>();
    slide->from = glm::vec3(0, 260, 0);
    slide->to = glm::vec3(0, -240, 0);
    slide->duration = 0.35f;
    slide->method = Ease::QuadOut;
    rp->pos = slide;
    hud->runtimePopUp = rp;
    pop->SetActive(false);

    // Intro: a skip button; after it an empty marker panel.
    GameObject* intro = ui::stretched(root, "IntroPanel");
    action(intro, "SkipIntroButton", kBR, kBR, {-40, 40}, {300, 96}, "SKIP", "SkipIntro");
    hud->introPanel = intro;
    intro->SetActive(false);
    GameObject* noIntro = ui::stretched(root, "WithoutIntroPanel");
    hud->withoutIntro = noIntro;
    noIntro->SetActive(false);

    // Briefing with its start button.
    GameObject* desc = modal("DescriptionPanel");
    GameObject* dc = card(desc, "DescriptionCard", {1100, 620});
    ui::text(dc, "DescriptionTitle", kTC, kTC, {0, -30}, {1000, 80}, "MISSION BRIEFING", 56,
             kAccent, TextAnchor::MiddleCenter, true);
    auto* ldp = desc->AddComponent<LevelDescriptionPanel>();
    ldp->descriptionText = ui::text(dc, "DescriptionText", kC, kC, {0, 50}, {1000, 260}, "", 38,
                                    kText, TextAnchor::MiddleCenter);
    ldp->descriptionText->bestFit = true;
    ldp->descriptionText->bestFitMinSize = 22;
    ldp->ObjectiveText = ui::text(dc, "ObjectiveText", kC, kC, {0, -120}, {1040, 60}, "", 40,
                                  kAccent, TextAnchor::MiddleCenter, true);
    ldp->ObjectiveText->bestFit = true;  // the objective sentence is long: shrink it to fit
    ldp->ObjectiveText->bestFitMinSize = 18;
    bound(
        dc, "StartButton", kBC, kBC, {0, 40}, {380, 110}, "START", "hideDescriptionpanel",
        [](UIController& h) { h.hideDescriptionpanel(); }, 48);
    hud->descriptionPanel = ldp;
    desc->SetActive(false);

    // Gift window.
    GameObject* gift = modal("GiftPanel");
    GameObject* gc = card(gift, "GiftCard", {900, 440});
    ui::image(gc, "GiftStar", kTC, kC, {0, -20}, {110, 110}, "star", kAccent);
    auto* gu = gift->AddComponent<GiftUIController>();
    gu->text = ui::text(gc, "GiftText", kC, kC, {0, 20}, {820, 160}, "", 40, kText,
                        TextAnchor::MiddleCenter, true);
    gu->text->bestFit = true;
    gu->text->bestFitMinSize = 22;
    GameObject* normal = ui::stretched(gc, "NormalGiftButtons");
    Ref<GiftUIController> guRef(gu);
    UIButton* gok = ui::button(normal, "GiftOk", kBC, kBC, {0, 36}, {260, 90}, "OK", 44);
    gok->actionText = "GiftOk";
    gok->addOnClick([guRef] {
        if (guRef) guRef->OkPressed();
    });
    gu->okBtn = gok;
    gu->normalGiftBtnsPanel = normal;
    GameObject* video = ui::stretched(gc, "VideoGiftButtons");
    gu->videoBtn = ui::button(video, "GiftVideo", kBC, kBC, {0, 36}, {360, 90}, "WATCH VIDEO", 36);
    gu->withVideoBtnsPanel = video;
    video->SetActive(false);
    hud->GiftUI = gu;
    gift->SetActive(false);

    // Store pop-up when a consumable runs out.
    GameObject* sp = modal("StorePopUp");
    GameObject* sc = card(sp, "StorePopUpCard", {860, 400});
    ui::text(sc, "StorePopUpTitle", kTC, kTC, {0, -30}, {800, 70}, "OUT OF STOCK", 52, kAccent,
             TextAnchor::MiddleCenter, true);
    ui::text(sc, "StorePopUpText", kC, kC, {0, 10}, {800, 100}, "Get more in the store?", 40,
             kText);
    bound(
        sc, "StorePopUpOpen", kBC, kBC, {-170, 36}, {300, 96}, "STORE", "showStore",
        [](UIController& h) { h.showStore(); }, 42);
    bound(
        sc, "StorePopUpCancel", kBC, kBC, {170, 36}, {300, 96}, "CANCEL", "storePopUpCancel",
        [](UIController& h) { h.storePopUpCancel(0); }, 42, kPanelLight);
    hud->storePopUpUI = sp;
    sp->SetActive(false);
}

void HudBuilder::store() {
    GameObject* blocker = ui::stretched(root, "StoreBlocker");
    blocker->AddComponent<UIInputBlocker>();
    blocker->AddComponent<UIImage>()->color = kDim;
    hud->storeCanvasBlocker = blocker;
    blocker->SetActive(false);

    GameObject* st =
        ui::image(root, "StorePanel", kC, kC, {0, -30}, {1400, 820}, "panel", kPanel)->gameObject();
    st->SetActive(false);  // Awake runs when the store first opens
    auto* s = st->AddComponent<StoreUIController>();
    s->armourEquippedTextures = {"button", "panel"};
    Ref<StoreUIController> sRef(s);
    auto onStore = [sRef](std::function<void(StoreUIController&)> fn) {
        return [sRef, fn] {
            if (sRef) fn(*sRef.get());
        };
    };
    ui::image(st, "StoreCoinIcon", kTL, kC, {70, -60}, {60, 60}, "coin", kAccent);
    s->totalCoins = ui::text(st, "StoreCoins", kTL, {0, 0.5f}, {110, -60}, {300, 60}, "0", 48,
                             kText, TextAnchor::MiddleLeft, true);
    ui::text(st, "StoreTitle", kTC, kTC, {0, -24}, {600, 80}, "STORE", 60, kAccent,
             TextAnchor::MiddleCenter, true);
    UIButton* back = ui::button(st, "StoreBack", kTR, kTR, {-30, -24}, {220, 84}, "BACK", 40);
    back->actionText = "StoreBack";
    back->addOnClick(onStore([](StoreUIController& c) { c.BackClicked(); }));

    auto screen = [&](const std::string& name) {
        GameObject* g = ui::stretched(st, name);
        RectTransform::of(g)->stretch(30, 30, 30, 130);
        g->SetActive(false);
        s->storeScreens.push_back(g);
        return g;
    };
    screen("StoreScreen0");
    GameObject* main = screen("StoreMain");
    struct Kind {
        const char* name;
        const char* icon;
        int screen;
        Ref<UIText>* count;
    };
    Kind kinds[] = {{"AirStrikes", "airstrike", 2, &s->airStrikePackTotalCount},
                    {"MediPacks", "medipack", 3, &s->mediPackTotalCount},
                    {"Missiles", "missile", 4, &s->missilePackTotalCount}};
    float x = -440;
    for (Kind& k : kinds) {
        const int id = k.screen;
        UIButton* b = ui::button(main, std::string("Store") + k.name, kTC, kTC, {x, -20},
                                 {400, 300}, "", 40, kPanelLight);
        b->actionText = std::string("Store") + k.name;
        b->addOnClick(onStore([id](StoreUIController& c) { c.MainScreenitemClicked(id); }));
        ui::image(b->gameObject(), std::string(k.name) + "Icon", kC, kC, {0, 40}, {130, 130},
                  k.icon, kText)
            ->raycastTarget = false;
        ui::text(b->gameObject(), std::string(k.name) + "Name", kBC, kC, {0, 70}, {380, 50}, k.name,
                 38, kAccent, TextAnchor::MiddleCenter, true);
        *k.count = ui::text(b->gameObject(), std::string(k.name) + "Owned", kBC, kC, {0, 26},
                            {380, 40}, "0", 32, kText);
        x += 440;
    }
    ui::text(main, "ArmourTitle", kBC, kC, {0, 250}, {800, 50}, "ARMOUR  value / coins", 36,
             kAccent, TextAnchor::MiddleCenter, true);
    for (int t = 0; t < 4; ++t) {
        UIButton* b = ui::button(main, "StoreArmour" + std::to_string(t), kBC, kC,
                                 {-480.f + 320.f * float(t), 140}, {280, 140}, "", 30, kPanelLight);
        b->actionText = "StoreArmour" + std::to_string(t);
        b->addOnClick(onStore([t](StoreUIController& c) { c.ArmourPackClicked(t); }));
        s->armourPackValues.push_back(ui::text(b->gameObject(), "ArmourValue" + std::to_string(t),
                                               kC, kC, {0, 24}, {260, 50}, "", 40, kText,
                                               TextAnchor::MiddleCenter, true));
        s->armourPackCost.push_back(ui::text(b->gameObject(), "ArmourCost" + std::to_string(t), kC,
                                             kC, {0, -30}, {260, 44}, "", 32, kAccent));
        s->armourEquipBtns.push_back(b->gameObject()->GetComponent<UIImage>());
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
        GameObject* g = screen(std::string("Store") + p.name + "Packs");
        ui::text(g, std::string(p.name) + "PacksTitle", kTC, kTC, {0, -10}, {900, 70},
                 std::string(p.name) + " packs", 48, kAccent, TextAnchor::MiddleCenter, true);
        for (int t = 0; t < 3; ++t) {
            const std::string n = std::string("Buy") + p.name + std::to_string(t);
            UIButton* b = ui::button(g, n, kC, kC, {-440.f + 440.f * float(t), -30}, {380, 320}, "",
                                     40, kPanelLight);
            b->actionText = n;
            auto buy = p.buy;
            b->addOnClick(onStore([buy, t](StoreUIController& c) { buy(c, t); }));
            p.values->push_back(ui::text(b->gameObject(), n + "Value", kC, kC, {0, 50}, {360, 90},
                                         "", 64, kText, TextAnchor::MiddleCenter, true));
            p.costs->push_back(ui::text(b->gameObject(), n + "Cost", kC, kC, {0, -70}, {360, 60},
                                        "", 44, kAccent, TextAnchor::MiddleCenter, true));
        }
    }
    GameObject* poor = screen("StoreNotEnoughCoins");
    ui::text(poor, "NotEnoughCoinsText", kC, kC, {0, 40}, {1000, 160},
             "Not enough coins.\nWin battles to earn more.", 52, kText, TextAnchor::MiddleCenter,
             true);
    hud->StoreToShow = s;
}

void HudBuilder::continuePanel() {
    GameObject* fade = ui::stretched(root, "FadeIn");
    auto* fi = fade->AddComponent<UIImage>();
    fi->color = glm::vec4(0, 0, 0, 0.55f);
    fi->raycastTarget = false;
    hud->FadeIn = fade;
    fade->SetActive(false);

    GameObject* cp = modal("ContinuePanel");
    cp->GetComponent<UIImage>()->color = glm::vec4(0, 0, 0, 0.25f);
    GameObject* card1 = card(cp, "ContinueCard", {900, 560});
    auto* sw = cp->AddComponent<ShowWatchVideo>();
    Ref<ShowWatchVideo> swRef(sw);
    ui::text(card1, "ContinueTitle", kTC, kTC, {0, -30}, {820, 80}, "CONTINUE?", 60, kAccent,
             TextAnchor::MiddleCenter, true);
    ui::image(card1, "ContinueRingTrack", kC, kC, {0, 20}, {200, 200}, "ring", kTrack);
    sw->ImageFiller =
        ui::image(card1, "ContinueRing", kC, kC, {0, 20}, {200, 200}, "ring", kAccent);
    sw->ImageFiller->fillMethod = UIImage::FillMethod::Radial360;
    sw->ImageFiller->fillOrigin = 2;
    ui::image(card1, "ContinuePlay", kC, kC, {0, 20}, {80, 80}, "play", kText);
    UIButton* watch =
        ui::button(card1, "WatchVideo", kBC, kBC, {0, 40}, {440, 100}, "WATCH VIDEO", 40);
    watch->actionText = "WatchVideo";
    watch->addOnClick([swRef] {
        if (swRef) swRef->AddPress();
    });

    GameObject* result = card(cp, "ContinueResult", {820, 420});
    sw->Title = ui::text(result, "ResultTitle", kTC, kTC, {0, -30}, {760, 80}, "", 56, kAccent,
                         TextAnchor::MiddleCenter, true);
    sw->Label = ui::text(result, "ResultLabel", kC, kC, {0, 10}, {760, 100}, "", 40, kText);
    UIButton* close =
        ui::button(result, "ResultClose", kBC, kBC, {0, 36}, {280, 90}, "CLOSE", 40, kPanelLight);
    close->actionText = "ResultClose";
    close->addOnClick([swRef] {
        if (swRef) swRef->ClosePress();
    });
    UIButton* tap =
        ui::button(result, "TapToContinue", kBC, kBC, {0, 36}, {380, 90}, "CONTINUE", 40);
    tap->actionText = "TapToContinue";
    tap->addOnClick([swRef] {
        if (swRef) swRef->TapPress();
    });
    sw->CongratsPanel = result;
    sw->CloseButton = close->gameObject();
    sw->TapButton = tap->gameObject();
    result->SetActive(false);
    hud->ContinuePanel = cp;
    cp->SetActive(false);
}

void HudBuilder::tutorial() {
    GameObject* t = ui::stretched(root, "Tutorial");
    auto* tc = t->AddComponent<TutorialUIController>();
    const char* hints[] = {
        "Drag anywhere on the battlefield to aim.",
        "Hold FIRE to shoot. Watch the heat ring: an overheated gun stops.",
        "Tap LEFT, CENTRE or RIGHT to change your firing position.",
        "A red dot means that position is under attack.",
        "Use missiles, air strikes and tool kits when the bases are in danger.",
        "Throw grenades at soldiers that come close.",
        "Armour shields the bases until it is used up. Good luck!",
    };
    Ref<TutorialUIController> tcRef(tc);
    for (int i = 0; i < 7; ++i) {
        const std::string step = "Step" + std::to_string(i + 1);
        GameObject* panel = ui::image(t, "TutorialStep" + std::to_string(i + 1), kC, kC, {0, -200},
                                      {1100, 240}, "panel", kPanel)
                                ->gameObject();
        UIText* tx =
            ui::text(panel, step + "Text", kC, kC, {0, 36}, {1040, 120}, hints[i], 40, kText);
        tx->bestFit = true;
        tx->bestFitMinSize = 22;
        UIButton* b =
            ui::button(panel, "TutorialButton", kBC, kBC, {0, 20}, {260, 80}, "GOT IT", 36);
        b->actionText = step;
        b->addOnClick([tcRef, step] {
            if (tcRef) tcRef->ClickAt(step);
        });
        panel->SetActive(false);
        tc->steps.push_back(panel);
    }
}

}  // namespace

GameObject* buildBattleHud() {
    HudBuilder b;
    GameObject* root = ui::canvas("BattleHud", 10);
    b.root = root;
    b.hud = root->AddComponent<UIController>();
    root->AddComponent<AudioSource>();
    UIController* hud = b.hud;

    // A wide transparent area over the battlefield for aiming, under every control.
    GameObject* drag = ui::stretched(root, "DragArea");
    auto* l = drag->AddComponent<UIEventListener>();
    Ref<UIController> h(hud);
    l->onPress = [h](bool down) {
        if (!h) return;
        if (down)
            h->DragDown();
        else
            h->DragUp();
        h->disableafterTime();
    };

    b.topBar();
    GameObject* character = b.characterPanel();
    GameObject* turret = b.turretPanel();
    // Controller 0 is the character; the mounted weapons share the turret controls.
    hud->allControllersUI = {character, turret, turret, turret, turret};
    b.panels();
    b.continuePanel();
    b.tutorial();
    b.store();

    GameObject* loading = b.modal("Loading");
    loading->GetComponent<UIImage>()->color = glm::vec4(0.05f, 0.06f, 0.07f, 1);
    ui::text(loading, "LoadingText", kC, kC, {0, 0}, {800, 120}, "LOADING...", 72, kAccent,
             TextAnchor::MiddleCenter, true);
    hud->loading = loading;
    loading->SetActive(false);

    GameObject* pause = b.modal("PauseUI");
    pause->tag = "PauseUI";
    GameObject* pc = b.card(pause, "PauseCard", {700, 620});
    ui::text(pc, "PauseTitle", kTC, kTC, {0, -30}, {600, 90}, "PAUSED", 64, kAccent,
             TextAnchor::MiddleCenter, true);
    auto* base = pause->AddComponent<BaseUI>();
    Ref<BaseUI> baseRef(base);
    struct PauseBtn {
        const char* name;
        const char* caption;
        const char* act;
        float y;
    };
    const PauseBtn pbs[] = {{"ResumeButton", "RESUME", "Resume", 110},
                            {"PauseReplay", "REPLAY", "Replay", -10},
                            {"PauseStore", "STORE", "Store", -130},
                            {"PauseMenu", "MAIN MENU", "Menu", -250}};
    for (const PauseBtn& p : pbs) {
        UIButton* btn = ui::button(pc, p.name, kC, kC, {0, p.y - 20}, {440, 96}, p.caption, 42);
        btn->actionText = p.act;
        btn->dispatcher = [baseRef](const std::string& a) {
            if (baseRef) baseRef->UIClicks(a);
        };
    }
    hud->pauseUI = pause;
    pause->SetActive(false);
    // The store opens over the pause panel.
    hud->storeCanvasBlocker->transform()->SetAsLastSibling();
    hud->StoreToShow->transform()->SetAsLastSibling();

    // The player rig, when it was built first.
    if (auto* set = FindObjectOfType<AllGameControllers>(true)) hud->refAllGameControllers = set;
    if (auto* anim = FindObjectOfType<PlayerAnimationHandler>(true)) hud->playerAnimator = anim;
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) {
        if (auto* listener = cam->GetComponent<AudioListener>()) {
            hud->MainCamera = listener;
            hud->MainGameListner = listener;
        }
    }
    root->AddComponent<HudKeys>()->hud = hud;
    return root;
}

}  // namespace dm
