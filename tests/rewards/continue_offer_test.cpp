// The continue offer after a lost battle: the countdown ring, the refusal without an ad
// manager, and the time-out that gives the level up through the battle controller.
#include <memory>

#include "ads/IntegrationManager.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "rewards/ShowWatchVideo.h"
#include "support/GameFixture.h"

using eng::GameObject;

namespace {

// Plays the continue offer against a real battle controller, with bare objects standing in for the
// panel's widgets. Activating the panel starts the countdown, and each frame takes 1/200 off the
// ring. AddPress shows an answer and holds the ring; ClosePress lets it run on, while TapPress
// closes the offer. If the ring runs out, the loss travels through the battle controller into the
// GameController's flags, and the menu loads.
struct ContinueOfferTest : GameFixture {
    dm::ShowWatchVideo* offer = nullptr;
    dm::GameSceneController* battle = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        // The battle controller sits on an inactive object: only its end of the offer runs.
        GameObject* g = GameObject::Create("GameSceneController");
        g->SetActive(false);
        battle = g->AddComponent<dm::GameSceneController>();
        // This is the only link the fixture makes between the offer and the battle controller, so
        // it has to be in place before a countdown can run out.
        dm::GameController::Instance()->gameSceneController = battle;

        GameObject* panel = GameObject::Create("ContinuePanel");
        // The panel stays inactive while its references are filled in, so that opening it in a
        // test finds them all set.
        panel->SetActive(false);
        offer = panel->AddComponent<dm::ShowWatchVideo>();
        offer->ImageFiller = GameObject::Create("Ring")->AddComponent<eng::UIImage>();
        offer->Title = GameObject::Create("Title")->AddComponent<eng::UIText>();
        offer->Label = GameObject::Create("Label")->AddComponent<eng::UIText>();
        offer->CongratsPanel = GameObject::Create("Result");
        offer->CloseButton = GameObject::Create("Close");
        offer->TapButton = GameObject::Create("Tap");
        offer->CongratsPanel->SetActive(false);
        // Any value below 1 would do: it lets the first test see that opening refills the ring.
        offer->ImageFiller->setFillAmount(0.3f);
    }
};

}  // namespace

TEST_F(ContinueOfferTest, OpeningRefillsTheRingWhichEmptiesIn200Frames) {
    offer->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(offer->ImageFiller->fillAmount(), 1.f);
    frames(100);
    EXPECT_NEAR(offer->ImageFiller->fillAmount(), 0.5f, 1e-4f);
    // After 199 of 200 steps about 0.005 is left, so the level must not be lost yet.
    frames(99);
    EXPECT_GT(offer->ImageFiller->fillAmount(), 0.f);
    EXPECT_FALSE(dm::GameController::Instance()->IsLevelFail);
}

TEST_F(ContinueOfferTest, TheTimeOutEndsTheBattleAsLost) {
    offer->gameObject()->SetActive(true);
    // Stops one frame short of the end, to pin the time-out to frame 200 and not earlier.
    frames(199);
    EXPECT_NE(world->activeSceneName(), "MainMenu");
    frames(1);  // the ring is empty: the battle controller gives the level up
    frames(1);  // the menu loads at the end of a frame
    dm::GameController* gc = dm::GameController::Instance();
    EXPECT_FALSE(gc->IsLevelSelection) << "the menu opened level selection with it";
    EXPECT_TRUE(gc->IsLevelFail);
    EXPECT_FALSE(gc->IsLevelUp);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST_F(ContinueOfferTest, WithoutAnAdManagerTheVideoIsRefusedAndTheCountdownGoesOn) {
    // The refusal depends on there being no manager at all; one without a video leads to "Success"
    // instead, as the next test shows.
    ASSERT_EQ(dm::IntegrationManager::Instance(), nullptr);
    offer->gameObject()->SetActive(true);
    offer->AddPress();
    EXPECT_TRUE(offer->CongratsPanel->activeSelf());
    EXPECT_EQ(offer->Title->text, "Sorry");
    EXPECT_EQ(offer->Label->text, "Video is not available.");
    EXPECT_TRUE(offer->CloseButton->activeSelf());
    EXPECT_FALSE(offer->TapButton->activeSelf());
    // The held value is compared with itself, so the test does not depend on how full the ring was
    // when the button was pressed.
    const float before = offer->ImageFiller->fillAmount();
    frames(10);
    EXPECT_FLOAT_EQ(offer->ImageFiller->fillAmount(), before) << "held while the answer shows";
    offer->ClosePress();
    EXPECT_FALSE(offer->CongratsPanel->activeSelf());
    frames(10);
    // Ten frames at 1/200 each take 0.05, counted from the held value: the pause neither costs
    // time nor refills the ring.
    EXPECT_NEAR(offer->ImageFiller->fillAmount(), before - 0.05f, 1e-4f);
}

TEST_F(ContinueOfferTest, AManagerWithoutAVideoLetsThePlayerGoOn) {
    GameObject* ads = GameObject::Create("IntegrationManager");
    ads->AddComponent<dm::IntegrationManager>();
    ASSERT_NE(dm::IntegrationManager::Instance(), nullptr);
    EXPECT_FALSE(dm::IntegrationManager::Instance()->HasRewardedVideo());
    offer->gameObject()->SetActive(true);
    offer->AddPress();
    EXPECT_EQ(offer->Title->text, "Success");
    EXPECT_EQ(offer->Label->text, "Your game will now continue.");
    EXPECT_FALSE(offer->CloseButton->activeSelf());
    EXPECT_TRUE(offer->TapButton->activeSelf());
    offer->TapPress();
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_FALSE(offer->CongratsPanel->activeSelf());
    // Removed at once, so that no manager instance is left for a test that expects none.
    world->destroyImmediate(ads);
}
