#include "ads/AdsFile.h"

#include "battle/LevelSchema.h"
#include "platform/os/Paths.h"

namespace dm {

using namespace levelschema;
using eng::ads::NetworkProfile;

namespace {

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
    if (!faults) faults = &local;
    const size_t before = faults->size();
    const Faults out(name, faults);
    AdsFile file;
    try {
        const json root = parseChecked(text, out);
        if (!root.is_object())
            out.add(Where(), "the file is not a JSON object");
        else
            readRecord(root, Where(), out, fileFields(), &file);
    } catch (const json::exception& e) {
        faults->push_back(name + ": not a JSON ads file: " + jsonFaultText(e));
    }
    if (faults->size() != before) return std::nullopt;
    return file;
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

void installAdManager() {
    if (IntegrationManager::Instance()) return;
    std::vector<std::string> faults;
    const std::optional<AdsFile> file = AdsFileReader::read(AdsFileReader::defaultPath(), &faults);
    for (const std::string& why : faults) eng::Log::error("ads refused: " + why);
    eng::GameObject* o = eng::GameObject::Create("IntegrationManager");
    if (file && IntegrationManager::startsNetworks) {
        AdIdsManager* ids = o->AddComponent<AdIdsManager>();
        ids->TestMode = file->ids.TestMode;
        ids->UsingBanner = file->ids.UsingBanner;
        ids->BannerPlacemenId = file->ids.BannerPlacemenId;
        ids->bannerPosition =
            file->ids.bannerPosition == "Top" ? BannerPosition::Top : BannerPosition::Bottom;
        ids->networkCAdsKey = file->ids.networkCAdsKey;
        ids->networkBSdkKey = file->ids.networkBSdkKey;
        ids->appID = file->ids.appID;
        ids->appSignature = file->ids.appSignature;
    }
    IntegrationManager* m = o->AddComponent<IntegrationManager>();
    if (file) {
        m->profileA = file->networkA;
        m->profileB = file->networkB;
        m->profileC = file->networkC;
    }
    BannerStrip::build(o);
    AdOverlay::build(o);
}

}  // namespace dm
