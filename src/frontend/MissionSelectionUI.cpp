/*
 * Lets the player pick an unlocked mission, stores it in the game state and moves on to level
 * selection. Lock covers are set from the unlocked count, and the same count guards each press.
 * Two small behaviours turn a marker and tilt an object.
 */
#include "frontend/MissionSelectionUI.h"

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace dm {
using namespace eng;

void MissionSelectionUI::SetMissions() {
    int u = GameController::Instance()->getUnlockedMissions();
    // With u = 3, entries 0 to 2 lose their cover and entry 3, mission 4, keeps it.
    for (size_t i = 0; i < missions.size(); ++i)
        if (GameObject* cover = missions[i].get()) cover->SetActive(int(i) >= u);
}

void MissionSelectionUI::OnEnable() {
    currentCoins = Prefs::GetInt(keys::TotalCoins, 0);
    if (coins) coins->text = std::to_string(currentCoins);
    if (auto* bar = FindObjectOfType<TopBarUiController>(true)) bar->ScreenName("Mission");
}

void MissionSelectionUI::Start() {
    if (MissionRoot) startPos = MissionRoot->localPosition();
    // Without this flag, a disable before Start would move the map to the zero default of
    // startPos.
    started_ = true;
}

void MissionSelectionUI::OnDisable() {
    // The map always reopens at its start.
    if (started_ && MissionRoot) MissionRoot->setLocalPosition(startPos);
}

void MissionSelectionUI::MissionClicked(int id) {
    if (id > GameController::Instance()->getUnlockedMissions()) return;
    SoundController::Click();
    // Stored before the switch, so the level screen can read it as it opens.
    GameController::Instance()->SelectedMission = id;
    if (screens) screens->setScreen(screen::Levels);
}

void MissionSelectionUI::MissionBtnsClicked(const std::string& action) {
    if (action != "Back") return;
    SoundController::Click();
    if (screens) screens->setScreen(screen::MainMenu);
}

void MapLocator::LateUpdate() {
    if (speed * Time::deltaTime() == 0.f) return;
    Transform* t = transform();
    // The product only scales the axis, so speeds 10 and 20 both turn 4 degrees; zero would leave
    // no axis.
    t->RotateAround(t->position(), t->forward() * speed * Time::deltaTime(), 4.f);
}

void SliderControl::OnValueChanged(float val) {
    sliderValue = val;
    if (!obj) return;
    glm::vec3 e = obj->localEulerAngles();
    // A value of 0.5 gives 9 degrees; y and z are kept.
    obj->setLocalEulerAngles({18.f * val, e.y, e.z});
}

}  // namespace dm
