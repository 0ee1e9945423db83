#pragma once

namespace dm {
// Registers the automation commands that touch and read the interface: tap, touch, drag,
// key, expect.text, expect.visible, expect.hidden, screenshot.
void registerUiScriptCommands();
}  // namespace dm
