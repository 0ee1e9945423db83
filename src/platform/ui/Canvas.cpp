/*
 * Computes the pixel scale of a canvas and finds the root canvases to draw. Enabling and disabling
 * keep a list shared by all worlds up to date, and rootCanvases() filters and sorts it on each
 * call. Sizes and frames derive from scaleFactor(), so they follow the current screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
// Canvases that are active and enabled, in any world; the UI walks only these, so objects
// without interface cost nothing.
std::vector<Canvas*>& liveCanvases() {
    static std::vector<Canvas*> v;
    return v;
}
}  // namespace

float Canvas::scaleFor(const glm::vec2& screen, const glm::vec2& ref, float match) {
    // A zero size would break the ratios or their logarithms, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.f;
    float m = glm::clamp(match, 0.f, 1.f);
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // A 3840 x 1080 screen with reference 1920 x 1080 has logs 1 and 0; match 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2((1.f - m) * logW + m * logH);
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    return scaleFor({float(Input::screenWidth()), float(Input::screenHeight())},
                    referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return {float(Input::screenWidth()) / s, float(Input::screenHeight()) / s};
}

UiFrame Canvas::rootFrame() const {
    return UiFrame::root(float(Input::screenWidth()), float(Input::screenHeight()), scaleFactor());
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    // Remembered so rootCanvases() can tell worlds apart; a canvas enabled without a world matches
    // none.
    world_ = World::exists() ? &World::current() : nullptr;
    liveCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(liveCanvases(), this);
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    if (!World::exists()) return out;
    World* w = &World::current();
    for (Canvas* c : liveCanvases())
        if (c->world_ == w && !c->destroyPending() && !c->gameObject()->destroyPending() &&
            c->isRootCanvas())
            out.push_back(c);
    // The list is in enabling order, which changes when a canvas is switched off and on, so equal
    // sorting orders fall back to the instance id.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject()->instanceId() < b->gameObject()->instanceId();
    });
    return out;
}

}  // namespace eng
