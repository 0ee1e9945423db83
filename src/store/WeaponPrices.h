#pragma once
// The weapon screen's price tables as read from data/weapons.json: one entry per gun on show,
// in the order of the screen, with the model it shows and the coin price of each level of its
// three properties. Entry L of a list is the price of going from level L to L + 1, so a list's
// length is that property's top level. The reader checks every field (types, ranges, unknown
// and duplicate keys) and builds nothing from a file it refuses.
#include <string>
#include <vector>

namespace dm {

struct GunPriceDef {
    std::string name;           // shown on the screen ("MACHINE GUN")
    std::string model;          // "machinegun" or "rocketlauncher"
    std::vector<int> Damage;    // coins per damage level
    std::vector<int> Critical;  // coins per critical level
    std::vector<int> Accuracy;  // coins per accuracy level
};

struct WeaponPriceFile {
    std::vector<GunPriceDef> guns;
};

// The highest level each property may have (its bar is full there).
inline constexpr int kMaxDamageLevel = 6;
inline constexpr int kMaxCriticalLevel = 7;
inline constexpr int kMaxAccuracyLevel = 8;

class WeaponPriceReader {
  public:
    // Reads the text; each fault is one "NAME: place: what" line in faults. The result is
    // only meant to be used when no fault was added.
    static WeaponPriceFile parse(const std::string& text, const std::string& name,
                                 std::vector<std::string>* faults);
    // Reads a file ("cannot open" is a fault too).
    static WeaponPriceFile read(const std::string& path, std::vector<std::string>* faults);
    // data/weapons.json of the content folder.
    static std::string defaultPath();
};

}  // namespace dm
