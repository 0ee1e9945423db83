#include "platform/core/EngineModules.h"

#include "platform/animation/AnimatorCulling.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/ui/Tweener.h"
#include "platform/ui/UiSystem.h"

namespace eng {

void installStandardModules(World& world, std::unique_ptr<AudioBackend> audio) {
    if (!audio) audio = std::make_unique<RecorderAudioBackend>();
    // Input first, so everything after it sees this frame's touches; physics before
    // navigation, so agents read the poses of the last step; the interface after the
    // tweens that move it; the animators' held-back poses last, once agents and cameras have
    // moved, so what a camera sees is posed before it draws.
    world.addModule(std::make_unique<InputModule>());
    world.addModule(std::make_unique<PhysicsWorld>());
    world.addModule(std::make_unique<NavigationWorld>());
    world.addModule(std::make_unique<AudioSystem>(std::move(audio)));
    world.addModule(std::make_unique<Tweener>());
    world.addModule(std::make_unique<UiSystem>());
    world.addModule(std::make_unique<AnimatorCulling>());
}

const std::vector<std::string>& standardModuleOrder() {
    static const std::vector<std::string> order = {"input",  "physics",   "navigation", "audio",
                                                   "tweens", "interface", "animation"};
    return order;
}

}  // namespace eng
