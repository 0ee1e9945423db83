/*
 * Checks the weapon price file against two nested schemas, one for the file and one for a gun, and
 * hands back the tables or an empty result. read loads the text and passes it to parse, which
 * judges success by whether the fault list grew.
 */
#include "store/WeaponPrices.h"

#include <fstream>
#include <sstream>

#include "battle/LevelSchema.h"
#include "platform/os/Paths.h"

namespace dm {

using namespace levelschema;

namespace {

constexpr long long kTopPrice = 10'000'000;

// The lower bound of 0 keeps negative prices out, leaving -1 free to mean "no next level" in
// WeaponHandler.
const Schema<GunPriceDef>& gunFields() {
    static const Schema<GunPriceDef> s = {
        text("name", &GunPriceDef::name, Required, 32),
        oneOf("model", &GunPriceDef::model, {"machinegun", "rocketlauncher"}, Required),
        wholeList("Damage", &GunPriceDef::Damage, 0, kTopPrice, kMaxDamageLevel, Required),
        wholeList("Critical", &GunPriceDef::Critical, 0, kTopPrice, kMaxCriticalLevel, Required),
        wholeList("Accuracy", &GunPriceDef::Accuracy, 0, kTopPrice, kMaxAccuracyLevel, Required),
    };
    return s;
}

const Schema<WeaponPriceFile>& fileFields() {
    static const Schema<WeaponPriceFile> s = {
        recordList("guns", &WeaponPriceFile::guns, gunFields, 8, Required),
    };
    return s;
}

}  // namespace

WeaponPriceFile WeaponPriceReader::parse(const std::string& text, const std::string& name,
                                         std::vector<std::string>* faults) {
    WeaponPriceFile f;
    std::vector<std::string> local;
    if (!faults) faults = &local;
    // The caller's list may already hold faults: if it goes from 2 to 3, this text is refused.
    const size_t before = faults->size();
    const Faults out(name, faults);
    readDataFile(text, name, "price file", fileFields(), &f, faults);
    // Tested after an otherwise faultless read, so a broken file does not also get this message.
    if (faults->size() == before && f.guns.empty()) out.add(Where().key("guns"), "no gun to show");
    if (faults->size() != before) f = {};
    return f;
}

WeaponPriceFile WeaponPriceReader::read(const std::string& path, std::vector<std::string>* faults) {
    std::string text;
    if (!readTextFile(path, &text, faults)) return {};
    return parse(text, path, faults);
}

std::string WeaponPriceReader::defaultPath() {
    return eng::contentPath("weapons.json");
}

}  // namespace dm
