// Messages, the gift window, the pause panel's buttons and the tutorial steps.
#include <memory>

#include "core/Constants.h"
#include "core/GameController.h"
#include "hud/BaseUI.h"
#include "hud/GiftUIController.h"
#include "hud/RunTimePopHandler.h"
#include "hud/TutorialUIController.h"
#include "hud/UIController.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIText.h"
#include "scenes/BattleHud.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

using eng::GameObject;
using eng::Time;

namespace {

// Builds the battle HUD in a new world for each test, drives it through its controller, then reads
// back which panels are active, their texts and the global time scale. Game time stands still
// between calls, so timed closings are reached by running frames. Waiting messages, gifts, the
// pause panel and tutorial steps all act on the same time scale, so the tests check that closing
// one sets it back to 1.
struct PopUpTest : GameFixture {
    dm::UIController* hud = nullptr;
    dm::StoreManager* inv = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        // The store is made before the HUD, and the frame that follows lets both do their
        // first-frame work before a test body begins.
        inv = GameObject::Create("StoreManager")->AddComponent<dm::StoreManager>();
        hud = dm::buildBattleHud()->GetComponent<dm::UIController>();
        frames(1);
    }
    dm::RunTimePopHandler& pop() { return *hud->runtimePopUp.get(); }
    // Runs frames of 0.1 s of game time.
    void seconds(float s) { frames(int(s * 10.f + 0.5f), 0.1f); }
};

}  // namespace

TEST_F(PopUpTest, MessagesByIdShowTheirTextAndOnlyThePraiseClosesItself) {
    const std::pair<int, const char*> ids[] = {
        {1, "Great Work, You Won!!!"},
        {2, "Game Over!!! \n Enemies have destroyed your base....."},
        {4, "Time is over!!!"},
        {3, "weldone boy!!!"}};
    pop().winStrings.clear();  // the fallback of a HUD without win announcements
    // Id 3 comes last in the table because its text is the one that the unknown id below must
    // leave in place.
    for (auto [id, text] : ids) {
        hud->ShowRunTimePopup(id);
        EXPECT_EQ(pop().text->text, text) << id;
        EXPECT_TRUE(pop().gameObject()->activeSelf()) << id;
        EXPECT_EQ(pop().IsInvoking("disablePopup"), id == 3) << id;
    }
    hud->ShowRunTimePopup(9);  // unknown: the text stays
    EXPECT_EQ(pop().text->text, "weldone boy!!!");
    hud->ShowRunTimePopup(3);
    seconds(1.1f);
    EXPECT_TRUE(pop().gameObject()->activeSelf());
    seconds(1.2f);  // closed at 1.2 s, hidden after the 1 s slide out
    EXPECT_FALSE(pop().gameObject()->activeSelf());
}

TEST_F(PopUpTest, ANewMessageCancelsTheCloseOfTheLastOne) {
    hud->ShowRunTimePopup(3);
    seconds(1.f);
    // The praise alone would close at 1.2 s and be hidden at 2.2 s. This text arrives at 1 s and
    // is still up at 3 s, so the earlier close cannot have run.
    hud->ShowRunTimePopup(std::string("Tanks on the left road"));
    seconds(2.f);
    EXPECT_TRUE(pop().gameObject()->activeSelf()) << "2.2 s from its own arrival";
    EXPECT_EQ(pop().text->text, "Tanks on the left road");
    seconds(1.5f);
    EXPECT_FALSE(pop().gameObject()->activeSelf());
}

TEST_F(PopUpTest, AWaitingMessageStopsTimeUntilOK) {
    GameObject* zone = GameObject::Create("Zone");
    hud->ShowRunTimePopup(std::string("Take the turret"), zone);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(pop().btn->activeSelf());
    EXPECT_EQ(pop().sendingObj.get(), zone);
    pop().sendingObj.reset();  // a zone without the receiver would be a scene error
    pop().OnClick();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PopUpTest, GiftsGrantWhatTheirIdSays) {
    hud->GiveGift(3);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(inv->GetTotalCoinsCount(), 300);
    EXPECT_TRUE(hud->GiftUI->gameObject()->activeSelf());
    EXPECT_EQ(hud->GiftUI->text->text, "Congratulation, you have been awarded with 300 Coins");
    hud->GiftUI->OkPressed();
    EXPECT_FALSE(hud->GiftUI->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    hud->GiveGift(1);
    // The store is read before OK and the HUD label after it: the grant comes with the gift
    // itself, not with the button.
    EXPECT_EQ(inv->GetMediPackCount(), 1);
    hud->GiftUI->OkPressed();
    EXPECT_EQ(hud->mediPackCount->text, "1") << "the HUD refreshes after a gift";
    hud->GiveGift(6);
    EXPECT_EQ(hud->GiftUI->text->text, "Congratulation, Sniper Unlocked!!");
    // An id without a gift leaves the text of gift 6 standing and changes neither coins nor packs.
    hud->GiveGift(7);
    EXPECT_EQ(hud->GiftUI->text->text, "Congratulation, Sniper Unlocked!!");
    EXPECT_EQ(inv->GetTotalCoinsCount(), 300);
    EXPECT_EQ(inv->GetMediPackCount(), 1);
}

TEST_F(PopUpTest, PauseButtonsResumeAndLeave) {
    auto* base = hud->pauseUI->GetComponent<dm::BaseUI>();
    ASSERT_NE(base, nullptr);
    hud->ShowPauseUI();
    // Set by hand, so the check after Resume shows that the button clears the flag.
    hud->IsPause = true;
    base->UIClicks("Resume");
    EXPECT_FALSE(hud->pauseUI->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(hud->IsPause);

    hud->ShowPauseUI();
    base->UIClicks("Menu");
    EXPECT_EQ(Time::timeScale(), 1.f);
    frames(1);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(PopUpTest, TutorialStepsStopTimeAndTheFifthCompletesIt) {
    auto* tut = eng::FindObjectOfType<dm::TutorialUIController>();
    ASSERT_NE(tut, nullptr);
    tut->ShowTutorial();
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(tut->steps[0]->activeSelf());
    // Click names count from 1 and the array from 0, so "Step1" closes steps[0]. The next step
    // then opens by itself within 1.1 s and stops time again.
    tut->ClickAt("Step1");
    EXPECT_FALSE(tut->steps[0]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    seconds(1.1f);
    EXPECT_TRUE(tut->steps[1]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Steps 3 and 4 are skipped: completion hangs on the name clicked, not on having gone through
    // the earlier steps.
    tut->ClickAt("Step5");
    EXPECT_TRUE(dm::Constants::isTutorialCompleted());
}
