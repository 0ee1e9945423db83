#pragma once
// The reward tables of data/rewards.json: the daily wheel's segments (reward identifier,
// chance in percent, the wheel angle at which the segment rests under the pointer) and the
// seven coin amounts of the login calendar. The reader checks every field (types, ranges,
// unknown and duplicate keys, chances that add up to more than 100, two segments at one
// angle) and builds nothing from a file it refuses.
#include <string>
#include <vector>

namespace dm {

struct WheelSegmentDef {
    int ID = 0;                      // reward identifier 1 to 8
    float ProbabilityPercent = 0.f;  // chance in percent
    float Angle = 0.f;               // wheel angle (degrees, 0 to under 360) of the segment
};

struct RewardsFile {
    std::vector<WheelSegmentDef> wheel;
    std::vector<int> loginDays;  // coins of days 1 to 7
};

class RewardsFileReader {
  public:
    // Reads the text; each fault is one "NAME: place: what" line in faults. The result is
    // only meant to be used when no fault was added.
    static RewardsFile parse(const std::string& text, const std::string& name,
                             std::vector<std::string>* faults);
    // Reads a file ("cannot open" is a fault too).
    static RewardsFile read(const std::string& path, std::vector<std::string>* faults);
    // data/rewards.json of the content folder.
    static std::string defaultPath();
    // The content folder's file, read once per run; a refused file is logged with its faults
    // and the built-in tables (the same as the shipped file) are used instead.
    static const RewardsFile& get();
    // The built-in tables.
    static RewardsFile builtIn();
};

}  // namespace dm
