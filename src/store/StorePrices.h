#pragma once
// The store's price tables as read from data/store.json: the coin store's packs and armour
// tiers, the weapon screen's single items, and the overlay store's deals. The reader checks
// every field (types, ranges, unknown and duplicate keys, matching list lengths) and builds
// nothing from a file it refuses; the game then keeps its built-in tables.
#include <string>
#include <vector>

namespace dm {

class StoreManager;
class StoreCustom;
class store;

// One kind of pack: entry t is what tier t costs and how many items (or how much armour) it
// gives.
struct PackTable {
    std::vector<int> prices;
    std::vector<int> counts;
};

// The weapon screen's single items.
struct SinglePrices {
    int medi = 0, missile = 0, airStrike = 0, armour = 0;
};

struct StorePriceFile {
    PackTable medi, missile, airStrike, armour;               // the coin store (3, 3, 3, 4 tiers)
    SinglePrices single;                                      // the weapon screen
    PackTable overlayMedi, overlayMissile, overlayAirStrike;  // the overlay's deals
    std::vector<int> overlayArmour;                           // one price per armour type (5)
};

class StorePriceReader {
  public:
    // Reads the text; each fault is one "NAME: place: what" line in faults. The result is
    // only meant to be used when no fault was added.
    static StorePriceFile parse(const std::string& text, const std::string& name,
                                std::vector<std::string>* faults);
    // Reads a file ("cannot open" is a fault too).
    static StorePriceFile read(const std::string& path, std::vector<std::string>* faults);
    // data/store.json of the content folder.
    static std::string defaultPath();
    // The game's file, read once per run; nullptr (faults logged once) when it is refused.
    static const StorePriceFile* game();
};

// Puts the tables of the game's file into each (when the file was accepted).
void applyStorePrices(StoreManager& s);
void applyStorePrices(StoreCustom& s);
void applyStorePrices(store& s);

}  // namespace dm
