#pragma once
// Which voice clips speak which lines in a battle, and the captions and announcements that go
// with them.
#include <string>
#include <vector>

namespace dm::voice {

// The player character's lines at the centre position.
const std::vector<std::string>& maleLines();
// The player character's lines at a side position.
const std::vector<std::string>& femaleLines();
// The status panel's voice sets: clip n of a set speaks base-attack message n (0 first damage,
// 1 a third left, 2 half left, 3 a quarter left, 4 spare, 5 the base is destroyed).
const std::vector<std::vector<std::string>>& baseAttackSets();
// The repair announcements.
const std::vector<std::string>& repairLines();
// The status panel's caption of each base-attack message, by index.
const std::vector<std::string>& baseAttackCaptions();
// The announcements of a won level (one is chosen at random).
const std::vector<std::string>& winStrings();

}  // namespace dm::voice
