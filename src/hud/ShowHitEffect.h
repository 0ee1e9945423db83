#pragma once
// A red full-screen flash that lives one second from its creation.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class ShowHitEffect : public eng::Behaviour {
  public:
    std::string fadeTexture;  // sprite of the flash

    // Covers the screen, takes the texture and goes 1 s later.
    void Start() override;
    // Red, a little less opaque the longer the frame.
    void Update() override;

  private:
    eng::UIImage* image();
};

}  // namespace dm
