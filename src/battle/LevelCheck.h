#pragma once
// Judges a level file against what the spawn sequences and the battle controller need: counts
// against lists, indices, points, paths, bases and templates that exist, and waves that can
// be reached. One fault line per problem, naming the file, mission, level and field.
#include <functional>
#include <string>
#include <vector>

#include "battle/LevelFile.h"

namespace dm {

class LevelCheck {
  public:
    // Tells whether a template of that name exists.
    using TemplateExists = std::function<bool(const std::string&)>;

    // Faults of the whole file ("NAME: mission M level L: FIELD: what"); empty when sound.
    // With mission and level above 0 only that level (and the file-wide parts) is judged.
    static std::vector<std::string> check(const LevelFile& file, const std::string& name,
                                          const TemplateExists& templateExists, int mission = 0,
                                          int level = 0);
    // Faults of one level, each starting with prefix.
    static void checkLevel(const LevelFile& file, const LevelDef& level, const std::string& prefix,
                           const TemplateExists& templateExists, std::vector<std::string>* faults);
    // The soldiers a level has to destroy: totalEnemies less the vehicles of every kind.
    static int soldiersToDestroy(const LevelDef& level);
};

}  // namespace dm
