#include "ads/BannerStrip.h"

#include <algorithm>

#include "ads/IntegrationManager.h"
#include "platform/os/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"

namespace dm {

namespace {
eng::Ref<BannerStrip> g_live;
}  // namespace

std::optional<BannerStrip::Placed> BannerStrip::placed() {
    const IntegrationManager* m = IntegrationManager::Instance();
    if (!m) return std::nullopt;
    // NetworkB's banner is asked for only when NetworkC's never came; the later one wins.
    if (const auto* b = m->networkB(); b && b->bannerShown())
        return Placed{"NetworkB", b->bannerBottom()};
    if (const auto* c = m->networkC(); c && c->bannerShown())
        return Placed{"NetworkC", c->bannerBottom()};
    return std::nullopt;
}

BannerStrip* BannerStrip::live() {
    return g_live.get();
}

void BannerStrip::Update() {
    if (!strip) return;
    const std::optional<Placed> p = placed();
    if (p) {
        if (eng::RectTransform* rt = eng::RectTransform::of(strip.get())) {
            const glm::vec2 edge(0.5f, p->bottom ? 0.f : 1.f);
            rt->place(edge, edge, {0.f, 0.f}, {kWidth, kHeight});
        }
        if (network) network->text = "Advert by " + p->network;
    }
    if (strip->activeSelf() != bool(p)) {
        strip->SetActive(bool(p));
        if (p) ++shown;
    }
}

BannerStrip* BannerStrip::build(eng::GameObject* parent) {
    eng::UiLayout l = eng::UiLayout::load("ui/banner.json", parent);
    if (!l.root()) {
        for (const auto& e : l.errors()) eng::Log::error("banner layout refused: " + e.toString());
        return nullptr;
    }
    auto* b = l.root()->AddComponent<BannerStrip>();
    l.bind("AdBanner", b->strip);
    l.bind("AdBanner/AdBannerNetwork", b->network);
    l.finish();
    for (const auto& e : l.errors()) eng::Log::error("banner layout: " + e.toString());
    g_live = b;
    return b;
}

void BannerSafeArea::keepClear(eng::GameObject* element, bool bottom) {
    eng::RectTransform* rt = element ? eng::RectTransform::of(element) : nullptr;
    if (!rt) return;
    kept_.push_back({eng::Ref<eng::GameObject>(element), rt->anchoredPosition, bottom});
}

namespace {

// How far an area (at full size) must shrink about its top edge so that its lowest button, or
// its own bottom edge when that is lower, ends `gap` above the banner (screen boxes: origin
// at the lower left).
float areaShrink(eng::GameObject* area, const glm::vec4& banner, float gap) {
    const glm::vec4 a = eng::RectTransform::of(area)->frame().screenBounds();
    const float top = a.y + a.w;
    float lowest = a.y;
    for (eng::UIButton* b : area->GetComponentsInChildren<eng::UIButton>(true))
        lowest =
            std::min(lowest, eng::RectTransform::of(b->gameObject())->frame().screenBounds().y);
    const float room = top - (banner.y + banner.w + gap);
    if (top - lowest <= 0.f || room <= 0.f) return 1.f;
    return std::min(1.f, room / (top - lowest));
}

}  // namespace

void BannerSafeArea::keepAbove(eng::GameObject* area) {
    eng::RectTransform* rt = area ? eng::RectTransform::of(area) : nullptr;
    if (!rt) return;
    // It shrinks about the middle of its top edge; the rect itself stays where it is.
    const glm::vec2 lo = rt->offsetMin(), hi = rt->offsetMax();
    rt->pivot = {0.5f, 1.f};
    rt->setOffsetMin(lo);
    rt->setOffsetMax(hi);
    kept_.push_back({eng::Ref<eng::GameObject>(area), glm::vec2(0.f), true, true});
}

void BannerSafeArea::Update() {
    const std::optional<BannerStrip::Placed> p = BannerStrip::placed();
    BannerStrip* live = BannerStrip::live();
    eng::RectTransform* bannerRt =
        live && live->strip ? eng::RectTransform::of(live->strip.get()) : nullptr;
    // Screen boxes have their origin at the lower left, y up.
    const glm::vec4 banner = bannerRt ? bannerRt->frame().screenBounds() : glm::vec4(0.f);
    // Nothing to redo while the banner stays where it was and the set of kept elements is the
    // same: the elements were placed for exactly this last frame.
    const State now{p.has_value(), p && p->bottom, bannerRt != nullptr, banner, kept_.size()};
    if (last_ && *last_ == now) return;
    last_ = now;
    const float pxPerUnit = banner.w > 0.f ? banner.w / BannerStrip::kHeight : 1.f;
    for (const Kept& k : kept_) {
        eng::RectTransform* rt = k.element ? eng::RectTransform::of(k.element.get()) : nullptr;
        if (!rt) continue;
        const bool atItsEdge = p && bannerRt && p->bottom == k.bottom;
        if (k.area) {
            rt->transform()->setLocalScale({1.f, 1.f, 1.f});
            if (atItsEdge) {
                const float f = areaShrink(k.element.get(), banner, kGap * pxPerUnit);
                rt->transform()->setLocalScale({f, f, 1.f});
            }
            continue;
        }
        rt->anchoredPosition = k.base;
        if (!atItsEdge) continue;
        const glm::vec4 e = rt->frame().screenBounds();
        if (e.x >= banner.x + banner.z || banner.x >= e.x + e.z) continue;  // beside it
        const float gap = kGap * pxPerUnit;
        const float px = k.bottom ? banner.y + banner.w + gap - e.y : e.y + e.w + gap - banner.y;
        if (px > 0.f) rt->anchoredPosition.y += (k.bottom ? px : -px) / pxPerUnit;
    }
}

}  // namespace dm
