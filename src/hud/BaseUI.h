#pragma once
// Shared button dispatcher of the pause panel and the level end panels.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class BaseUI : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> audioListner;  // the object tagged "MainCamera"

    // Finds the main camera object.
    void Awake() override;
    // Click sound, then the action ("Resume", "Menu", "Replay", "Next", "NewReplay", ...).
    void UIClicks(const std::string& action);
    // Opens the HUD's store when there is a HUD.
    void ShowStore();
};

}  // namespace dm
