#pragma once
// A world with the real ad manager over stand-in networks whose behaviour each test sets.
#include "ads/AdIdsManager.h"
#include "ads/AdOverlay.h"
#include "ads/BannerStrip.h"
#include "ads/IntegrationManager.h"
#include "platform/ads/AdNetworks.h"
#include "support/GameFixture.h"

namespace ads_test {

using eng::ads::NetworkProfile;

// A network that has an advert ready after `ready` seconds and never fails.
inline NetworkProfile fills(float ready, bool skippable = false) {
    NetworkProfile p;
    p.readySeconds = ready;
    p.failChance = 0.f;
    p.skippable = skippable;
    p.interstitialSeconds = 2.f;
    p.videoSeconds = 3.f;
    return p;
}
// A network whose loads never complete.
inline NetworkProfile neverFills() {
    NetworkProfile p = fills(1.f);
    p.fills = false;
    return p;
}
// A network whose every load fails.
inline NetworkProfile failsEveryLoad() {
    NetworkProfile p = fills(0.5f);
    p.failChance = 1.f;
    return p;
}

// Creates the manager with identifiers for the three networks (none when `ids` is false).
inline dm::IntegrationManager* installManager(NetworkProfile a, NetworkProfile b, NetworkProfile c,
                                              bool ids = true, bool banner = false) {
    eng::GameObject* o = eng::GameObject::Create("IntegrationManager");
    if (ids) {
        auto* cfg = o->AddComponent<dm::AdIdsManager>();
        cfg->TestMode = true;
        cfg->UsingBanner = banner;
        cfg->BannerPlacemenId = "banner";
        cfg->bannerPosition = dm::BannerPosition::Bottom;
        cfg->networkCAdsKey = "c-key";
        cfg->networkBSdkKey = "b-key";
        cfg->appID = "a-id";
        cfg->appSignature = "a-sig";
    }
    auto* m = o->AddComponent<dm::IntegrationManager>();
    m->profileA = a;
    m->profileB = b;
    m->profileC = c;
    dm::BannerStrip::build(o);
    dm::AdOverlay::build(o);
    return m;
}

}  // namespace ads_test
