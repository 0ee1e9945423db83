#pragma once
// The mission selection screen (menu screen 1): the map of missions, a lock cover over every
// mission not yet reached, and the choice of mission for the game state. MapLocator spins the
// map's marker; SliderControl tilts an object with a slider.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace dm {

class UIScreensHandler;

class MissionSelectionUI : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> missions;  // entry i covers mission i + 1
    eng::Ref<eng::Transform> MissionRoot;             // the scrolling map
    eng::Ref<eng::UIText> coins;
    int currentCoins = 0;
    glm::vec3 startPos{0.f};
    eng::Ref<UIScreensHandler> screens;

    void Awake() override { SetMissions(); }
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Shows the lock cover of every mission past the furthest unlocked one.
    void SetMissions();
    // An open mission becomes the selected one and level selection opens; a locked one
    // ignores the press.
    void MissionClicked(int id);
    // "Back" returns to the main menu; other texts do nothing.
    void MissionBtnsClicked(const std::string& action);

  private:
    bool started_ = false;
};

// Spins its object 4 degrees a frame about its forward axis while time runs and speed is set.
class MapLocator : public eng::Behaviour {
  public:
    float speed = 10.f;
    void LateUpdate() override;
};

// Tilts obj by 18 degrees per unit of the slider's value about its x axis.
class SliderControl : public eng::Behaviour {
  public:
    eng::Ref<eng::UISlider> slide;
    eng::Ref<eng::Transform> obj;
    float sliderValue = 0.f;
    void OnValueChanged(float val);
};

}  // namespace dm
