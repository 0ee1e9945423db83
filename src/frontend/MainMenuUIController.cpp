/*
 * Turns menu presses into screen changes, scene loads, sounds and usage events, and runs the
 * rewarded-video offer. ButtonClick maps an action text to its effect, reaching the screens
 * through handler(). The video path goes from ButtonClick to the shared dialog, from its "Yes" to
 * WatchVideo, and from the ad's callback to GiveReward, which adds the coins and refreshes the top
 * bar. GameController's instance has to exist before any click sounds, as it is used without a
 * test.
 */
#include "frontend/MainMenuUIController.h"

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/os/Address.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "store/StoreManager.h"

namespace dm {
using namespace eng;

namespace {

// Usage tracking gets the event in any case; the ad manager gets it only when there is one.
void adEvent(EventName e) {
    usage::gameEvent(e);
    if (IntegrationManager* ads = IntegrationManager::Instance()) ads->GameEvent(e);
}

}  // namespace

UIScreensHandler* MainMenuUIController::handler() {
    // The search runs only while the reference is empty, and may find nothing, so callers test the
    // result.
    if (!screens) screens = FindObjectOfType<UIScreensHandler>(true);
    return screens.get();
}

void MainMenuUIController::click() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

void MainMenuUIController::playOwnClick() {
    // Unlike click(), this plays through the audio source on the menu's own object, so it checks
    // the sound setting itself.
    if (!Constants::isSoundOn() || !clickClip) return;
    if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(clickClip, 1.f);
}

void MainMenuUIController::OnEnable() {
    // This runs each time the menu is enabled, so the bar picks up coins changed while another
    // screen was open.
    if (!topBarUiController) topBarUiController = FindObjectOfType<TopBarUiController>(true);
    if (TopBarUiController* bar = topBarUiController.get()) {
        bar->UpdateTopBarUi();
        bar->ScreenName("Main Menu");
    }
}

void MainMenuUIController::Start() {
    // A time scale left at 0 by a paused scene would otherwise carry over into the menu.
    Time::setTimeScale(1.f);
    currentCoins = Prefs::GetInt(keys::TotalCoins, 0);
    if (coinsText) coinsText->text = std::to_string(currentCoins);
}

void MainMenuUIController::ButtonClick(const std::string& act) {
    UIScreensHandler* h = handler();
    // Without a screen handler the switch is skipped, but the click and the event after it still
    // happen.
    auto go = [h](int id) {
        if (h) h->setScreen(id);
    };
    if (act == "Play") {
        Play();
    } else if (act == "Exit") {
        ExitPressed();
    } else if (act == "Settings") {
        go(screen::Settings);
        click();
        adEvent(EventName::OnSettingsScreen);
    } else if (act == "StoreInApp" || act == "newWeaponStore") {
        // Two different screens share this branch because both carry the title "Store" in the top
        // bar.
        go(act == "StoreInApp" ? screen::Store : screen::WeaponUpgrade);
        if (topBarUiController) topBarUiController->ScreenName("Store");
        click();
    } else if (act == "weaponStore" || act == "Store") {
        // These two actions load a whole scene, where the branch above only switches a screen
        // inside the menu.
        World::current().loadScene(act == "Store" ? scenes::Store : scenes::WeaponsUpgrade);
        click();
    } else if (act == "WatchVideoOk") {
        go(screen::MainMenu);
        click();
    } else if (act == "WatchVideo") {
        if (MainMenuPopUp* pop = MainMenuPopUp::instance.get()) {
            Ref<MainMenuUIController> self(this);
            // The dialog keeps this action after the call returns, so it holds a Ref rather than a
            // bare pointer to the menu.
            pop->WatchVideo([self] {
                if (self) self->WatchVideo();
            });
        }
    }
}

void MainMenuUIController::Play() {
    if (UIScreensHandler* h = handler()) h->setScreen(screen::Missions);
    click();
}

void MainMenuUIController::ExitPressed() {
    click();
    if (UIScreensHandler* h = handler()) h->setScreen(screen::Exit);
    adEvent(EventName::OnExitScreen);
}

void MainMenuUIController::ratePressed() {
    if (MainMenuPopUp* pop = MainMenuPopUp::instance.get()) pop->Rateus();
    click();
}

void MainMenuUIController::moreGamesPressed() {
    click();
    if (MainMenuPopUp* pop = MainMenuPopUp::instance.get()) {
        Ref<MainMenuUIController> self(this);
        // Only the click depends on the menu still existing; the page opens either way. The dialog
        // plays no click of its own when it is given an action.
        pop->MoreGames([self] {
            if (self) self->click();
            Address::open(GameConfig::get().developerPage);
        });
    }
}

void MainMenuUIController::settingPressed() {
    playOwnClick();
}

void MainMenuUIController::InfosPressed() {
    playOwnClick();
}

void MainMenuUIController::WatchVideo() {
    IntegrationManager* ads = IntegrationManager::Instance();
    // No manager, or none of its networks has a video ready: the player is told so rather
    // than left with a button that does nothing.
    if (!ads || !ads->HasRewardedVideo()) {
        if (VideoUnAvailable) VideoUnAvailable->SetActive(true);
        return;
    }
    Ref<MainMenuUIController> self(this);
    // Coins are granted from this callback alone, so starting a video earns nothing by itself.
    ads->ShowRewardedVideo([self] {
        if (self) self->GiveReward();
    });
}

void MainMenuUIController::GiveReward() {
    if (UIScreensHandler* h = handler()) h->setScreen(screen::VideoThanks);
    if (StoreManager* store = GameController::Instance()->storeManager.get()) store->addCoins(50);
    // The refresh follows addCoins; the other way round the bar would be drawn from the old
    // balance.
    if (topBarUiController) topBarUiController->UpdateTopBarUi();
}

void MainMenuUIController::DailyBonusPress() {
    if (refDailySpin) refDailySpin->SetActive(true);
    click();
}

void MainMenuUIController::MoreGamesXml() {
    if (MoreGames) MoreGames->SetActive(true);
    click();
}

void MainMenuUIController::CloseOfXmlMoreGames() {
    // The event is sent when the panel closes; opening it sends none.
    adEvent(EventName::OnMoreGames);
    if (MoreGames) MoreGames->SetActive(false);
    click();
}

void MainMenuUIController::OpenFreeCashPanel() {
    World& w = World::current();
    // An empty or unknown template name leaves just the click. The panel becomes a sibling of the
    // menu, unrotated, since glm::quat takes w first.
    if (!freeCashPanel.empty() && w.hasTemplate(freeCashPanel))
        Instantiate(freeCashPanel, glm::vec3(0.f), glm::quat(1, 0, 0, 0), transform()->parent());
    click();
}

}  // namespace dm
