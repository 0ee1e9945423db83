#pragma once
// The ad identifiers of this deployment, on the ad manager's object. The values come from the
// configuration file (data/ads.json); the code gives none.
#include <string>

#include "platform/scene/World.h"

namespace dm {

enum class BannerPosition : int { Top = 0, Bottom = 1 };

class AdIdsManager : public eng::Behaviour {
  public:
    bool TestMode = false;
    bool UsingBanner = false;
    std::string BannerPlacemenId;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    std::string networkCAdsKey;
    std::string networkBSdkKey;
    std::string appID;
    std::string appSignature;
};

}  // namespace dm
