#pragma once
// A loading screen: loads a scene in the background, shows the progress as a bar and a
// percentage, raises the loading ad event half-way and switches when the scene is ready.
#include <memory>
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

class Loading : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> LoadingFiller;                    // fill image of the bar
    eng::Ref<eng::UIText> LoadingPercentage;                 // "90 %"
    std::shared_ptr<eng::World::AsyncLoad> asynchOperation;  // the load in progress, or none
    bool ShowAds = false;                                    // the loading ad event is still due
    int adEventsRaised = 0;  // loading ad events raised by this screen

    // Starts loading a scene by name with activation held back.
    void LoadScene(const std::string& SceneName);
    // The same for a build index.
    void LoadScene(int SceneIndex);
    void Update() override;

    // The percentage text of a progress value: p × 100 to 2 decimals, shortest form, " %".
    static std::string percentText(float p);
};

}  // namespace dm
