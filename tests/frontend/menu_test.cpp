// The menu scene as the player meets it: the numbered screens, the back key's route, the
// dispatch of the menu buttons, the yes/no dialog, the settings switches and the exit
// screen's links and hidden button.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameController.h"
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
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputModule.h"
#include "platform/os/Address.h"
#include "platform/os/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiSystem.h"
#include "prefabs/EnemyModels.h"
#include "scenes/Battlefield.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

using namespace dm;
using eng::Prefs;

// The route is a pure function of the screen number and the flag, so the whole table runs without
// a scene or fixture. A next of -1 means the key leads nowhere: screens 5, 8, 9 and 13 answer it,
// and so does the number -1 itself.
TEST(BackRoute, EveryScreenGoesWhereTheTableSays) {
    struct Row {
        int screen;
        bool fromLevels;
        int next;
        // The clear flag is expected only when 11 or 12 was entered from level selection, and the
        // exit event only when leaving screen 0.
        bool clear, exitEvent;
    };
    // Screens 2 and 5 appear with both values of the flag to pin that it makes no difference
    // there, while for 11 and 12 it decides the target: 2 with the flag, 0 without.
    const Row rows[] = {
        {0, false, 4, false, true},    {1, false, 0, false, false},  {2, false, 1, false, false},
        {2, true, 1, false, false},    {3, false, 0, false, false},  {4, false, 0, false, false},
        {5, false, -1, false, false},  {5, true, -1, false, false},  {6, false, 0, false, false},
        {7, false, 0, false, false},   {8, false, -1, false, false}, {9, false, -1, false, false},
        {10, false, 0, false, false},  {11, false, 0, false, false}, {11, true, 2, true, false},
        {12, false, 0, false, false},  {12, true, 2, true, false},   {13, false, -1, false, false},
        {-1, false, -1, false, false},
    };
    for (const Row& r : rows) {
        // Every row fails on the same source lines, so the trace is what tells which screen broke.
        SCOPED_TRACE("screen " + std::to_string(r.screen) + (r.fromLevels ? " from levels" : ""));
        UIScreensHandler::BackStep s = UIScreensHandler::backRoute(r.screen, r.fromLevels);
        EXPECT_EQ(s.next, r.next);
        EXPECT_EQ(s.clearFlag, r.clear);
        EXPECT_EQ(s.exitEvent, r.exitEvent);
    }
}

TEST(Addresses, OnlyWebAndStoreAddressesAreOpenedAndTheyAreRecordedOffline) {
    // The record is shared by the whole process, so it is emptied first; an address left by an
    // earlier test would break the exact comparison at the end.
    eng::Address::clearRecorded();
    for (const char* ok :
         {"http://a.example/x", "https://a.example/p?q=1", "market://details?id=x"})
        EXPECT_TRUE(eng::Address::open(ok)) << ok;
    // The refused kinds are other schemes, a scheme with nothing after it, a blank or line break
    // inside, a leading dash that a program could take for an option, a scheme in capitals, an
    // empty text and a bare path.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "https://a\n;rm",
          "-https://a", "HTTPS://a.example", "", "ftp://a.example", "/usr/bin/xterm"})
        EXPECT_FALSE(eng::Address::open(bad)) << bad;
    EXPECT_FALSE(eng::Address::live()) << "nothing is opened for real outside a player's window";
    // Comparing the full list also proves that the refused addresses left no trace and that the
    // accepted ones are kept in the order they were opened.
    EXPECT_EQ(eng::Address::recorded(),
              (std::vector<std::string>{"http://a.example/x", "https://a.example/p?q=1",
                                        "market://details?id=x"}));
}

// A live window hands the address to the desktop's opener as one argument, with no shell
// between: a stand-in opener on the PATH writes down exactly what it got.
TEST(Addresses, ALiveWindowStartsTheOpenerWithTheAddressAsOneArgument) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs that go on at the same time out of each
    // other's directory.
    fs::path dir = fs::temp_directory_path() / ("dm-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The opener writes the first file; the second can only come into being if a shell expands the
    // command hidden in the address.
    fs::path got = dir / "got.txt", marker = dir / "ran";
    {
        // The script writes its argument count and then each argument on a line of its own. It
        // fills a .part file and renames it at the end, so whoever waits for got.txt never reads
        // it half written.
        std::ofstream f(dir / "xdg-open");
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << got.string() << ".part\"\nmv \""
          << got.string() << ".part\" \"" << got.string() << "\"\n";
    }
    // Without the execute permission the search along the PATH would pass over the script.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    // Headless and live are settings of the whole process, so both are put back further down; the
    // test above expects live() to be false.
    const bool wasHeadless = eng::Application::isHeadless();
    eng::Application::setHeadless(false);
    eng::Address::setLive(true);

    // A shell would run the $( ) part and create the marker, run the backticks, and cut the text
    // at the & and the semicolon. There is no blank in it, since an address with one is refused
    // before any opener starts.
    const std::string address = "https://a.example/?q=$(id>" + marker.string() + ")&b=`id`;x";
    EXPECT_TRUE(eng::Address::open(address));
    // The opener is a process of its own, so its file appears some time after open() returns. The
    // wait ends as soon as it is there and gives up after 500 rounds of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(got); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // The settings are restored before the results are judged, so a failed expectation below can't
    // leave them changed.
    eng::Address::setLive(false);
    eng::Application::setHeadless(wasHeadless);
    ::setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(got);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    // The first line is the script's $#; an address split into pieces would give a higher count.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, address);
    EXPECT_FALSE(fs::exists(marker)) << "no shell ran the address";
    fs::remove_all(dir);
}

TEST(Config, AddressesComeFromTheConfigFileAndBadFilesAreNamed) {
    GameConfig::reload();
    const GameConfig& c = GameConfig::get();
    EXPECT_EQ(c.ownStorePage(), c.storeDetailsPrefix + eng::Application::identifier());
    // The configured addresses go through the opener's own check, so an entry that a button could
    // never open fails here.
    for (const std::string& g : c.featuredGames) EXPECT_TRUE(eng::Address::allowed(g)) << g;
    EXPECT_TRUE(eng::Address::allowed(c.developerPage));
    EXPECT_TRUE(eng::Address::allowed(c.privacyPolicy));

    GameConfig out;
    struct Bad {
        const char* text;
        const char* why;
    };
    // parse answers with the reason as text, led by the key at fault. Elements count from zero, so
    // the number in [\"a\", 1, \"c\"] is reported as featuredGames[1], and a timeout of 0 falls
    // below the lower bound of 0.1.
    for (const Bad& b :
         {Bad{"[]", "not a JSON object"},
          Bad{"{\"developerPage\": 3}", "developerPage: must be a text"},
          Bad{"{\"featuredGames\": [\"a\"]}", "featuredGames: must be 3 texts"},
          Bad{"{\"featuredGames\": [\"a\", 1, \"c\"]}", "featuredGames[1]: must be a text"},
          Bad{"{\"storePrefix\": \"x\"}", "storePrefix: unknown key"},
          Bad{"{\"catalogueAddress\": 1}", "catalogueAddress: must be a text"},
          Bad{"{\"catalogueTimeoutSeconds\": 0}",
              "catalogueTimeoutSeconds: must be a number from 0.1 to 120"}})
        EXPECT_EQ(GameConfig::parse(b.text, &out), b.why) << b.text;
    // An empty reason means success. A document with a single key is accepted, so the other keys
    // are optional.
    EXPECT_EQ(GameConfig::parse("{\"privacyPolicy\": \"https://p.example\"}", &out), "");
    EXPECT_EQ(out.privacyPolicy, "https://p.example");
}

namespace {

// Tests call open() themselves, because some must store coins or set controller flags before the
// menu loads; until then screens is null.
struct MenuScene : GameFixture {
    UIScreensHandler* screens = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        eng::Address::clearRecorded();
        // The persistent objects have to exist before any scene is loaded: one test already sets a
        // flag on GameController::Instance() ahead of the load.
        createPersistentObjects();
    }
    // Loads the menu at once and runs two frames so that its components have started before the
    // handler is looked up. The fatal assertion requires a function that returns void.
    void open() {
        world->loadSceneNow("MainMenu");
        frames(2);
        screens = eng::FindObjectOfType<UIScreensHandler>();
        ASSERT_NE(screens, nullptr);
    }
    // An object counts as shown only if its parents are active too. When several objects share the
    // name, one visible object is enough.
    bool shown(const std::string& name) {
        for (auto& o : world->objects())
            if (o->name == name && o->activeInHierarchy()) return true;
        return false;
    }
    // Press and release each get a frame, so the key is seen going down once and the next call is
    // a fresh press.
    void back() {
        eng::InputModule::find()->pushKey("Escape", true);
        frames(1);
        eng::InputModule::find()->pushKey("Escape", false);
        frames(1);
    }
    // Reading the clips also empties their list. That is why tests call clipsPlayed() on its own
    // to discard earlier sounds, and why a second clicks() counts only what was played after the
    // first.
    int clicks() {
        int n = 0;
        for (const std::string& c : clipsPlayed()) n += c == "button_click";
        return n;
    }
    // Clicks the button directly, without a pointer position. No match or more than one gives
    // false and clicks nothing, so an ambiguous name shows up as a failed tap.
    bool tap(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons(
            [&](const eng::UIButton& x) { return x.gameObject()->name == name; });
        if (b.size() != 1) return false;
        b[0]->invokeClick();
        frames(1);
        return true;
    }
};

}  // namespace

TEST_F(MenuScene, EveryNumberedScreenExistsAndExactlyOneShows) {
    open();
    EXPECT_TRUE(checkMenuLayouts().empty());
    ASSERT_EQ(screens->allScreens.size(), 13u);
    // The position in allScreens is the screen's number: after each switch the active object must
    // be the one at that index, and the count rules out a previous screen left on.
    for (int id = 0; id < 13; ++id) {
        SCOPED_TRACE(id);
        screens->setScreen(id);
        frames(1);
        int active = 0;
        for (auto& s : screens->allScreens) {
            ASSERT_TRUE(s);
            active += s->activeSelf();
        }
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(screens->allScreens[size_t(id)]->activeSelf());
    }
    screens->setScreen(40);  // no such screen: nothing changes
    // The loop ended on 12, so that number must still stand after the refused 40.
    EXPECT_EQ(screens->screenId, 12);
}

TEST_F(MenuScene, BackKeyFollowsTheRouteWithAClickAndTheWeaponScreenRemembersLevelSelection) {
    open();
    // Sounds from loading the scene are thrown away so that the count below holds only the back
    // key's click.
    clipsPlayed();
    back();
    EXPECT_EQ(screens->screenId, 4) << "back on the main menu asks before leaving";
    EXPECT_EQ(clicks(), 1);
    back();
    EXPECT_EQ(screens->screenId, 0);
    screens->setScreen(5);
    back();
    EXPECT_EQ(screens->screenId, 5) << "the loading screen ignores the back key";
    screens->setScreen(11);
    // The flag is set by hand in place of a walk through level selection. The route for 11 with
    // the flag gives 2 and asks for the flag to be cleared, so the second visit to 11 takes the
    // plain route to 0.
    screens->isBackFromLevelScreen = true;
    back();
    EXPECT_EQ(screens->screenId, 2);
    EXPECT_FALSE(screens->isBackFromLevelScreen);
    screens->setScreen(11);
    back();
    EXPECT_EQ(screens->screenId, 0) << "once only: the next time leads to the main menu";
}

TEST_F(MenuScene, ReturningFromABattleOpensOnLevelSelectionWithoutTheMainMenu) {
    // The flag must be set before the load, because the scene chooses its first screen while it
    // starts.
    GameController::Instance()->IsLevelSelection = true;
    // open() is not used here since it runs two frames; a main menu that flashed up for one frame
    // would then go unnoticed.
    world->loadSceneNow("MainMenu");
    screens = eng::FindObjectOfType<UIScreensHandler>();
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->screenId, 2);
    EXPECT_FALSE(shown("MainMenuScreen")) << "before any frame is drawn";
    EXPECT_TRUE(shown("LevelScreen"));
}

TEST_F(MenuScene, ButtonDispatchSwitchesScreensAndTitlesTheTopBar) {
    // The coins are stored before the scene loads, so the top bar has to pick them up by itself at
    // the start.
    Prefs::SetInt(keys::TotalCoins, 120);
    open();
    auto* menu = eng::FindObjectOfType<MainMenuUIController>();
    auto* bar = eng::FindObjectOfType<TopBarUiController>();
    ASSERT_TRUE(menu && bar);
    EXPECT_EQ(bar->coinsText->text, "120");
    EXPECT_EQ(bar->screenInfo->text, "Main Menu");
    struct Row {
        const char* act;
        int screen;
        const char* title;
    };
    // Two actions share the title Store but lead to screens 6 and 11, so number and title are both
    // compared. WatchVideoOk ends on screen 0 where the row began, which leaves the click as the
    // sign that it was handled.
    for (const Row& r : {Row{"Play", 1, "Mission"}, Row{"Settings", 3, "Settings"},
                         Row{"Exit", 4, "Exit"}, Row{"StoreInApp", 6, "Store"},
                         Row{"newWeaponStore", 11, "Store"}, Row{"WatchVideoOk", 0, "Main Menu"}}) {
        SCOPED_TRACE(r.act);
        // Each row begins on the main menu with the sounds emptied, so nothing carries over from
        // the row before.
        screens->setScreen(0);
        clipsPlayed();
        menu->ButtonClick(r.act);
        EXPECT_EQ(screens->screenId, r.screen);
        EXPECT_EQ(bar->screenInfo->text, r.title);
        EXPECT_EQ(clicks(), 1);
    }
    screens->setScreen(0);
    clipsPlayed();
    menu->ButtonClick("play");  // only exact texts count
    menu->ButtonClick("");
    EXPECT_EQ(screens->screenId, 0);
    EXPECT_EQ(clicks(), 0);

    menu->ButtonClick("weaponStore");  // the upgrades in a scene of their own
    EXPECT_EQ(clicks(), 1);
    // The scene change is carried out by the running frames, so the name is read only after them.
    frames(2);
    EXPECT_EQ(world->activeSceneName(), "WeaponsUpgrade");
}

TEST_F(MenuScene, RewardedVideoWithoutAdsShowsUnavailableAndAWatchedVideoPays) {
    open();
    auto* menu = eng::FindObjectOfType<MainMenuUIController>();
    ASSERT_TRUE(tap("FreeCoinsButton"));
    EXPECT_TRUE(shown("Watch Ad"));
    clipsPlayed();
    ASSERT_TRUE(tap("PositiveButton"));
    EXPECT_TRUE(shown("VideoUnAvailable")) << "there is no ad integration here";
    EXPECT_EQ(clicks(), 0) << "the dialog's own action plays no click";
    // No video can be played here, so the reward is called directly, as if one had been watched to
    // the end. It adds 50 coins to an empty balance, shows screen 7 and refreshes the top bar.
    menu->GiveReward();
    frames(1);
    EXPECT_EQ(screens->screenId, 7);
    EXPECT_EQ(Prefs::GetInt(keys::TotalCoins, 0), 50);
    EXPECT_EQ(eng::FindObjectOfType<TopBarUiController>()->coinsText->text, "50");
}

TEST_F(MenuScene, TheDialogOpenedManyTimesClosesWithOneClickAndItsPresetsOpenTheirPages) {
    open();
    MainMenuPopUp* pop = MainMenuPopUp::instance.get();
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->Dialog->activeSelf()) << "hidden until asked for";
    // Each call sets the dialog up anew. If listeners piled up, three calls would leave three of
    // them and a single tap would run the action three times, hence the count of 1 below.
    for (int i = 0; i < 3; ++i) pop->Rateus();
    EXPECT_EQ(pop->Dialog->name, "Rate Us");
    EXPECT_EQ(pop->instructionText->text, " Share your valuable feedback with us ?");
    EXPECT_EQ(pop->positiveButton->listenerCount(), 1u);
    clipsPlayed();
    ASSERT_TRUE(tap("NegativeButton"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(pop->Dialog->activeSelf());
    EXPECT_TRUE(eng::Address::recorded().empty());

    // Each preset must replace the positive action of the one before, even though the dialog was
    // never closed in between; a leftover action would put extra addresses into the record.
    pop->Rateus();
    ASSERT_TRUE(tap("PositiveButton"));
    pop->MoreGames();
    ASSERT_TRUE(tap("PositiveButton"));
    pop->PrivcyPolicy();
    ASSERT_TRUE(tap("PositiveButton"));
    const GameConfig& c = GameConfig::get();
    EXPECT_EQ(eng::Address::recorded(),
              (std::vector<std::string>{c.ownStorePage(), c.developerPage, c.privacyPolicy}));
    EXPECT_TRUE(pop->Dialog->activeSelf()) << "a given positive action leaves the dialog open";

    // A second dialog in the scene removes itself; the first stays the instance.
    eng::GameObject* other = eng::GameObject::Create("OtherPopUp");
    other->AddComponent<MainMenuPopUp>();
    // The extra component goes away during these frames, while the object that carried it stays
    // and can still be asked for it.
    frames(2);
    EXPECT_EQ(MainMenuPopUp::instance.get(), pop);
    EXPECT_EQ(other->GetComponent<MainMenuPopUp>(), nullptr);
}

TEST_F(MenuScene, SettingsSwitchesAreStoredAndTheMusicObeysAtOnce) {
    open();
    // The stored values run against intuition: 0 is on and 1 is off. Asking with -1 as the default
    // tells a value never stored from a stored 0.
    EXPECT_EQ(Prefs::GetInt(keys::music, -1), -1) << "untouched until the screen is shown";
    screens->setScreen(3);
    frames(2);
    auto* s = eng::FindObjectOfType<SettingsUIController>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Prefs::GetInt(keys::music, -1), 0) << "first launch stores both as on";
    EXPECT_EQ(Prefs::GetInt(keys::sound, -1), 0);
    // The stored value is also the index into onOffSprite, so sprite 0 is the on picture and
    // sprite 1 the off picture.
    EXPECT_EQ(s->Music->sprite, s->onOffSprite[0]);
    EXPECT_EQ(s->soundState->text, "ON");

    eng::AudioSource* music = GameController::Instance()->soundController->audio.get();
    // The music must be playing at first, or finding it stopped after the tap would prove nothing.
    ASSERT_TRUE(music && music->isPlaying());
    ASSERT_TRUE(tap("MusicButton"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Prefs::GetInt(keys::music, -1), 1);
    EXPECT_EQ(s->Music->sprite, s->onOffSprite[1]);
    EXPECT_EQ(s->musicState->text, "OFF");
    // Emptying the list here lets the next check show two things: the clip is started anew, and
    // the switch itself adds no click.
    clipsPlayed();
    ASSERT_TRUE(tap("MusicButton"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"menu_music"}) << "from its beginning";

    ASSERT_TRUE(tap("SoundButton"));
    EXPECT_EQ(Prefs::GetInt(keys::sound, -1), 1);
    ASSERT_TRUE(tap("SettingsBack"));
    EXPECT_EQ(screens->screenId, 0);
    // The list was last emptied when the music came back, so the count below covers the back
    // button on the settings screen as well as this key. Music has its own setting and plays on.
    back();
    EXPECT_EQ(clicks(), 0) << "with sound off no click is heard";
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(MenuScene, ExitScreenLinksAndTheHiddenButton) {
    open();
    ASSERT_NE(GameController::Instance()->storeManager.get(), nullptr);
    screens->setScreen(4);
    frames(1);
    auto* exit = eng::FindObjectOfType<ExitUIController>();
    ASSERT_NE(exit, nullptr);
    // Nineteen presses pay nothing and the twentieth pays 5000. The count then starts over, so
    // twenty more bring the total to 10000.
    for (int i = 0; i < 19; ++i) exit->CoderButtonPress();
    EXPECT_EQ(Prefs::GetInt(keys::TotalCoins, 0), 0);
    exit->CoderButtonPress();
    EXPECT_EQ(Prefs::GetInt(keys::TotalCoins, 0), 5000);
    EXPECT_EQ(eng::FindObjectOfType<TopBarUiController>()->coinsText->text, "5000");
    for (int i = 0; i < 20; ++i) exit->CoderButtonPress();
    EXPECT_EQ(Prefs::GetInt(keys::TotalCoins, 0), 10000);

    // The taps follow the same order as the expected record below, which ties each game link to
    // its own entry in featuredGames.
    for (const char* b : {"MoreGamesLink", "RateLink", "Game1Link", "Game2Link", "Game3Link"})
        ASSERT_TRUE(tap(b)) << b;
    const GameConfig& c = GameConfig::get();
    EXPECT_EQ(eng::Address::recorded(),
              (std::vector<std::string>{c.developerPage, c.ownStorePage(), c.featuredGames[0],
                                        c.featuredGames[1], c.featuredGames[2]}));
    clipsPlayed();
    exit->ExitClicked("Nothing");
    EXPECT_EQ(clicks(), 1) << "an unknown text only clicks";
    ASSERT_TRUE(tap("NoButton"));
    EXPECT_EQ(screens->screenId, 0);
    EXPECT_FALSE(eng::Application::isQuitting());
    // The No button led back to the main menu, so the exit screen has to be shown again before Yes
    // can be tapped.
    screens->setScreen(4);
    frames(1);
    ASSERT_TRUE(tap("YesButton"));
    EXPECT_TRUE(eng::Application::isQuitting());
    // The quit request belongs to the whole process and would otherwise still stand in the tests
    // that follow.
    eng::Application::resetQuit();
}

TEST_F(MenuScene, RatingPanelIsNotOfferedAgainAndShareCopiesTheStorePage) {
    open();
    // The argument makes the search include inactive objects; the panel is not showing yet and is
    // switched on by hand.
    auto* rate = eng::FindObjectOfType<RateUsUiController>(true);
    ASSERT_NE(rate, nullptr);
    rate->gameObject()->SetActive(true);
    // What matters is whether the key exists, not what value it holds.
    EXPECT_FALSE(Prefs::HasKey(keys::HasRate));
    rate->RatePress();
    EXPECT_TRUE(Prefs::HasKey(keys::HasRate));
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_EQ(eng::Address::recorded(), std::vector<std::string>{GameConfig::get().ownStorePage()});

    screens->setScreen(10);
    frames(2);
    // The last shared text outlives a test, so it is cleared to be sure that the tap wrote it.
    eng::ShareService::clear();
    ASSERT_TRUE(tap("ShareButton"));
    EXPECT_EQ(eng::ShareService::lastShared(),
              eng::Application::productName() + "\nAmazing\n" + GameConfig::get().ownStorePage());
    EXPECT_TRUE(shown("ShareNotice"));
    frames(200);
    EXPECT_FALSE(shown("ShareNotice")) << "the notice goes after a few seconds";
}

// The outpost behind the menu is the battle's: its bunker and radar post wear the field's own
// detail meshes (crenellations, loopholes, antenna; railing, mast and dish), its firing tower
// the sandbagged deck, and the tank by the road the battle's hull.
TEST_F(MenuScene, TheBackdropsOutpostIsBuiltFromTheBattlesModels) {
    open();
    // Mesh addresses are grouped by object name. Comparing addresses rather than shapes means that
    // a match proves the menu and the battle use the very same mesh.
    std::map<std::string, std::set<const eng::Mesh*>> meshes;
    for (eng::MeshRenderer* r : world->findObjectsOfType<eng::MeshRenderer>())
        meshes[r->gameObject()->name].insert(r->mesh.get());
    // The reference models are built only after the scene's meshes were gathered. Built earlier,
    // their own Detail objects would land in the map and match themselves.
    eng::GameObject* probe = eng::GameObject::Create("probe");
    for (const char* kind : {"bunker", "tower"}) {
        eng::GameObject* site = Battlefield::siteModel(probe, kind, glm::vec3(0.f), 0.f);
        const eng::Mesh* detail = site->transform()
                                      ->Find("Detail")
                                      ->gameObject()
                                      ->GetComponent<eng::MeshRenderer>()
                                      ->mesh.get();
        EXPECT_TRUE(meshes["Detail"].count(detail)) << kind;
    }
    EXPECT_TRUE(meshes["Tank"].count(models::tankHull().get()));
    // Looking up a name that is not in the map yields an empty set, so a missing object fails
    // here, and for BunkerRoof below it is the wanted result.
    EXPECT_FALSE(meshes["DeckBag"].empty()) << "the tower's sandbagged deck";
    EXPECT_FALSE(meshes["Sandbag"].empty());
    EXPECT_TRUE(meshes["BunkerRoof"].empty()) << "no plain boxes";
}
