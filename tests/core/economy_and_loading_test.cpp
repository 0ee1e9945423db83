// The per-level economy table with its replay rule, and the loading screen's progress text,
// ad event and activation.
#include <gtest/gtest.h>

#include "core/EconomyManager.h"
#include "core/Loading.h"
#include "core/PrefKeys.h"
#include "support/GameFixture.h"

using namespace dm;

using EconomyTest = GameFixture;

TEST_F(EconomyTest, TableValuesAndReplayCash) {
    auto* em = eng::GameObject::Create("econ")->AddComponent<EconomyManager>();
    // Six default entries, of which only index 3 is filled; it carries Level 4, so index and level
    // number differ by one.
    em->economymanager.resize(6);
    auto& l4 = em->economymanager[3];
    l4.Level = 4;
    l4.Leveldesign.Cash = 1000;
    l4.Leveldesign.Gold = 70;
    l4.Leveldesign.LevelXP = 30;
    l4.Leveldesign.KillXP = 12;
    l4.enemy = {{"soldier", 0, 5, 10, 2}, {"tank", 1, 20, 3, 5}};
    // The first request pays the full amount and marks the level as replayed. Later requests pay a
    // quarter of the table value, 1000 / 4 = 250; the third call shows that the cut does not
    // compound.
    EXPECT_EQ(em->CashforThisLevel(4), 1000);
    EXPECT_EQ(eng::Prefs::GetString(keys::replay(4)), "true");
    EXPECT_EQ(em->CashforThisLevel(4), 250);
    EXPECT_EQ(em->CashforThisLevel(4), 250);
    EXPECT_EQ(em->GetCurrentXPLevel(6), 12);
    // The level's own XP plus its kill XP: 30 + 12.
    EXPECT_EQ(em->TotalXpforLevel(4), 42);
    // Each enemy row adds the product of its last two numbers, giving 20 + 15 = 35.
    EXPECT_EQ(em->KillXP(4), 10 * 2 + 3 * 5);
    EXPECT_EQ(em->GoldforThisLevel(99), 0) << "a level outside the table reads as zero";

    // The pop-up shows the rewards; every showing adds one more hide action to its buttons.
    auto* pop = eng::GameObject::Create("pop");
    // Hidden beforehand, so that finding it active later proves OnGameOver opened it.
    pop->SetActive(false);
    auto mk = [](const char* n) { return eng::GameObject::Create(n)->AddComponent<eng::UIText>(); };
    em->popup.PopUpObject = pop;
    em->popup.Coin = mk("coin");
    em->popup.Cash = mk("cash");
    em->popup.XP = mk("xp");
    em->popup.Level = mk("level");
    auto* home = eng::GameObject::Create("home")->AddComponent<eng::UIButton>();
    em->popup.Home = home;
    // Level 4 has already been requested above, so the pop-up shows the replay cash of 250 and not
    // 1000.
    em->OnGameOver(4);
    EXPECT_TRUE(pop->activeSelf());
    EXPECT_EQ(em->popup.Coin->text, "70");
    EXPECT_EQ(em->popup.Cash->text, "250");
    EXPECT_EQ(em->popup.XP->text, "42");
    EXPECT_EQ(em->popup.Level->text, "8");
    home->invokeClick();
    EXPECT_FALSE(pop->activeSelf());
}

using LoadingTest = GameFixture;

TEST_F(LoadingTest, ProgressTextAdEventAndActivation) {
    struct Case {
        float p;
        const char* text;
    };
    // The fraction is shown as a percentage with at most two decimals and no trailing zeros:
    // 0.12345 becomes 12.35, while 0.3 is plain 30.
    for (Case c : {Case{0.3f, "30 %"}, Case{0.6f, "60 %"}, Case{0.9f, "90 %"}, Case{0.f, "0 %"},
                   Case{0.12345f, "12.35 %"}, Case{0.5f, "50 %"}, Case{1.f, "100 %"}})
        EXPECT_EQ(Loading::percentText(c.p), c.text) << c.p;

    for (const char* name : {"Gameplay", "LoadTarget"}) {
        SCOPED_TRACE(name);
        // The name's length keeps the scene numbers apart: Gameplay gets 88 and LoadTarget 90,
        // clear of the 83 used for LoadFrom.
        eng::World::current().registerScene(name, 80 + int(std::string(name).size()),
                                            [] { eng::GameObject::Create("arrived"); });
        eng::World::current().registerScene("LoadFrom", 83, [] {});
        world->loadSceneNow("LoadFrom");
        auto* screen = eng::GameObject::Create("loading");
        eng::DontDestroyOnLoad(screen);  // kept so its last text can be read after the switch
        auto* l = screen->AddComponent<Loading>();
        l->LoadingFiller = screen->AddComponent<eng::UIImage>();
        l->LoadingPercentage = screen->AddComponent<eng::UIText>();
        l->LoadScene(std::string(name));
        std::vector<std::string> shown;
        // Stops as soon as the target scene is active, with eight frames as the limit. The text is
        // stored after each frame, so four entries mean the switch came during the fourth frame,
        // with 90 % still showing.
        for (int i = 0; i < 8 && world->activeSceneName() != name; ++i) {
            frames(1);
            shown.push_back(l->LoadingPercentage->text);
        }
        EXPECT_EQ(world->activeSceneName(), name);
        // The first frame sees the load before it has started; then 30, 60, 90 and the switch.
        EXPECT_EQ(shown, (std::vector<std::string>{"0 %", "30 %", "60 %", "90 %"}));
    }
}

TEST_F(LoadingTest, TheAdEventFiresOnceAndOnlyForGameplay) {
    eng::World::current().registerScene("Gameplay", 84, [] {});
    eng::World::current().registerScene("Elsewhere", 85, [] {});
    for (const char* name : {"Gameplay", "Elsewhere"}) {
        auto* l = eng::GameObject::Create("loading")->AddComponent<Loading>();
        l->LoadScene(std::string(name));
        // The object has to outlive the scene switch, because its counter is read afterwards.
        eng::DontDestroyOnLoad(l->gameObject());
        // Two frames more than the four a load takes in the test above, so a repeated event would
        // be counted too.
        frames(6);
        EXPECT_EQ(l->adEventsRaised, std::string(name) == "Gameplay" ? 1 : 0) << name;
    }
}
