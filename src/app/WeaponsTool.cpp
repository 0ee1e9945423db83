/*
 * Command-line check of a weapon price file. The reader collects faults while it parses, and their
 * number alone decides between the fault listing and the one-line summary with the gun count.
 */
#include "app/WeaponsTool.h"

#include <cstdio>

#include "store/WeaponPrices.h"

namespace dm {

int runWeaponsTool(const std::vector<std::string>& args) {
    // The word check itself counts as an argument, so two is the most allowed: check alone, or
    // check and a path.
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        std::fprintf(stderr,
                     "usage: drenmoor weapons check [FILE]\n"
                     "  judges a weapon price file (default: the game's data/weapons.json) and\n"
                     "  prints one line per fault; exit 0 when the file is sound, 1 when it has "
                     "faults\n");
        return 2;
    }
    const std::string path = args.size() == 2 ? args[1] : WeaponPriceReader::defaultPath();
    std::vector<std::string> faults;
    const WeaponPriceFile file = WeaponPriceReader::read(path, &faults);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    if (!faults.empty()) return 1;
    std::printf("%s: sound (%d guns)\n", path.c_str(), int(file.guns.size()));
    return 0;
}

}  // namespace dm
