#pragma once
// "drenmoor store check [FILE]": judges a store price file.
#include <string>
#include <vector>

namespace dm {

// Runs the tool with the words after "store"; the process exit code.
int runStoreTool(const std::vector<std::string>& args);

}  // namespace dm
