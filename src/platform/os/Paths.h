#pragma once
// Where the game keeps its files.
#include <string>

namespace eng {

// The data folder: the one set with setDataDir, else $XDG_DATA_HOME/drenmoor, else
// $HOME/.local/share/drenmoor.
std::string dataDir();
// Overrides the data folder (--data-dir); an empty dir restores the default rule.
void setDataDir(const std::string& dir);
// Creates dir and its parents when missing; false (with the reason in *error) when it cannot.
bool ensureDir(const std::string& dir, std::string* error);

}  // namespace eng
