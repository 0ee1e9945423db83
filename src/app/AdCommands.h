#pragma once

namespace dm {
// Registers the automation commands of the adverts (ads on, ads NETWORK VALUE SETTING,
// expect.ads.shown, expect.ads.paid); once.
void registerAdScriptCommands();
}  // namespace dm
