#pragma once
#include <string>
#include <vector>

namespace dm {
// `drenmoor prefs list|get KEY|set KEY TYPE VALUE|delete KEY|reset`: reads and edits the
// stored settings of the data directory. Returns the process exit code.
int runPrefsTool(const std::vector<std::string>& args);
}  // namespace dm
