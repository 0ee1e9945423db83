/*
 * Switches the menu's screens by number and works out where the back key leads. Escape runs from
 * Update through BackOfScreen, which asks backRoute for a step and passes its target to setScreen.
 * That method alone changes screenId and adds to the log of shown screens. OnEnable uses the same
 * path after a battle, driven by flags it reads from GameController.
 */
#include "frontend/UIScreensHandler.h"

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "core/GameController.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "store/StoreWeaponUiController.h"

namespace dm {
using namespace eng;

// A pure lookup that changes no state; the caller applies the step. With the flag set, Records and
// WeaponUpgrade return to Levels (2) and ask for the flag to be cleared, so the next back from
// there leads to MainMenu (0).
UIScreensHandler::BackStep UIScreensHandler::backRoute(int s, bool backFromLevelScreen) {
    switch (s) {
        case screen::MainMenu:
            return {screen::Exit, false, true};
        case screen::Levels:
            return {screen::Missions, false, false};
        case screen::WeaponUpgrade:
        case screen::Records:
            if (backFromLevelScreen) return {screen::Levels, true, false};
            return {screen::MainMenu, false, false};
        case screen::Missions:
        case screen::Settings:
        case screen::Exit:
        case screen::Store:
        case screen::VideoThanks:
        case screen::About:
            return {screen::MainMenu, false, false};
        default:
            return {};  // loading, credits, help and anything past the last screen
    }
}

void UIScreensHandler::OnEnable() {
    GameController* gc = GameController::Instance();
    if (gc->IsLevelSelection) {
        // Back from a battle: level selection with the panel of how it ended, once.
        bool won = gc->IsLevelUp && !gc->IsLevelFail, lost = gc->IsLevelFail && !gc->IsLevelUp;
        // The outcome was copied into won and lost above, because IsLevelUp is cleared here. If
        // both result flags were set, neither panel opens.
        gc->IsLevelSelection = false;
        gc->IsLevelUp = false;
        setScreen(screen::Levels);
        if (won && LevelUp) LevelUp->SetActive(true);
        if (lost && LevelFail) LevelFail->SetActive(true);
    }
    topBarUiController = FindObjectOfType<TopBarUiController>(true);
}

void UIScreensHandler::Start() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayMainMenuMusic();
}

void UIScreensHandler::Update() {
    if (!Input::GetKeyDown("Escape")) return;
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
    BackOfScreen();
}

namespace {
std::vector<int>& shownLog() {
    static std::vector<int> log;
    return log;
}
}  // namespace

const std::vector<int>& UIScreensHandler::shownScreens() {
    return shownLog();
}

void UIScreensHandler::setScreen(int id) {
    // An id outside the list leaves the current screen active and the log untouched.
    if (id < 0 || id >= int(allScreens.size())) return;
    // The old screen is hidden before the new one is shown, so asking for the screen already
    // active still ends with it visible.
    if (screenId >= 0 && screenId < int(allScreens.size()))
        if (GameObject* old = allScreens[size_t(screenId)].get()) old->SetActive(false);
    screenId = id;
    if (GameObject* now = allScreens[size_t(id)].get()) now->SetActive(true);
    shownLog().push_back(id);
}

void UIScreensHandler::BackOfScreen() {
    BackStep step = backRoute(screenId, isBackFromLevelScreen);
    // The default step has next at -1, so Escape on the loading screen clicks but goes nowhere.
    if (step.next < 0) return;
    if (step.clearFlag) isBackFromLevelScreen = false;
    setScreen(step.next);
    if (step.exitEvent) {
        usage::gameEvent(EventName::OnExitScreen);
        if (IntegrationManager* ads = IntegrationManager::Instance())
            ads->GameEvent(EventName::OnExitScreen);
    }
}

void UIScreensHandler::EnablePlayButton() {
    // WeaponUpgrade is index 11, so the list needs at least 12 entries before it may be indexed.
    if (int(allScreens.size()) <= screen::WeaponUpgrade) return;
    if (GameObject* weapons = allScreens[screen::WeaponUpgrade].get())
        if (auto* c = weapons->GetComponentInChildren<StoreWeaponUiController>(true))
            c->OnPlayButton();
}

}  // namespace dm
