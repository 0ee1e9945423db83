#pragma once
#include <string>
#include <vector>

namespace dm {
// `drenmoor weapons check [FILE]`: judges a weapon price file (the game's own by default) and
// prints one line per fault. Returns the process exit code: 0 sound, 1 faults, 2 bad usage.
int runWeaponsTool(const std::vector<std::string>& args);
}  // namespace dm
