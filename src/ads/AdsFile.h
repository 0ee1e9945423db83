#pragma once
// data/ads.json: the ad identifiers of this deployment and how each stand-in network behaves.
// Read against a typed table; any fault refuses the whole file with "file: key: reason" lines
// and the game runs without adverts.
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"

namespace dm {

// The identifier values of AdIdsManager as the file gives them.
struct AdIdsDef {
    bool TestMode = false;
    bool UsingBanner = false;
    std::string BannerPlacemenId;
    std::string bannerPosition;  // "Top" or "Bottom"
    std::string networkCAdsKey;
    std::string networkBSdkKey;
    std::string appID;
    std::string appSignature;
};

struct AdsFile {
    AdIdsDef ids;
    eng::ads::NetworkProfile networkA, networkB, networkC;
};

class AdsFileReader {
  public:
    // The file's content, or nullopt with the faults added.
    static std::optional<AdsFile> parse(const std::string& text, const std::string& name,
                                        std::vector<std::string>* faults);
    static std::optional<AdsFile> read(const std::string& path, std::vector<std::string>* faults);
    // Sets one value of a network's behaviour from its text ("fills false", "failChance 1"),
    // held to the file's ranges; "" when set, else why not (p is then unchanged).
    static std::string setNetworkValue(eng::ads::NetworkProfile* p, const std::string& field,
                                       const std::string& value);
    static std::string defaultPath();
};

}  // namespace dm

namespace dm {
// Creates the ad manager with its identifiers and network behaviour from data/ads.json. A
// refused file is logged line by line and leaves a manager without identifiers: no network
// starts and no advert shows.
void installAdManager();
// Gives the live manager (installed when there is none) the identifiers of data/ads.json and
// starts its networks, in a run that started without them (a script's "ads on"); "" when the
// networks run, else why they cannot.
std::string startAdverts();
}  // namespace dm
