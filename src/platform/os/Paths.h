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

// The folder of the game's authored content (levels, interface layouts, price tables): the one
// set with setContentDir, else the first of <exe>/data, <exe>/../data and
// <exe>/../share/drenmoor/data that holds levels.json, else "data" under the working folder.
std::string contentDir();
// A file of the content folder ("levels.json", "ui/hud.json").
std::string contentPath(const std::string& relative);
// Overrides the content folder (tests); an empty dir restores the default rule.
void setContentDir(const std::string& dir);

}  // namespace eng
