// The older soldier/tank scene components: the registry they sign into, the weapon menu with
// its stored stocks, the character/tank switch, the tap-to-start overlays, the keyboard
// weapon cyclers and the first-person weapon's clip player.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "infantry/EnemeFiringSounds.h"
#include "infantry/EnemyHealth.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputModule.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "player/CameraSwitch.h"
#include "player/CurrentJoysticStatus.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"
#include "player/Switch2MainPlayer.h"
#include "player/Switcher.h"
#include "player/SwitchtoMachine.h"
#include "player/SwitchtoTank.h"
#include "player/TaptoPlay.h"
#include "player/TaptoSwitch.h"
#include "player/UniversalController.h"
#include "player/WeaponController.h"
#include "player/WeaponControllercs.h"
#include "player/WeaponSwitcher.h"
#include "player/WeaponSwitchercs.h"
#include "support/GameFixture.h"
#include "vehicles/HeliAI.h"

using dm::WeaponSwitcher;

namespace {

// Notes every message a weapon object receives, with the game time.
class WeaponSpy : public eng::Behaviour {
    // Messages are sent by name, so each handler is entered in the method table under the string
    // the senders use.
    ENG_METHODS(WeaponSpy, eng::Behaviour) {
        t.add("TakeIn", &WeaponSpy::TakeIn);
        t.add("TakeOut", &WeaponSpy::TakeOut);
        t.add("FadeIN", &WeaponSpy::FadeIN);
    }
    // Message names in order of arrival. Cycler::log() empties it after each read.
    std::vector<std::string> got;
    void TakeIn() { got.push_back("TakeIn"); }
    void TakeOut() { got.push_back("TakeOut"); }
    void FadeIN() { got.push_back("FadeIN"); }
};

// Base of the older-scene tests. It switches off the desktop keys of WeaponController and puts
// that static flag and the time scale back in TearDown, since both outlive a single test.
struct OlderScene : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        dm::WeaponController::desktopKeys = false;
        // An empty template, so a launcher has something to spawn that does nothing by itself.
        eng::World::current().registerTemplate("older_round", [](eng::GameObject&) {});
    }
    void TearDown() override {
        dm::WeaponController::desktopKeys = true;
        // Several tests stop time through the store or the tap overlays. Left at 0, the scale
        // would carry over into the next test.
        eng::Time::setTimeScale(1.f);
        GameFixture::TearDown();
    }
    eng::GameObject* obj(const std::string& name, bool active = true) {
        eng::GameObject* g = eng::GameObject::Create(name);
        g->SetActive(active);
        return g;
    }
    eng::UIText* text(const std::string& name) { return obj(name)->AddComponent<eng::UIText>(); }
    // A vehicle with a weapon controller whose three slots count their shots.
    eng::GameObject* vehicle(const std::string& name) {
        eng::GameObject* v = obj(name);
        auto* wc = v->AddComponent<dm::WeaponController>();
        // Slot order matters: the menu fires missiles from slot 0 and the guns from slots 1 and 2,
        // which the shot counts below rely on.
        for (int s = 0; s < 3; ++s) {
            eng::GameObject* gun = obj(name + "_gun" + std::to_string(s));
            gun->transform()->SetParent(v->transform());
            auto* l = gun->AddComponent<eng::ProjectileLauncher>();
            l->projectile = "older_round";
            // No pause between shots and no ammunition limit, so each fire call gets through.
            // countShots() later takes the unlimited ammunition away.
            l->fireInterval = 0.f;
            l->infiniteAmmo = true;
            wc->WeaponLists.push_back(gun);
        }
        return v;
    }
};

// A weapon menu with every page, label, vehicle and joystick of its scene.
struct Menu : OlderScene {
    WeaponSwitcher* menu = nullptr;
    eng::GameObject *tank = nullptr, *soldier = nullptr;

    void SetUp() override {
        OlderScene::SetUp();
        // The stored counts must be written before the menu's first frame, which copies them into
        // its totals. They differ from the limits set further down, so a test can tell which of
        // the two a label shows.
        eng::Prefs::SetInt(dm::keys::medic_pack_count, 4);
        eng::Prefs::SetInt(dm::keys::saved_missiles, 1);
        eng::Prefs::SetInt(dm::keys::air_strike_count, 0);
        tank = vehicle("Tank");
        soldier = vehicle("Player");
        eng::GameObject* m = obj("weapon_menu");
        menu = m->AddComponent<WeaponSwitcher>();
        menu->machine_gun = obj("machine_gun");
        // The starting state is the reverse of the expected one: rockets hidden, the other three
        // pages shown. The first frame has to change all four.
        menu->rockets = obj("rockets", false);
        menu->air_strike_pack = obj("air_strike_pack");
        menu->health = obj("health");
        menu->left = obj("left");
        menu->right = obj("right");
        menu->Tank = tank;
        menu->Player = soldier;
        menu->ammo_finish = obj("ammo_finish");
        menu->label = text("label");
        menu->ammosLeft = text("ammosLeft");
        menu->airstrike_Left = text("airstrike_Left");
        menu->health_left = text("health_left");
        menu->joystic = obj("joystic");
        menu->joystic2 = obj("joystic2", false);
        menu->storePanel = obj("storePanel", false);
        // These limits are what can be spent in this scene, apart from the stored stock: 2 strikes
        // with 0 stored, 1 refill with 4 stored.
        menu->air_strike_limit = 2;
        menu->health_refil_limit = 1;
        // The first frame runs the menu's start-up, so all references and limits above have to be
        // in place by now.
        frames(1);
    }
    // Which pages are shown, as a string of the shown ones in menu order.
    std::string pages() const {
        std::string s;
        auto add = [&](const eng::Ref<eng::GameObject>& p, const char* n) {
            // Joins the shown pages with commas and has no leading comma, for example
            // "machine_gun,air_strike_pack". If no page is shown the result is empty.
            if (p->activeSelf()) s += std::string(s.empty() ? "" : ",") + n;
        };
        add(menu->rockets, "rockets");
        add(menu->machine_gun, "machine_gun");
        add(menu->air_strike_pack, "air_strike_pack");
        add(menu->health, "health");
        return s;
    }
};

// Counts shots per slot through the magazines (each launcher starts full, never reloads here).
std::vector<int> magazineShots(eng::GameObject* v) {
    std::vector<int> out;
    for (auto& g : v->GetComponent<dm::WeaponController>()->WeaponLists) {
        auto* l = g->GetComponent<eng::ProjectileLauncher>();
        // Rounds missing from the magazine equal the shots fired, provided countShots() ran first;
        // with unlimited ammunition the magazine is no measure.
        out.push_back(l->magazineSize - l->ammoInMagazine);
    }
    return out;
}

void countShots(eng::GameObject* v) {
    for (auto& g : v->GetComponent<dm::WeaponController>()->WeaponLists) {
        auto* l = g->GetComponent<eng::ProjectileLauncher>();
        // Each shot now costs a round. The magazine starts full at 1000, far more than a test
        // fires, so the count begins at 0 and cannot run dry.
        l->infiniteAmmo = false;
        l->magazineSize = l->ammoInMagazine = 1000;
    }
}

}  // namespace

// Each case pairs a way to add a component with the registry field it should appear in. Nothing
// here writes those fields, so a match means the component signed itself in.
TEST_F(OlderScene, ComponentsSignIntoTheRegistry) {
    struct Case {
        const char* what;
        std::function<eng::Behaviour*(eng::GameObject*)> add;
        std::function<eng::Behaviour*(dm::UniversalController*)> field;
    };
    const std::vector<Case> cases = {
        {"PlayerStatus", [](eng::GameObject* g) { return g->AddComponent<dm::PlayerStatus>(); },
         [](dm::UniversalController* u) { return u->player_status.get(); }},
        {"WeaponSwitcher", [](eng::GameObject* g) { return g->AddComponent<WeaponSwitcher>(); },
         [](dm::UniversalController* u) { return u->weapon_switcher.get(); }},
        {"CurrentJoysticStatus",
         [](eng::GameObject* g) { return g->AddComponent<dm::CurrentJoysticStatus>(); },
         [](dm::UniversalController* u) { return u->currentJoystic.get(); }},
        {"Switch2MainPlayer",
         [](eng::GameObject* g) { return g->AddComponent<dm::Switch2MainPlayer>(); },
         [](dm::UniversalController* u) { return u->switch2MainPlayer.get(); }},
    };
    std::vector<eng::Behaviour*> made;
    // The results keep the order of the cases. The index comparison and the cast of made[1] below
    // both depend on that, so the WeaponSwitcher case has to stay second.
    for (const Case& c : cases) made.push_back(c.add(obj(c.what)));
    frames(1);  // the hand-over signs in on its first frame
    // This lookup may return null, so the assertion stops the test before the loop uses the
    // pointer.
    dm::UniversalController* u = dm::UniversalController::InstanceIfExists();
    ASSERT_NE(u, nullptr);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].field(u), made[i]) << cases[i].what;
    auto* ws = static_cast<WeaponSwitcher*>(made[1]);
    EXPECT_TRUE(ws->can_rocketFire);
    EXPECT_TRUE(ws->is_Joystic1);
}

// The labels for strikes and health show the scene limits (2 and 1), not the stored 0 and 4. The
// title still reads "Machine" although the rockets page is up, because the first frame does not
// match it to the page.
TEST_F(Menu, FirstFrameReadsTheStoredCountsAndShowsTheRocketsPage) {
    EXPECT_EQ(menu->total_medi_pack, 4);
    EXPECT_EQ(menu->total_missile_pack, 1);
    EXPECT_EQ(menu->total_air_strike_pack, 0);
    EXPECT_EQ(menu->rocket_limit, 0);
    EXPECT_EQ(pages(), "rockets");
    EXPECT_EQ(menu->label->text, "Machine");
    EXPECT_EQ(menu->ammosLeft->text, "0");
    EXPECT_EQ(menu->airstrike_Left->text, "2");
    EXPECT_EQ(menu->health_left->text, "1");
}

// The pages run rockets, machine gun, air strike, health. Arriving at either end hides the arrow
// pointing outwards. Rows that keep "Machine" and "0" are clicks that change nothing, such as left
// from rockets or right from health.
TEST_F(Menu, ArrowsMoveBetweenPagesByTheShownPage) {
    struct Case {
        bool leftArrow;
        const char* from;  // the one page shown before the click
        std::string pages, label, ammos;
        bool leftShown, rightShown;  // arrows after the click (both shown before)
    };
    // Right from the rockets page has no row, because there that arrow fires a missile or, with
    // none left, opens the store. The missile test covers it.
    const std::vector<Case> cases = {
        {true, "machine_gun", "rockets", "Rockets", "0", false, true},
        // The next page comes in over the one left behind, which stays up.
        {true, "air_strike_pack", "machine_gun,air_strike_pack", "Machine", "", true, true},
        {true, "health", "air_strike_pack,health", "Air strike", "2", true, true},
        {true, "rockets", "rockets", "Machine", "0", true, true},
        {false, "machine_gun", "machine_gun", "Machine", "0", true, true},
        {false, "air_strike_pack", "health", "Health", "1", true, false},
        {false, "health", "health", "Machine", "0", true, true},
    };
    // Points at the menu's own references, so the loop below switches the very pages the menu
    // looks at.
    const std::vector<std::pair<const char*, eng::Ref<eng::GameObject>*>> all = {
        {"rockets", &menu->rockets},
        {"machine_gun", &menu->machine_gun},
        {"air_strike_pack", &menu->air_strike_pack},
        {"health", &menu->health}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Exactly one page is up before each click, since the menu picks its action by the shown
        // page and earlier cases can leave two up.
        for (auto& [name, page] : all) (*page)->SetActive(std::string(name) == c.from);
        menu->left->SetActive(true);
        menu->right->SetActive(true);
        // Known texts are put back before each click, so a click without effect can be told from
        // one that writes the label.
        menu->label->text = "Machine";
        menu->ammosLeft->text = "0";
        if (c.leftArrow)
            menu->leftClick();
        else
            menu->rightClick();
        EXPECT_EQ(pages(), c.pages) << "case " << i;
        EXPECT_EQ(menu->label->text, c.label) << "case " << i;
        EXPECT_EQ(menu->ammosLeft->text, c.ammos) << "case " << i;
        EXPECT_EQ(menu->left->activeSelf(), c.leftShown) << "case " << i;
        EXPECT_EQ(menu->right->activeSelf(), c.rightShown) << "case " << i;
    }
    // None of the clicks in the table may end in the store.
    EXPECT_FALSE(menu->storePanel->activeSelf());
}

// On the rockets page, where the menu starts, the right arrow is the missile trigger. With a limit
// of 2 and one missile stored, the first shot leaves 1 and 0, the second 0 and 0.
TEST_F(Menu, MissilesFireFromTheMannedSideAndSpendTheStoredCount) {
    countShots(tank);
    countShots(soldier);
    menu->rocket_limit = 2;
    struct Shot {
        WeaponSwitcher::playerType side;
        int limitAfter, storedAfter;
    };
    // The stored count stops at zero while the menu's own limit goes on.
    const std::vector<Shot> shotsTable = {{WeaponSwitcher::playerType::Character, 1, 0},
                                          {WeaponSwitcher::playerType::Tank, 0, 0}};
    for (const Shot& s : shotsTable) {
        menu->currentPlayer = s.side;
        frames(1);
        // One click per side: currentPlayer decides whether the soldier's or the tank's slot 0
        // fires, while both draw on the same limit.
        menu->rightClick();
        EXPECT_EQ(menu->rocket_limit, s.limitAfter);
        EXPECT_EQ(eng::Prefs::GetInt(dm::keys::saved_missiles, -1), s.storedAfter);
        EXPECT_EQ(menu->ammosLeft->text, std::to_string(s.limitAfter));
    }
    // One missile from slot 0 on each side; the gun slots stay untouched.
    EXPECT_EQ(magazineShots(soldier), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(magazineShots(tank), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(menu->storePanel->activeSelf());

    // Out of missiles: the store opens, time stops, the shown joystick is hidden and noted.
    menu->rightClick();
    // The click with nothing left must not fire, so the tank's count stays at 1.
    EXPECT_EQ(magazineShots(tank), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(menu->storePanel->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(menu->joystic->activeSelf());
    EXPECT_TRUE(menu->is_Joystic1);
}

// The first joystick is looked at first. With both shown, just that one is hidden and the second
// stays up. With neither shown the flag keeps its value.
TEST_F(Menu, StoreRemembersWhichJoystickItHid) {
    struct Case {
        bool first, second;
        bool rememberedFirst;  // is_Joystic1 afterwards (starts true)
        bool firstAfter, secondAfter;
    };
    const std::vector<Case> cases = {{true, true, true, false, true},
                                     {false, true, false, false, false},
                                     {false, false, true, false, false}};
    for (const Case& c : cases) {
        // Set back to true for each case, so the false in the second row has to come from the call
        // itself.
        menu->is_Joystic1 = true;
        menu->joystic->SetActive(c.first);
        menu->joystic2->SetActive(c.second);
        menu->selectSotre();
        EXPECT_EQ(menu->is_Joystic1, c.rememberedFirst);
        EXPECT_EQ(menu->joystic->activeSelf(), c.firstAfter);
        EXPECT_EQ(menu->joystic2->activeSelf(), c.secondAfter);
    }
    menu->disableStorePOP();
    EXPECT_FALSE(menu->ammo_finish->activeSelf());
}

TEST_F(Menu, AirStrikesAndMediPacksSpendUntilEmptyThenOpenTheStore) {
    auto* body = obj("body")->AddComponent<dm::PlayerHealth>();
    // No scene object hands the player's body to the registry in this test, so it is entered by
    // hand; the medi pack heals whoever stands there.
    dm::UniversalController::Instance()->playerHealth = body;
    body->health = 30.f;

    // One pack sets health to 200 whatever was left, here from 30, and takes one from both the
    // limit (1 to 0) and the stored count (4 to 3).
    menu->health_consume();
    EXPECT_EQ(body->health, 200.f);
    EXPECT_EQ(menu->health_refil_limit, 0);
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::medic_pack_count, -1), 3);
    EXPECT_EQ(menu->health_left->text, "0");
    body->health = 30.f;
    // Three packs are still stored, but the limit is used up. The limit decides: no healing,
    // nothing taken from the store, and the panel opens.
    menu->health_consume();
    EXPECT_EQ(body->health, 30.f);
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::medic_pack_count, -1), 3);
    EXPECT_TRUE(menu->storePanel->activeSelf());

    // The refused pack opened the store and stopped time. Both are put back so that the strikes
    // start clean and a panel opened later is their doing.
    menu->storePanel->SetActive(false);
    eng::Time::setTimeScale(1.f);
    // Two strikes go through on the limit of 2 although none are stored. The third call finds the
    // limit at 0 and opens the store.
    menu->airstrike_fire();
    menu->airstrike_fire();
    EXPECT_EQ(menu->air_strike_limit, 0);
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::air_strike_count, -1), 0);  // never below zero
    EXPECT_EQ(menu->airstrike_Left->text, "0");
    EXPECT_FALSE(menu->storePanel->activeSelf());
    menu->airstrike_fire();
    EXPECT_TRUE(menu->storePanel->activeSelf());
}

// Holding the button fires the tank's two guns together, so slots 1 and 2 must agree and the
// missile slot must stay at 0.
TEST_F(Menu, HeldFireButtonShootsEveryFifthOfASecond) {
    countShots(tank);
    countShots(soldier);
    menu->currentPlayer = WeaponSwitcher::playerType::Tank;
    menu->OnPressedState();
    frames(60);  // one second held
    menu->OnReleaseState();
    // A further second after release. The counts are read after it, so a repeat that kept running
    // would push them past the upper bound of 5.
    frames(60);
    // Twin guns each fire once per pass; a second of holding gives four passes (after
    // 0.2 s strictly, then every 0.2 s on a 1/60 s frame).
    const std::vector<int> tankShots = magazineShots(tank);
    EXPECT_EQ(tankShots[0], 0);
    EXPECT_EQ(tankShots[1], tankShots[2]);
    // A range rather than one number, because a pass due right at the end of the second may fall
    // on either side of it.
    EXPECT_GE(tankShots[1], 4);
    EXPECT_LE(tankShots[1], 5);
    EXPECT_EQ(magazineShots(soldier), (std::vector<int>{0, 0, 0}));

    menu->currentPlayer = WeaponSwitcher::playerType::Character;
    menu->Fire();
    // The soldier has one gun to fire: slot 1 gets the shot and slot 2, the tank's second gun,
    // does not.
    EXPECT_EQ(magazineShots(soldier), (std::vector<int>{0, 1, 0}));
}

// One trigger call flips the side, so three calls go to the tank, back to the character and to the
// tank again. The third shows that the way back leaves everything ready for another change.
TEST_F(OlderScene, CharacterAndTankSwitchBackAndForth) {
    auto* joy = obj("joy")->AddComponent<dm::CurrentJoysticStatus>();
    auto* menu = obj("menu")->AddComponent<WeaponSwitcher>();
    eng::GameObject* statusObj = obj("status");
    auto* st = statusObj->AddComponent<dm::PlayerStatus>();
    st->tank = obj("tank");
    st->player = obj("player");
    st->tank_Camera = obj("tank_Camera");
    st->player_Camera = obj("player_Camera");
    st->player_control = obj("player_control");
    st->tank_control = obj("tank_control");
    st->slider = obj("slider");
    eng::GameObject* marker = obj("playerPOS");
    marker->transform()->setPosition({4.f, 2.f, -3.f});
    st->playerPOS = marker->transform();
    // The trigger is given no references; it has to find the status, the menu and the joystick
    // state by itself. The status object's first frame then hides the tank's slider, controls and
    // camera.
    auto* trigger = obj("trigger")->AddComponent<dm::SwitchtoTank>();
    frames(1);
    EXPECT_FALSE(st->slider->activeSelf());
    EXPECT_FALSE(st->tank_control->activeSelf());
    EXPECT_FALSE(st->tank_Camera->activeSelf());

    struct State {
        bool tankActive;
        const char* tankTag;
        WeaponSwitcher::playerType type;
        bool joystic1;
        bool tankShown, playerShown;  // slider/controls/camera of each side
    };
    const std::vector<State> states = {
        {true, "Player", WeaponSwitcher::playerType::Tank, false, true, false},
        {false, "Untagged", WeaponSwitcher::playerType::Character, true, false, true},
        {true, "Player", WeaponSwitcher::playerType::Tank, false, true, false},
    };
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        trigger->switch_toTank();
        EXPECT_EQ(st->isTank_active, s.tankActive) << i;
        // The "Player" tag moves to the tank while it is manned and is taken off again afterwards.
        EXPECT_EQ(st->tank->tag, s.tankTag) << i;
        EXPECT_EQ(menu->currentPlayer, s.type) << i;
        EXPECT_EQ(joy->joystic1, s.joystic1) << i;
        for (auto* g : {st->slider.get(), st->tank_control.get(), st->tank_Camera.get()})
            EXPECT_EQ(g->activeSelf(), s.tankShown) << i << " " << g->name;
        for (auto* g : {st->player_control.get(), st->player_Camera.get(), st->player.get()})
            EXPECT_EQ(g->activeSelf(), s.playerShown) << i << " " << g->name;
    }
    // Coming back, the character stood half a metre below the marker.
    const glm::vec3 p = st->player->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 4.f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_FLOAT_EQ(p.z, -3.f);
}

// Both overlays stop time on their first frame and hide their joystick. A tap on either one sets
// the scale to 1, so the second tap checks that it stays there.
TEST_F(OlderScene, TapOverlaysStopTimeUntilTapped) {
    eng::GameObject* overlay = obj("tap_play");
    auto* play = overlay->AddComponent<dm::TaptoPlay>();
    play->joystic = obj("stick");
    eng::GameObject* overlay2 = obj("tap_switch");
    auto* sw = overlay2->AddComponent<dm::TaptoSwitch>();
    sw->joystic = obj("stick2");
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(play->joystic->activeSelf());
    EXPECT_FALSE(sw->joystic->activeSelf());

    sw->tapToStart();
    EXPECT_FALSE(overlay2->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(sw->joystic->activeSelf());  // the stick is not brought back

    play->tapToStart();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    // The pending call lives on although the overlay was just hidden, and the removal of the
    // overlay hangs on it.
    EXPECT_TRUE(play->IsInvoking("play_moveSound"));
    // The call is due 6 s after the tap; at 60 frames a second the five extra frames carry the
    // test just past it. The overlay must still exist then, as its removal comes two seconds
    // later.
    frames(int(6.f * 60) + 5);
    EXPECT_FALSE(overlay->destroyPending());
    // Two seconds after the take-position call the overlay is gone.
    frames(2 * 60 + 5);
    EXPECT_EQ(eng::GameObject::Find("tap_play"), nullptr);
    bool alive = false;
    // The overlay has been inactive since the tap, so the world's full list is searched as well.
    // The pointer is compared and not followed, because its object should be gone.
    for (auto& o : world->objects()) alive = alive || o.get() == overlay;
    EXPECT_FALSE(alive);
}

TEST_F(OlderScene, IntroHandOverShowsTheControlsAndSwitchesCameras) {
    eng::GameObject* root = obj("intro_root");
    eng::GameObject* holder = obj("handover");
    // The hand-over hangs below a root of its own, so the test can see that the whole intro branch
    // is removed and not just the holder. The controls and cameras are outside it and survive.
    holder->transform()->SetParent(root->transform());
    auto* h = holder->AddComponent<dm::Switch2MainPlayer>();
    auto* menu = obj("menu")->AddComponent<WeaponSwitcher>();
    h->mainPlayer = obj("main_cam")->AddComponent<eng::Camera>();
    h->fakePlayer = obj("fake_cam")->AddComponent<eng::Camera>();
    h->mainPlayer->setEnabled(false);
    h->fire = obj("fire", false);
    h->weapon_menu = obj("weapon_menu", false);
    h->movejoysticc1 = obj("move", false);
    h->pause_btn = obj("pause", false);
    h->skip_btn = obj("skip");
    menu->skip_btn = h->skip_btn;
    // The hand-over signs into the registry on this frame. Before it, the menu's skip button would
    // have nothing to pass the click to.
    frames(1);

    menu->Skip_btnListener();
    EXPECT_FALSE(h->skip_btn->activeSelf());
    for (auto* g :
         {h->fire.get(), h->weapon_menu.get(), h->movejoysticc1.get(), h->pause_btn.get()})
        EXPECT_TRUE(g->activeSelf()) << g->name;
    EXPECT_TRUE(h->mainPlayer->enabled());
    EXPECT_FALSE(h->fakePlayer->enabled());
    EXPECT_TRUE(root->destroyPending());

    // The camera switch of the intro: second camera on, then "FadeIN" two seconds later.
    eng::GameObject* cs = obj("cam_switch");
    // The spy shares the object with the camera switch, because the message goes to the components
    // on that object.
    auto* spy = cs->AddComponent<WeaponSpy>();
    auto* sw = cs->AddComponent<dm::CameraSwitch>();
    sw->cam1 = obj("cam1")->AddComponent<eng::Camera>();
    sw->cam2 = obj("cam2")->AddComponent<eng::Camera>();
    frames(1);
    EXPECT_FALSE(sw->cam2->enabled());
    sw->switch2Cam2();
    EXPECT_TRUE(sw->cam2->enabled());
    EXPECT_FALSE(sw->cam1->enabled());
    // 110 frames are about 1.83 s, still too early. The 15 after them bring it to about 2.08 s,
    // past the two seconds.
    frames(110);
    EXPECT_TRUE(spy->got.empty());
    frames(15);
    EXPECT_EQ(spy->got, (std::vector<std::string>{"FadeIN"}));
}

// Both keyboard cyclers share their rules; only where the switch time comes from differs.
struct Cycler : OlderScene {
    // guns and spies run in parallel: spies[i] sits on guns[i], and log() uses i as the number
    // behind each message.
    std::vector<eng::GameObject*> guns;
    std::vector<WeaponSpy*> spies;
    // Returns and clears what the guns received. Messages are grouped by gun, not by time: one
    // gun's messages keep their order, but the order between guns is lost.
    std::vector<std::string> log() {
        std::vector<std::string> out;
        for (size_t i = 0; i < spies.size(); ++i)
            for (auto& m : spies[i]->got) out.push_back(m + std::to_string(i));
        for (auto* s : spies) s->got.clear();
        return out;
    }
    void makeGuns(int n) {
        for (int i = 0; i < n; ++i) {
            eng::GameObject* g = obj("gun" + std::to_string(i));
            // Each gun gets a child, which shown() reads as children()[0]. The cyclers switch the
            // children too, so a gun counts as shown when both it and its child are active.
            obj("sight" + std::to_string(i))->transform()->SetParent(g->transform());
            spies.push_back(g->AddComponent<WeaponSpy>());
            auto* c = g->AddComponent<dm::WeaponControllercs>();
            // Half a second on the weapon differs from the 1 s that WeaponSwitchercs waits on its
            // own, so the two tests can tell which time is used.
            c->switchTime = 0.5f;
            guns.push_back(g);
        }
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* g : guns)
            out.push_back(g->activeInHierarchy() &&
                          g->transform()->children()[0]->gameObject()->activeSelf());
        return out;
    }
};

template <class C>
void runCycle(Cycler& f, float wait) {
    // Works for either cycler class, since both offer weapons, weapIndex, StartSequence,
    // NextWeapon and PreviousWeapon. wait is the expected delay in seconds between putting one
    // weapon away and drawing the next.
    f.makeGuns(3);
    eng::GameObject* o = f.obj("cycler");
    auto* c = o->AddComponent<C>();
    for (auto* g : f.guns) c->weapons.push_back(g);
    // Starting on the last gun lets the first step test the wrap from 2 to 0. It must be set
    // before the first frame, which shows that gun and sends it "TakeIn".
    c->weapIndex = 2;
    f.frames(1);
    EXPECT_EQ(f.shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(f.log(), (std::vector<std::string>{"TakeIn2"}));

    struct Step {
        bool next;
        int index;
        std::string out, in;
    };
    // Next from the last wraps to 0; previous from 0 wraps back to the last.
    const std::vector<Step> steps = {
        {true, 0, "TakeOut2", "TakeIn0"},
        {false, 2, "TakeOut0", "TakeIn2"},
        {false, 1, "TakeOut2", "TakeIn1"},
    };
    for (const Step& s : steps) {
        const int before = c->weapIndex;
        // "TakeOut" goes out at once, during this call. The index and the shown gun change after
        // the wait.
        c->StartSequence(s.next ? c->NextWeapon() : c->PreviousWeapon());
        EXPECT_EQ(f.log(), (std::vector<std::string>{s.out}));
        // Stops three frames short of the wait and then runs six, so the change must fall in a
        // narrow window: for 1 s, after frame 57 and by frame 63; for 0.5 s, after 27 and by 33.
        f.frames(int(wait * 60.f) - 3);
        EXPECT_EQ(c->weapIndex, before) << "still putting the weapon away";
        EXPECT_TRUE(f.guns[size_t(before)]->activeSelf());
        f.frames(6);
        EXPECT_EQ(c->weapIndex, s.index);
        EXPECT_EQ(f.log(), (std::vector<std::string>{s.in}));
        std::vector<bool> want(3, false);
        want[size_t(s.index)] = true;
        EXPECT_EQ(f.shown(), want);
    }
}

TEST_F(Cycler, WeaponSwitchercsWaitsItsOwnSwitchTimeAndWraps) {
    // Its own 1 s, not the weapons' 0.5 s.
    runCycle<dm::WeaponSwitchercs>(*this, 1.f);
}

TEST_F(Cycler, SwitcherWaitsTheCurrentWeaponsSwitchTimeAndWraps) {
    runCycle<dm::Switcher>(*this, 0.5f);
}

TEST_F(Cycler, NumberKeysStartTheSwitch) {
    auto* in = eng::InputModule::find();
    makeGuns(2);
    auto* c = obj("cycler")->AddComponent<dm::WeaponSwitchercs>();
    for (auto* g : guns) c->weapons.push_back(g);
    // 0.1 s is 6 frames, so the 11 frames run for each key press are enough to finish a switch.
    c->switchTime = 0.1f;
    frames(1);
    // Throws away the "TakeIn" of the first frame, so the final list holds the two switches alone.
    log();
    in->pushKey("2", true);
    frames(1);
    in->pushKey("2", false);
    frames(10);
    EXPECT_EQ(c->weapIndex, 1);
    in->pushKey("1", true);
    frames(1);
    in->pushKey("1", false);
    frames(10);
    EXPECT_EQ(c->weapIndex, 0);
    // Grouped by gun: in time the order was TakeOut0, TakeIn1, TakeOut1, TakeIn0. Key "2" picks
    // index 1 and key "1" index 0.
    EXPECT_EQ(log(), (std::vector<std::string>{"TakeOut0", "TakeIn0", "TakeIn1", "TakeOut1"}));
}

// The first-person weapon's clips: which play once, the reload queue, the fire interval.
struct FirstPerson : OlderScene {
    eng::InputModule* in = nullptr;
    eng::Animation* anim = nullptr;
    dm::WeaponControllercs* gun = nullptr;

    // Builds a gun of the given kind with all eight clips, whichever of them that kind uses.
    // Calling it again replaces anim and gun, so a test destroys the old gun first.
    void make(dm::WeaponControllercs::Type type) {
        in = eng::InputModule::find();
        // Created inactive, so the clips, type and speed are in place before the gun component
        // wakes and sets up its animation states.
        eng::GameObject* g = obj("fp_gun", false);
        anim = g->AddComponent<eng::Animation>();
        anim->playAutomatically = false;
        for (const char* n : {"Fire", "Idle", "TakeIn", "TakeOut", "Reload", "Reload_1_3",
                              "Reload_2_3", "Reload_3_3"}) {
            auto clip = std::make_shared<eng::AnimationClip>();
            clip->name = n;
            clip->length = 0.5f;
            // Looping to begin with, so a state found at Once can only have been changed by the
            // gun.
            clip->wrapMode = eng::WrapMode::Loop;
            anim->AddClip(clip);
        }
        gun = g->AddComponent<dm::WeaponControllercs>();
        gun->type = type;
        gun->animSpeed = 2.f;
        g->SetActive(true);
        frames(1);
    }
    void click(bool down) {
        // The press or release is seen by the frame that follows at once; a held button therefore
        // counts as pressed for that frame already.
        in->pushMouse(0, down, 10.f, 10.f);
        frames(1);
    }
};

// The clips a kind does not use must keep looping: a rifle leaves the three reload parts alone, a
// sniper the single "Reload", and a knife all four.
TEST_F(FirstPerson, ClipsOfEachKindPlayOnce) {
    using T = dm::WeaponControllercs::Type;
    struct Case {
        T type;
        std::vector<std::string> once;
    };
    const std::vector<Case> cases = {
        {T::Sniper,
         {"Fire", "Idle", "TakeIn", "TakeOut", "Reload_1_3", "Reload_2_3", "Reload_3_3"}},
        {T::Rifle, {"Fire", "Idle", "TakeIn", "TakeOut", "Reload"}},
        {T::Knife, {"Fire", "Idle", "TakeIn", "TakeOut"}},
    };
    for (const Case& c : cases) {
        make(c.type);
        for (const char* n : {"Fire", "Idle", "TakeIn", "TakeOut", "Reload", "Reload_1_3",
                              "Reload_2_3", "Reload_3_3"}) {
            const bool once = std::find(c.once.begin(), c.once.end(), n) != c.once.end();
            EXPECT_EQ(anim->state(n)->wrapMode == eng::WrapMode::Once, once)
                << int(c.type) << " " << n;
        }
        // Removed at once, so the next round of the loop starts without the previous gun in the
        // scene.
        world->destroyImmediate(gun->gameObject());
    }
}

TEST_F(FirstPerson, SniperReloadQueuesSixClips) {
    make(dm::WeaponControllercs::Type::Sniper);
    gun->TakeIn();
    EXPECT_TRUE(anim->isPlaying("TakeIn"));
    // The clip runs at the gun's animSpeed, so its 0.5 s last 0.25 s.
    EXPECT_FLOAT_EQ(anim->state("TakeIn")->speed, 2.f);
    in->pushKey("R", true);
    frames(1);
    // Counted one frame after the key press, long before a clip of a quarter of a second could end
    // and let the queue move on.
    EXPECT_EQ(anim->queuedCount(), 6);
}

// A shot moves nextFire to the current time plus fireRate, so the field shows whether the trigger
// got through without looking at any round.
TEST_F(FirstPerson, TriggerRespectsTheFireRate) {
    using T = dm::WeaponControllercs::Type;
    for (T type : {T::Automatic, T::Rifle}) {
        make(type);
        gun->fireRate = 0.1f;
        const float before = gun->nextFire;
        click(true);
        const float first = gun->nextFire;
        EXPECT_GT(first, before);
        EXPECT_NEAR(first - eng::Time::time(), 0.1f, 1e-4f);
        // Two fire intervals with the button down. An automatic must have moved nextFire on by
        // then; a rifle must leave it exactly as it was.
        frames(12);  // held for 0.2 s
        if (type == T::Automatic)
            EXPECT_GT(gun->nextFire, first) << "holding keeps an automatic firing";
        else
            EXPECT_EQ(gun->nextFire, first) << "a rifle fires once per press";
        // The button is let go before the next kind is tried, so its click is a new press and not
        // a held one.
        click(false);
        world->destroyImmediate(gun->gameObject());
    }
}

TEST_F(OlderScene, MachineTriggerPlaysItsCallSwitchesAndWakesEveryEnemy) {
    eng::GameObject* cam = obj("main_cam");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<eng::AudioSource>();
    auto* st = obj("status")->AddComponent<dm::PlayerStatus>();
    st->tank = obj("tank");
    // Two helicopters tagged as enemies and one that is not: only the tagged ones take off.
    std::vector<dm::HeliAI*> helis;
    for (const char* tag : {"Enemy", "Enemy", "Untagged"}) {
        eng::GameObject* h = obj("heli");
        h->tag = tag;
        // All three helicopters have the same type and components. The tag alone differs, so it
        // must be what picks them.
        h->AddComponent<dm::EnemyHealth>()->selectedType = dm::EnemyHealth::enemyType::heli;
        helis.push_back(h->AddComponent<dm::HeliAI>());
    }
    auto* trigger = obj("trigger")->AddComponent<dm::SwitchtoMachine>();
    trigger->run = eng::ClipLibrary::get("older_run_call");
    frames(1);
    // Cancels whatever the first frame scheduled, so an invoke found after the trigger was started
    // by it. The read of clipsPlayed() after this discards earlier sounds in the same way.
    for (auto* h : helis) h->CancelInvoke();
    clipsPlayed();

    // One call plays the run clip, mans the tank and wakes the tagged helicopters. The wake-up is
    // seen as a pending "heliFire".
    trigger->switch_toTank();
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"older_run_call"}));
    EXPECT_TRUE(st->isTank_active);
    EXPECT_EQ(st->tank->tag, "Player");
    EXPECT_TRUE(helis[0]->IsInvoking("heliFire"));
    EXPECT_TRUE(helis[1]->IsInvoking("heliFire"));
    EXPECT_FALSE(helis[2]->IsInvoking("heliFire"));
}

// The helicopter sound comes with the tap itself, the take-position call 6 s later.
TEST_F(OlderScene, TapToPlayStartsTheHelicoptersThenTheTakePositionCall) {
    eng::GameObject* bank = obj("enemy_sounds");
    bank->AddComponent<eng::AudioSource>();
    auto* sounds = bank->AddComponent<dm::EnemeFiringSounds>();
    sounds->heli_Sounds = eng::ClipLibrary::get("older_helis");
    sounds->go_sound = eng::ClipLibrary::get("older_take_position");
    auto* play = obj("tap_play")->AddComponent<dm::TaptoPlay>();
    frames(1);
    clipsPlayed();
    play->tapToStart();
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"older_helis"}));
    // 355 frames are about 5.92 s, so nothing may have played since the tap. Ten more make about
    // 6.08 s, past the call. Each read of clipsPlayed() empties the list, so every check sees new
    // clips alone.
    frames(6 * 60 - 5);
    EXPECT_TRUE(clipsPlayed().empty());
    frames(10);
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"older_take_position"}));
}
