#pragma once
// A scene's own light, fog and sky: put on an object of the scene, it hands them to the
// renderer when the scene starts (the renderer falls back to the default daylight between
// scenes, so nothing of the last scene's light stays).
#include "platform/graphics/Lighting.h"
#include "platform/graphics/RenderModule.h"
#include "platform/scene/World.h"

namespace eng {

class SceneLighting : public Behaviour {
  public:
    Lighting lighting;
    void Start() override { apply(); }
    // Gives the renderer this scene's lighting (nothing when there is no renderer).
    void apply() const {
        if (RenderModule* rm = RenderModule::get()) rm->renderer3D().lighting() = lighting;
    }
};

}  // namespace eng
