#pragma once
#include <string>
#include <vector>

namespace dm {
// `drenmoor levels check [FILE]`: judges a level file (the game's own by default) and prints
// one line per fault. Returns the process exit code: 0 sound, 1 faults, 2 bad usage.
int runLevelsTool(const std::vector<std::string>& args);
}  // namespace dm
