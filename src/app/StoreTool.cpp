/*
 * Checks the store price file named on the command line, or the default one, and reports through
 * printed lines and the exit code: 0 sound, 1 faults, 2 bad usage.
 */
#include "app/StoreTool.h"

#include <cstdio>

#include "store/StorePrices.h"

namespace dm {

int runStoreTool(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        std::fprintf(stderr,
                     "usage: drenmoor store check [FILE]\n"
                     "  judges a store price file (default: the game's data/store.json) and\n"
                     "  prints one line per fault; exit 0 when the file is sound, 1 when it has "
                     "faults\n");
        return 2;
    }
    const std::string path = args.size() == 2 ? args[1] : StorePriceReader::defaultPath();
    std::vector<std::string> faults;
    // The prices read are dropped; only the list of faults decides the result.
    StorePriceReader::read(path, &faults);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    if (!faults.empty()) return 1;
    std::printf("%s: sound\n", path.c_str());
    return 0;
}

}  // namespace dm
