#pragma once
// The outcome of the last battle of the run, kept outside the battle scene so that it can
// still be read after the game has gone back to the menu (automation and the run summary).
#include <array>
#include <string>

namespace dm {

struct BattleRecord {
    bool valid = false;                   // a battle has started in this run
    std::string result = "running";       // "running", "won" or "lost"
    int mission = 0;                      // mission of the battle
    int level = 0;                        // level of the battle
    std::array<int, 3> kills{0, 0, 0};    // soldiers, tanks, helicopters destroyed
    std::array<int, 3> targets{0, 0, 0};  // soldiers, tanks, helicopters to destroy
    float startHealth = 0.f;              // bases' total health at the start
    float health = 0.f;                   // bases' total health now (or at the end)

    // The record of this run (a new run starts with a blank one).
    static BattleRecord& last();
    // Bases' health now over the start (1 when there were no bases).
    float healthFraction() const;
};

}  // namespace dm
