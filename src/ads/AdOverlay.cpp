/*
 * Copies the state of the shared AdScreen onto the advert layout and passes a press of the close
 * button back to it. build() loads the layout and binds its parts, then Update reads AdScreen
 * afresh on each call, so no advert state is kept here.
 */
#include "ads/AdOverlay.h"

#include <cmath>

#include "platform/ads/AdNetworks.h"
#include "platform/os/Log.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"

namespace dm {

using eng::ads::AdScreen;

void AdOverlay::Update() {
    const AdScreen& s = AdScreen::get();
    if (panel && panel->activeSelf() != s.showing()) panel->SetActive(s.showing());
    if (!s.showing()) return;
    const auto& ad = s.current();
    const bool video = ad.kind == eng::ads::AdKind::RewardedVideo;
    const float left = s.secondsLeft();
    if (title) title->text = (video ? "REWARDED VIDEO - " : "ADVERT - ") + ad.network;
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only once no time is left.
    if (countdown) countdown->text = std::to_string(int(std::ceil(left)));
    const bool canClose = ad.skippable;
    if (hint) hint->text = canClose ? "The video can be closed" : "Watch to the end";
    if (closeButton && closeButton->activeSelf() != canClose) closeButton->SetActive(canClose);
}

void AdOverlay::Close() {
    AdScreen::get().close();
    // Refreshes at once, so the panel follows the new state without waiting for the next frame.
    Update();
}

AdOverlay* AdOverlay::build(eng::GameObject* parent) {
    eng::UiLayout l = eng::UiLayout::load("ui/advert.json", parent);
    if (!l.root()) {
        for (const auto& e : l.errors()) eng::Log::error("advert layout refused: " + e.toString());
        return nullptr;
    }
    auto* o = l.root()->AddComponent<AdOverlay>();
    l.bind("AdvertPanel", o->panel);
    l.bind("AdvertPanel/AdvertCard/AdvertClose", o->closeButton);
    l.bind("AdvertPanel/AdvertCard/AdvertTitle", o->title);
    l.bind("AdvertPanel/AdvertCard/AdvertCountdown", o->countdown);
    l.bind("AdvertPanel/AdvertCard/AdvertHint", o->hint);
    l.onClick("AdvertPanel/AdvertCard/AdvertClose", o, &AdOverlay::Close);
    l.finish();
    // Faults found while binding are only logged; Update skips a part that stayed unbound.
    for (const auto& e : l.errors()) eng::Log::error("advert layout: " + e.toString());
    return o;
}

}  // namespace dm
