#pragma once
// The display models of the weapon upgrade screen: a heavy machine gun and a rocket launcher,
// low-poly and built in code. Each model's barrel points along its local +X; the root sits at
// the middle of the gun so that it turns about its own centre.
#include <string>

#include "platform/scene/World.h"

namespace dm::prefabs {

// Builds the model named by kind ("machinegun", "rocketlauncher") under parent; nullptr for an
// unknown kind.
eng::GameObject* buildGunModel(const std::string& kind, eng::GameObject* parent,
                               const std::string& name);

}  // namespace dm::prefabs
