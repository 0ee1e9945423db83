/*
 * Shows the levels of the selected mission and writes the player's choice to GameController.
 * prepare works out the locks and panel lines from the level file and then selects the furthest
 * level through LevelClicked, or leaves that to Update while an end-of-battle panel is up.
 * preparedFor_ remembers which mission this data belongs to, so OnEnable can tell when it has to
 * be worked out again. LevelClicked reads the lists that prepare filled, so prepare has to come
 * first.
 */
#include "frontend/LevelSelectionUI.h"

#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace dm {
using namespace eng;

namespace {

// Points a kill pays by level band; the last band's levels pay like the one before it.
struct Points {
    int soldier, tank, heli;
};
// The figures repeat those in ScoreManager::SetScoresAccordingToLevel. Change both together, or
// the reward shown will differ from the points a battle books.
Points pointsFor(int level) {
    if (level <= 5) return {20, 30, 35};
    if (level <= 9) return {30, 40, 45};
    return {30, 50, 55};
}

int countOf(const std::optional<VehicleDef>& v) {
    return v ? v->enemiesCount : 0;
}

// The selection highlight of a level: child 0 of the button that holds its lock cover.
GameObject* highlightOf(GameObject* cover) {
    if (!cover) return nullptr;
    Transform* button = cover->transform()->parent();
    if (!button || button->childCount() == 0) return nullptr;
    return button->GetChild(0)->gameObject();
}

}  // namespace

std::vector<LevelPanelFacts> levelPanelFacts(const LevelFile& file, int mission) {
    std::vector<LevelPanelFacts> out;
    // Missions count from 1 and the vector from 0, so the number is checked before 1 is
    // subtracted.
    if (mission < 1 || mission > int(file.missions.size())) return out;
    const auto& levels = file.missions[size_t(mission - 1)].levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelDef& l = levels[i];
        LevelPanelFacts f;
        f.humvees = countOf(l.HumveeParams);
        f.helicopters = countOf(l.HeliParams);
        int tanks = countOf(l.tankParams);
        // totalEnemies includes the vehicles: 12 with 2 tanks, 1 helicopter and 1 humvee leaves 8
        // soldiers. The lower bound of 0 covers a file that lists more vehicles than enemies.
        f.soldiers = std::max(0, l.totalEnemies - tanks - f.helicopters - f.humvees);
        Points p = pointsFor(int(i) + 1);
        // Humvees add nothing to the reward. On level 3, 8 soldiers, 2 tanks and 1 helicopter give
        // 160 + 60 + 35 = 255.
        f.reward = f.soldiers * p.soldier + tanks * p.tank + f.helicopters * p.heli;
        out.push_back(f);
    }
    return out;
}

void LevelSelectionUI::prepare() {
    GameController* gc = GameController::Instance();
    const int mission = gc->SelectedMission;
    preparedFor_ = mission;
    // A finished mission has every level open.
    unlockedLevels = mission < gc->getUnlockedMissions() ? 100 : gc->getUnlockedLevels();
    // Cover i belongs to level i + 1: with 3 levels open, covers 0 to 2 are hidden and cover 3 is
    // the first one shown.
    for (size_t i = 0; i < stagesArray.size(); ++i)
        if (GameObject* cover = stagesArray[i].get()) cover->SetActive(int(i) >= unlockedLevels);

    std::vector<std::string> faults;
    LevelFile file = LevelFileReader::read(
        levelFile.empty() ? LevelFileReader::defaultPath() : levelFile, &faults);
    // Faults in the file do not stop the screen: the title falls back to the bare mission number,
    // and LevelClicked shows 0 for missing lines.
    for (const std::string& f : faults) Log::warn("level selection: " + f);
    if (missionTitle) {
        std::string t = "Mission " + std::to_string(mission);
        if (mission >= 1 && mission <= int(file.missions.size()) &&
            !file.missions[size_t(mission - 1)].name.empty())
            t += ": " + file.missions[size_t(mission - 1)].name;
        missionTitle->text = t;
    }
    // The four lists run in parallel, entry i of each describing level i + 1, so they are cleared
    // and refilled together.
    LevelsReward.clear(), ShipsInLevel.clear(), HeliInLevel.clear(), enemiesInLevel.clear();
    for (const LevelPanelFacts& f : levelPanelFacts(file, mission)) {
        LevelsReward.push_back(f.reward);
        ShipsInLevel.push_back(f.humvees);
        HeliInLevel.push_back(f.helicopters);
        enemiesInLevel.push_back(f.soldiers);
    }
    // While the panel of the battle just played is up, the selection stays on that level (its
    // replay and bonus are for it); the furthest level is selected once the panel closes.
    if (panelUp())
        selectPending_ = true;
    else
        LevelClicked(gc->getUnlockedLevels());
}

bool LevelSelectionUI::panelUp() const {
    return (LevelUp && LevelUp->activeSelf()) || (LevelFail && LevelFail->activeSelf());
}

void LevelSelectionUI::Update() {
    // Closing a panel is noticed by polling its active state; on frames with no selection pending
    // this returns at once.
    if (!selectPending_ || panelUp()) return;
    selectPending_ = false;
    prepare();  // the panel may have opened the next level
}

void LevelSelectionUI::Start() {
    currentCoins = Prefs::GetInt(keys::TotalCoins, 0);
    if (coins) coins->text = std::to_string(currentCoins);
    // Returns time to normal speed, in case another scene left it slowed or stopped.
    Time::setTimeScale(1.f);
    prepare();
}

void LevelSelectionUI::OnEnable() {
    GameController* gc = GameController::Instance();
    // IsLevelSelection works once: it is cleared below, so a later opening of the screen shows no
    // panel. When this runs before Start, the panel is already up as prepare checks for it, which
    // is what postpones the selection.
    if (gc->IsLevelSelection) {
        if (gc->IsLevelUp && !gc->IsLevelFail) {
            if (LevelUp) LevelUp->SetActive(true);
        } else if (gc->IsLevelFail && !gc->IsLevelUp) {
            if (LevelFail) LevelFail->SetActive(true);
        }
        gc->IsLevelSelection = false;
        gc->IsLevelUp = false;
    }
    if (auto* bar = FindObjectOfType<TopBarUiController>(true)) bar->ScreenName("Levels");
    // Another mission chosen since the locks were worked out: work them out again, so the
    // locks of one mission never open the levels of another.
    if (preparedFor_ != 0 && preparedFor_ != gc->SelectedMission) prepare();
}

void LevelSelectionUI::LevelClicked(int lvlNumb) {
    // A locked level or a number below 1 is ignored, and the earlier selection stays.
    if (unlockedLevels < lvlNumb || lvlNumb < 1) return;
    GameController::Instance()->SelectedLevel = lvlNumb;
    // Clears the highlight of each level first, so the previous choice does not stay marked beside
    // the new one.
    for (auto& cover : stagesArray)
        if (GameObject* h = highlightOf(cover.get())) h->SetActive(false);
    // A level beyond the covers can still be selected; it just has no highlight to show.
    if (lvlNumb <= int(stagesArray.size()))
        if (GameObject* h = highlightOf(stagesArray[size_t(lvlNumb - 1)].get())) h->SetActive(true);
    if (RewardPanel) RewardPanel->SetActive(true);
    size_t i = size_t(lvlNumb - 1);
    // A finished mission counts as 100 open levels, so the number can lie beyond the lists; such a
    // level reads as 0.
    auto at = [i](const std::vector<int>& v) { return i < v.size() ? v[i] : 0; };
    if (RewardText) RewardText->text = std::to_string(at(LevelsReward));
    if (ShipsText) ShipsText->text = "Humvee to destroy : " + std::to_string(at(ShipsInLevel));
    if (HeliText) HeliText->text = "Helicopter to destroy : " + std::to_string(at(HeliInLevel));
    if (enemyText) enemyText->text = "Terrorists to target : " + std::to_string(at(enemiesInLevel));
}

void LevelSelectionUI::startClicked() {
    SoundController::Click();
    if (!screens) return;
    screens->setScreen(screen::WeaponUpgrade);
    screens->isBackFromLevelScreen = true;
    screens->EnablePlayButton();
}

void LevelSelectionUI::BackClicked() {
    SoundController::Click();
    if (screens) screens->setScreen(screen::Missions);
    if (RewardPanel) RewardPanel->SetActive(false);
    // Takes away the marks but leaves SelectedLevel as it is.
    if (GameController::Instance()->SelectedLevel != 0)
        for (auto& cover : stagesArray)
            if (GameObject* h = highlightOf(cover.get())) h->SetActive(false);
}

void LevelSelectionUI::OpenLevelCompletepanel() {
    if (LevelUp) LevelUp->SetActive(true);
}

}  // namespace dm
