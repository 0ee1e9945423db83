#include "hud/LevelFailedUI.h"

#include <algorithm>

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "battle/LevelOrganiser.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "frontend/UIScreensHandler.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"

namespace dm {

namespace {

// A failed-screen hint of the level the player just lost. While the battle is still there its
// level answers; in the menu the level is read back from the level file.
std::string tauntOfSelectedLevel() {
    GameController* gc = GameController::Instance();
    if (GameSceneController* gsc = gc->gameSceneController.get())
        if (LevelOrganiser* level = gsc->currentLevelMeta.get())
            return level->getRandomfailedString();
    std::vector<std::string> faults;
    LevelFile file = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    int m = gc->SelectedMission - 1, l = std::min(gc->SelectedLevel, 15) - 1;
    if (m < 0 || m >= int(file.missions.size()) || l < 0 ||
        l >= int(file.missions[size_t(m)].levels.size())) {
        eng::Log::warn("level failed: no level " + std::to_string(m + 1) + "_" +
                       std::to_string(l + 1) + " in the level file");
        return "Value Is Null";
    }
    const LevelDef& def = file.missions[size_t(m)].levels[size_t(l)];
    // A level without its own list keeps the hints every level starts with.
    const std::vector<std::string> hints =
        def.levelFailedStrings ? *def.levelFailedStrings : defaultFailedStrings();
    if (hints.empty()) return "Value Is Null";
    return hints[size_t(eng::Random::Range(0, int(hints.size())))];
}

}  // namespace

void LevelFailedUI::OnEnable() {
    const std::string key = keys::failedGiftCount(GameController::Instance()->SelectedLevel);
    int count = eng::Prefs::GetInt(key, 0) + 1;
    eng::Prefs::SetInt(key, count >= 3 ? 0 : count);
    eng::Time::setTimeScale(0.f);
}

void LevelFailedUI::Start() {
    refUiScreenHandler = eng::FindObjectOfType<UIScreensHandler>(true);
    if (failedString) failedString->text = tauntOfSelectedLevel();
    usage::gameEvent(EventName::OnGameFail);
    if (IntegrationManager* ads = IntegrationManager::Instance())
        ads->GameEvent(EventName::OnGameFail);
}

void LevelFailedUI::ReplayPress() {
    UIClicks("NewReplay");
    gameObject()->SetActive(false);
}

void LevelFailedUI::MainMenuPress() {
    gameObject()->SetActive(false);
    usage::gameEvent(EventName::OnHomeButton);
    if (IntegrationManager* ads = IntegrationManager::Instance())
        ads->GameEvent(EventName::OnHomeButton);
    // The menu runs on the clock the panel stopped.
    eng::Time::setTimeScale(1.f);
    if (!refUiScreenHandler) refUiScreenHandler = eng::FindObjectOfType<UIScreensHandler>(true);
    if (refUiScreenHandler) refUiScreenHandler->setScreen(screen::MainMenu);
}

void LevelFailedUI::CongratsOkBtn() {
    if (congratsWindow) congratsWindow->SetActive(false);
}

}  // namespace dm
