/*
 * Judges a level file in two stages, prints the faults or a count of its contents, and turns the
 * outcome into an exit code.
 */
#include "app/LevelsTool.h"

#include <cstdio>

#include "battle/LevelFile.h"
#include "scenes/BattleScene.h"

namespace dm {

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: drenmoor levels check [FILE]\n"
        "  judges a level file (default: the game's data/levels.json) and prints one line\n"
        "  per fault; exit 0 when the file is sound, 1 when it has faults\n");
    return 2;
}

}  // namespace

int runLevelsTool(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check" || args.size() > 2) return usage();
    const std::string path = args.size() == 2 ? args[1] : LevelFileReader::defaultPath();
    std::vector<std::string> faults;
    const LevelFile file = LevelFileReader::read(path, &faults);
    // The battle check runs only on a file that was read without faults, so its messages never mix
    // with the reader's.
    if (faults.empty()) faults = checkLevelFileForBattle(file, path);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    if (!faults.empty()) return 1;
    // Levels are summed over the missions: missions of 10 and 12 levels print as 2 missions, 22
    // levels.
    int levels = 0;
    for (const MissionDef& m : file.missions) levels += int(m.levels.size());
    std::printf("%s: sound (%d missions, %d levels)\n", path.c_str(), int(file.missions.size()),
                levels);
    return 0;
}

}  // namespace dm
