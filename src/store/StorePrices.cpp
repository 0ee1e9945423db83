/*
 * Reads the price file, checks it and copies its tables into the store classes. The schemas check
 * single fields and their ranges; checkTiers then compares list lengths, which needs the whole
 * record. StorePriceReader::game runs this once and keeps the outcome for the run. The
 * applyStorePrices overloads take their numbers from that shared result and change nothing when
 * the file was refused, so a store never ends up with a mix of file and built-in prices.
 */
#include "store/StorePrices.h"

#include <memory>

#include "battle/LevelSchema.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "store/StoreCustom.h"
#include "store/StoreManager.h"
#include "store/store.h"

namespace dm {

using namespace levelschema;

namespace {

// Upper limits for values in the file. Both fit a 32-bit int, the type the tables store, although
// the limits themselves are long long.
constexpr long long kTopPrice = 10'000'000;
constexpr long long kTopCount = 100'000;

const Schema<PackTable>& packFields() {
    static const Schema<PackTable> s = {
        wholeList("prices", &PackTable::prices, 0, kTopPrice, 8, Required),
        wholeList("counts", &PackTable::counts, 1, kTopCount, 8, Required),
    };
    return s;
}

const Schema<SinglePrices>& singleFields() {
    static const Schema<SinglePrices> s = {
        whole("medi", &SinglePrices::medi, 0, kTopPrice, Required),
        whole("missile", &SinglePrices::missile, 0, kTopPrice, Required),
        whole("airStrike", &SinglePrices::airStrike, 0, kTopPrice, Required),
        whole("armour", &SinglePrices::armour, 0, kTopPrice, Required),
    };
    return s;
}

// The nested schemas are handed over as functions, and packFields describes all seven pack tables.
// A new limit there therefore applies to the coin store and the overlay alike.
const Schema<StorePriceFile>& fileFields() {
    static const Schema<StorePriceFile> s = {
        record("medi", &StorePriceFile::medi, packFields, Required),
        record("missile", &StorePriceFile::missile, packFields, Required),
        record("airStrike", &StorePriceFile::airStrike, packFields, Required),
        record("armour", &StorePriceFile::armour, packFields, Required),
        record("single", &StorePriceFile::single, singleFields, Required),
        record("overlayMedi", &StorePriceFile::overlayMedi, packFields, Required),
        record("overlayMissile", &StorePriceFile::overlayMissile, packFields, Required),
        record("overlayAirStrike", &StorePriceFile::overlayAirStrike, packFields, Required),
        wholeList("overlayArmour", &StorePriceFile::overlayArmour, 0, kTopPrice, 5, Required),
    };
    return s;
}

// The screens show a fixed number of tiers: each table must have exactly that many.
void checkTiers(const PackTable& t, const char* key, size_t tiers, const Faults& out) {
    if (t.prices.size() != tiers)
        out.add(Where().key(key).key("prices"), "has " + std::to_string(t.prices.size()) +
                                                    " entries, the store shows " +
                                                    std::to_string(tiers));
    if (t.counts.size() != t.prices.size())
        out.add(Where().key(key).key("counts"), "has " + std::to_string(t.counts.size()) +
                                                    " entries for " +
                                                    std::to_string(t.prices.size()) + " prices");
}

}  // namespace

StorePriceFile StorePriceReader::parse(const std::string& text, const std::string& name,
                                       std::vector<std::string>* faults) {
    StorePriceFile f;
    std::vector<std::string> local;
    // A caller may pass no list, but the checks below count faults to decide whether the file is
    // good, so a local list stands in.
    if (!faults) faults = &local;
    // The list may already hold faults from earlier reads. Only growth beyond this size counts
    // against the present text.
    const size_t before = faults->size();
    const Faults out(name, faults);
    readDataFile(text, name, "price file", fileFields(), &f, faults);
    // List lengths are checked only when the fields themselves were accepted. Otherwise a list
    // that was never filled would add a misleading length fault on top of the real one.
    if (faults->size() == before) {
        checkTiers(f.medi, "medi", 3, out);
        checkTiers(f.missile, "missile", 3, out);
        checkTiers(f.airStrike, "airStrike", 3, out);
        checkTiers(f.armour, "armour", 4, out);
        checkTiers(f.overlayMedi, "overlayMedi", 3, out);
        checkTiers(f.overlayMissile, "overlayMissile", 3, out);
        checkTiers(f.overlayAirStrike, "overlayAirStrike", 3, out);
        if (f.overlayArmour.size() != 5)
            out.add(Where().key("overlayArmour"), "has " + std::to_string(f.overlayArmour.size()) +
                                                      " entries, the overlay sells 5 armour types");
    }
    // A single fault discards the whole result, so a caller that ignores the faults gets empty
    // lists and zero prices, not half a file.
    if (faults->size() != before) f = {};
    return f;
}

// The path is also passed to parse as the name, so fault lines point at the file they came from.
StorePriceFile StorePriceReader::read(const std::string& path, std::vector<std::string>* faults) {
    std::string text;
    if (!readTextFile(path, &text, faults)) return {};
    return parse(text, path, faults);
}

std::string StorePriceReader::defaultPath() {
    return eng::contentPath("store.json");
}

const StorePriceFile* StorePriceReader::game() {
    // The static is initialised on the first call only, and C++ makes that safe across threads. A
    // refused file is remembered too, as a null pointer: it is neither read nor logged again, and
    // changes to the file show only in the next run.
    static const std::unique_ptr<StorePriceFile> file = [] {
        std::vector<std::string> faults;
        auto f = std::make_unique<StorePriceFile>(read(defaultPath(), &faults));
        for (const std::string& fault : faults)
            eng::Log::warn("store prices refused, the built-in ones stay: " + fault);
        return faults.empty() ? std::move(f) : nullptr;
    }();
    return file.get();
}

// Prices and counts are replaced as pairs from tables that passed checkTiers, so index t is valid
// in both or in neither. The lists are copies, so changing one manager's tables leaves the shared
// file untouched.
void applyStorePrices(StoreManager& s) {
    const StorePriceFile* f = StorePriceReader::game();
    if (!f) return;
    s.mediPackCoinPrice = f->medi.prices;
    s.mediPackItemCount = f->medi.counts;
    s.missilePackCoinPrice = f->missile.prices;
    s.missilePackItemCount = f->missile.counts;
    s.airStrikePackCoinPrice = f->airStrike.prices;
    s.airStrikePackItemCount = f->airStrike.counts;
    s.armourPackCoinPrice = f->armour.prices;
    s.armourPackItemCount = f->armour.counts;
}

// These amounts are both shown by ShowPrice and charged by the press handlers. Labels filled
// before this call keep the old numbers until ShowPrice runs again.
void applyStorePrices(StoreCustom& s) {
    const StorePriceFile* f = StorePriceReader::game();
    if (!f) return;
    s.mediAmount = f->single.medi;
    s.missileAmount = f->single.missile;
    s.airstrikeAmount = f->single.airStrike;
    s.armourAmount = f->single.armour;
}

void applyStorePrices(store& s) {
    const StorePriceFile* f = StorePriceReader::game();
    if (!f) return;
    s.medi_prices = f->overlayMedi.prices;
    s.medi_pack_deal = f->overlayMedi.counts;
    s.missile_prices = f->overlayMissile.prices;
    s.missile_pack_deal = f->overlayMissile.counts;
    s.air_strike_prices = f->overlayAirStrike.prices;
    s.air_strike_pack_deal = f->overlayAirStrike.counts;
    // Overlay armour has prices but no counts, so it is a plain list, one entry for each of the 5
    // types.
    s.armour_prices = f->overlayArmour;
}

}  // namespace dm
