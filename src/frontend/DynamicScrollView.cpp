/*
 * Fills rows with numbered copies of an item layout. Both list components clear the old children,
 * build new ones through makeRowItem, hand each to onItem and then derive the content width from
 * the child count. That count has to be right at that moment, so removed items are detached from
 * their parent before they are destroyed.
 */
#include "frontend/DynamicScrollView.h"

#include <algorithm>
#include <vector>

#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/UiLayout.h"

namespace dm {
using namespace eng;

GameObject* makeRowItem(const std::string& itemLayout, GameObject* parent,
                        const std::string& name) {
    UiLayout l = UiLayout::load(itemLayout, parent);
    if (!l.root()) {
        for (const UiLayoutError& e : l.errors()) Log::warn("row item refused: " + e.toString());
        return nullptr;
    }
    GameObject* go = l.root();
    // The name has to be set before the item is activated, because ScrollItem copies it into its
    // text in OnEnable.
    go->name = name;
    go->transform()->setLocalScale(glm::vec3(1.f));
    // This step can fail after the root object exists, so the partly built item is hidden and
    // destroyed, and the callers skip the null result.
    if (!l.finish()) {
        for (const UiLayoutError& e : l.errors()) Log::warn("row item refused: " + e.toString());
        go->SetActive(false);
        Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    return go;
}

namespace {

// Takes every child out of the row at once (so the new items count alone).
void clearChildren(GameObject* row) {
    // Works on a copy of the list, since detaching a child changes the row's own children.
    std::vector<Transform*> kids = row->transform()->children();
    for (Transform* t : kids) {
        GameObject* go = t->gameObject();
        go->SetActive(false);
        t->SetParent(nullptr, false);
        Destroy(go);
    }
}

void fill(GameObject* row, int n, const std::string& item,
          const std::function<void(GameObject*, int)>& onItem, DynamicScrollView* owner) {
    for (int i = 1; i <= n; ++i) {
        GameObject* go = makeRowItem(item, row, std::to_string(i));
        // A refused item leaves a gap in the numbers: if the second of three fails, the row holds
        // "1" and "3".
        if (!go) continue;
        if (auto* s = go->GetComponent<ScrollItem>()) s->dynamicScrollView = owner;
        if (onItem) onItem(go, i);
    }
}

}  // namespace

void DynamicScrollView::InitializeList() {
    if (!gridLayout) return;
    clearChildren(gridLayout->gameObject());
    fill(gridLayout->gameObject(), noOfItems, item, onItem, this);
    SetContentHeight();
}

void DynamicScrollView::AddNewElement() {
    if (!gridLayout) return;
    int n = gridLayout->transform()->childCount() + 1;
    GameObject* go = makeRowItem(item, gridLayout->gameObject(), std::to_string(n));
    if (go) {
        if (auto* s = go->GetComponent<ScrollItem>()) s->dynamicScrollView = this;
        if (onItem) onItem(go, n);
    }
    SetContentHeight();
    if (scrollContent) {
        // The current position becomes the target and the row restarts at 0. With x = -300 it
        // stands at -150 after 0.1 seconds and at -300 after 0.2.
        slideTo_ = scrollContent->anchoredPosition.x;
        slideFrom_ = 0.f;
        slideT_ = 0.f;
        scrollContent->anchoredPosition.x = slideFrom_;
    }
}

void DynamicScrollView::Update() {
    // A slideT_ of 1 means that no slide is running, which is also the starting state, so the
    // position is then left alone.
    if (slideT_ >= 1.f || !scrollContent) return;
    slideT_ = std::min(1.f, slideT_ + Time::deltaTime() / 0.2f);
    scrollContent->anchoredPosition.x = slideFrom_ + (slideTo_ - slideFrom_) * slideT_;
}

void DynamicScrollView::SetContentHeight() {
    if (!gridLayout || !scrollContent) return;
    float n = float(gridLayout->transform()->childCount());
    // n cells have n - 1 gaps: three cells of width 100 with spacing 10 need 320. An empty row is
    // handled apart, as it would otherwise count minus one gap.
    float w = n > 0 ? gridLayout->cellSize.x * n + gridLayout->spacing.x * (n - 1.f) : 0.f;
    scrollContent->sizeDelta = glm::vec2(w, 0.f);
}

void DynamicHorizontalSlider::InitializeList() {
    if (!scrollContent) return;
    clearChildren(scrollContent->gameObject());
    fill(scrollContent->gameObject(), noOfItems, item, onItem, nullptr);
    SetContentHeight();
}

void DynamicHorizontalSlider::SetContentHeight() {
    if (!scrollContent) return;
    // Measured from the first width, so showing the screen again does not widen the row.
    if (baseWidth_ < 0.f) baseWidth_ = scrollContent->sizeDelta.x;
    int n = scrollContent->transform()->childCount();
    // With a first width of 600, four items give 600 + 3 * 200 = 1200, while none or one leave
    // 600.
    scrollContent->sizeDelta.x = baseWidth_ + 200.f * float(std::max(0, n - 1));
}

void ScrollItem::OnEnable() {
    if (indexText) indexText->text = gameObject()->name;
}

void ScrollItem::OnRemoveMe() {
    // The view is empty for items of a DynamicHorizontalSlider, which passes no owner, so no
    // resize follows there.
    Ref<DynamicScrollView> view = dynamicScrollView;
    GameObject* go = gameObject();
    go->SetActive(false);
    go->transform()->SetParent(nullptr, false);
    Destroy(go);
    if (view) view->SetContentHeight();
}

}  // namespace dm
