#pragma once
// The engine's standard modules and their order in the frame. Every hook of a frame
// (beginFrame, fixedStep, lateFrame, render, endFrame, scene changes) visits the modules in
// this order: input, physics, navigation, audio, tweens, interface; rendering, when a window
// exists, is added after them. Looking a module up never creates it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace eng {

class World;

// Installs the standard modules on a world that has none, in frame order. The audio module
// gets the backend (a silent recorder when null).
void installStandardModules(World& world, std::unique_ptr<AudioBackend> audio = nullptr);

// Names of the standard modules in frame order.
const std::vector<std::string>& standardModuleOrder();

}  // namespace eng
