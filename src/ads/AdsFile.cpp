/*
 * Turns the adverts file into typed values and sets up the ad manager from them. read() loads the
 * text and parse() checks it against the schema tables, whose network part setNetworkValue()
 * reuses for single changes. installAdManager() builds the manager and its on-screen parts from
 * the result, and startAdverts() builds on that, adding identifiers when the manager has none.
 */
#include "ads/AdsFile.h"

#include <cmath>
#include <cstdlib>

#include "battle/LevelSchema.h"
#include "platform/os/Paths.h"

namespace dm {

using namespace levelschema;
using eng::ads::NetworkProfile;

namespace {

// The quoted names are the keys of the file, so changing one makes existing files fail, while a
// member can be renamed freely.
const Schema<AdIdsDef>& idFields() {
    static const Schema<AdIdsDef> s = {
        flag("TestMode", &AdIdsDef::TestMode, Required),
        flag("UsingBanner", &AdIdsDef::UsingBanner, Required),
        text("BannerPlacemenId", &AdIdsDef::BannerPlacemenId, Required, 64),
        oneOf("bannerPosition", &AdIdsDef::bannerPosition, {"Top", "Bottom"}, Required),
        text("networkCAdsKey", &AdIdsDef::networkCAdsKey, Required, 128),
        text("networkBSdkKey", &AdIdsDef::networkBSdkKey, Required, 128),
        text("appID", &AdIdsDef::appID, Required, 128),
        text("appSignature", &AdIdsDef::appSignature, Required, 128),
    };
    return s;
}

const Schema<NetworkProfile>& networkFields() {
    static const Schema<NetworkProfile> s = {
        number("readySeconds", &NetworkProfile::readySeconds, Range{0, 600}, Required),
        number("failChance", &NetworkProfile::failChance, Range{0, 1}, Required),
        flag("fills", &NetworkProfile::fills),
        flag("skippable", &NetworkProfile::skippable, Required),
        number("interstitialSeconds", &NetworkProfile::interstitialSeconds, Range{0, 120, true},
               Required),
        number("videoSeconds", &NetworkProfile::videoSeconds, Range{0, 120, true}, Required),
    };
    return s;
}

const Schema<AdsFile>& fileFields() {
    static const Schema<AdsFile> s = {
        record("ids", &AdsFile::ids, idFields, Required),
        record("NetworkA", &AdsFile::networkA, networkFields, Required),
        record("NetworkB", &AdsFile::networkB, networkFields, Required),
        record("NetworkC", &AdsFile::networkC, networkFields, Required),
    };
    return s;
}

}  // namespace

std::optional<AdsFile> AdsFileReader::parse(const std::string& text, const std::string& name,
                                            std::vector<std::string>* faults) {
    std::vector<std::string> local;
    AdsFile file;
    // A caller may pass no fault list; the messages then go to the local one and are dropped.
    if (!readDataFile(text, name, "ads file", fileFields(), &file, faults ? faults : &local))
        return std::nullopt;
    return file;
}

std::string AdsFileReader::setNetworkValue(eng::ads::NetworkProfile* p, const std::string& field,
                                           const std::string& value) {
    // The profile as its file entry with the one value changed, read back against the same
    // table, so a value a script gives is held to the ranges of the file.
    json entry = {{"readySeconds", p->readySeconds},
                  {"failChance", p->failChance},
                  {"fills", p->fills},
                  {"skippable", p->skippable},
                  {"interstitialSeconds", p->interstitialSeconds},
                  {"videoSeconds", p->videoSeconds}};
    // A new key in networkFields() must be added to the entry above too: the result starts from
    // defaults and replaces the whole profile, so a key left out here would be lost or refused.
    if (!entry.contains(field)) return "no network value named \"" + field + "\"";
    // The type follows the text, not the field: "fills 1" reaches the table as a number and
    // "failChance true" as a boolean.
    if (value == "true" || value == "false") {
        entry[field] = value == "true";
    } else {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The number must use up the whole text, so "5s" is refused. Empty text needs its own test
        // because strtod then stops where it began, which equals the end. "inf" and "nan" do
        // parse, hence the finite test.
        if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(v))
            return "\"" + value + "\" is neither true, false nor a number";
        entry[field] = v;
    }
    std::vector<std::string> faults;
    NetworkProfile out;
    readRecord(entry, Where(), Faults("ads", &faults), networkFields(), &out);
    // With "failChance 1.5" the range 0 to 1 adds a fault here, and the function returns before
    // the profile is assigned.
    if (!faults.empty()) return faults.front();
    *p = out;
    return "";
}

std::optional<AdsFile> AdsFileReader::read(const std::string& path,
                                           std::vector<std::string>* faults) {
    std::string text;
    if (!readTextFile(path, &text, faults)) return std::nullopt;
    return parse(text, path, faults);
}

std::string AdsFileReader::defaultPath() {
    return eng::contentPath("ads.json");
}

}  // namespace dm

#include "ads/AdOverlay.h"
#include "ads/BannerStrip.h"
#include "ads/IntegrationManager.h"
#include "platform/os/Log.h"

namespace dm {

namespace {

AdIdsManager* addIds(eng::GameObject* o, const AdIdsDef& d) {
    AdIdsManager* ids = o->AddComponent<AdIdsManager>();
    ids->TestMode = d.TestMode;
    ids->UsingBanner = d.UsingBanner;
    ids->BannerPlacemenId = d.BannerPlacemenId;
    // The table lets only "Top" and "Bottom" through, so the other case here is "Bottom".
    ids->bannerPosition = d.bannerPosition == "Top" ? BannerPosition::Top : BannerPosition::Bottom;
    ids->networkCAdsKey = d.networkCAdsKey;
    ids->networkBSdkKey = d.networkBSdkKey;
    ids->appID = d.appID;
    ids->appSignature = d.appSignature;
    return ids;
}

std::optional<AdsFile> readShipped() {
    std::vector<std::string> faults;
    std::optional<AdsFile> file = AdsFileReader::read(AdsFileReader::defaultPath(), &faults);
    for (const std::string& why : faults) eng::Log::error("ads refused: " + why);
    return file;
}

}  // namespace

void installAdManager() {
    if (IntegrationManager::Instance()) return;
    const std::optional<AdsFile> file = readShipped();
    eng::GameObject* o = eng::GameObject::Create("IntegrationManager");
    // The network profiles below are set even when the identifiers are held back, so a later
    // startAdverts() has only the identifiers to add.
    if (file && IntegrationManager::startsNetworks) addIds(o, file->ids);
    IntegrationManager* m = o->AddComponent<IntegrationManager>();
    if (file) {
        m->profileA = file->networkA;
        m->profileB = file->networkB;
        m->profileC = file->networkC;
    }
    BannerStrip::build(o);
    // Both build results are ignored: a refused layout is logged by its own build function and the
    // manager goes on without that part.
    AdOverlay::build(o);
}

std::string startAdverts() {
    installAdManager();
    IntegrationManager* m = IntegrationManager::Instance();
    if (!m) return "no ad manager";
    // A manager that already has its identifiers skips the file and goes straight to starting the
    // networks.
    if (!m->config) {
        const std::optional<AdsFile> file = readShipped();
        if (!file) return "the ads file was refused (see the log)";
        m->config = addIds(m->gameObject(), file->ids);
    }
    m->startNetworks();  // before its first frame the manager starts them itself
    return "";
}

}  // namespace dm
