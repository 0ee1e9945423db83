/*
 * Walks the canvas trees to draw the interface, to find what lies under a point and to send
 * fingers to controls. collect() and visit() flatten the live elements into items in paint order;
 * drawing reads them forwards and hit-testing backwards, so both agree on what is on top. In a
 * frame, beginFrame() delivers touches, lateFrame() opens the GUI pass, and render() closes it and
 * builds the draw list if a reader has asked for one. presses_ ties each held finger to its
 * control through a Ref, so a control may disappear during a press. The walk and the pointers
 * count y upwards from the bottom; public points and draw commands count it from the top.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <set>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ApproxTextMeasurer.h"
#include "platform/ui/CachedTextMeasurer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIGridLayout.h"
#include "platform/ui/UIInputBlocker.h"
#include "platform/ui/UIModal.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

// One drawable or touchable component met by the walk. Items live only in vectors local to one
// call, which is why plain pointers are enough.
struct UiSystem::Item {
    GameObject* go = nullptr;
    const UIGraphic* graphic = nullptr;  // null for touch-only elements
    UiFrame frame;
    glm::vec4 clipBL{0.f, 0.f, -1.f, -1.f};  // bottom-left origin; w < 0 = none
    float alpha = 1.f;
    bool raycast = false;
    int depth = 0;
};

// What an element inherits from those above it. visit() takes it by value, so a clip or alpha set
// by one element reaches its children but not its siblings.
struct UiSystem::Walk {
    glm::vec4 clipBL{0.f, 0.f, -1.f, -1.f};
    float alpha = 1.f;
    bool blocks = true;
    const UiFrame* screen = nullptr;  // the canvas's root frame: the whole screen
};

namespace {
// One table shared by all UI systems, so the aspects outlast any single world.
std::map<std::string, float>& spriteAspects() {
    static std::map<std::string, float> m;
    return m;
}

// A Behaviour must be enabled as well as active; any other component only needs an active object.
// Null and objects waiting for destruction count as not live.
bool isLive(const Component* c) {
    if (!c || c->destroyPending() || !c->gameObject() || c->gameObject()->destroyPending())
        return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

// A cross-cast: the handler interface is not a Component itself, so the result is null for
// components that do not implement it.
UiPointerHandler* handlerOf(Component* c) {
    return dynamic_cast<UiPointerHandler*>(c);
}

// First live control on the object or above it.
Component* handlerFrom(GameObject* go) {
    // The climb is what lets a touch on a button's caption reach the button. acceptsPointer() is
    // not asked here; hitTestBottomLeft() does that and looks through controls that refuse.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (handlerOf(c) && isLive(c)) return c;
    return nullptr;
}

// First live control above c that takes drags.
Component* dragHandlerAbove(Component* c) {
    // Starts at the parent so that c cannot be its own answer. A scroll view that refuses touches
    // is passed over for the next one up.
    Transform* start = c->transform()->parent();
    for (Transform* t = start; t; t = t->parent())
        for (Component* k : t->gameObject()->components())
            if (UiPointerHandler* h = handlerOf(k);
                h && isLive(k) && h->handlesDrag() && h->acceptsPointer())
                return k;
    return nullptr;
}

bool inBox(const glm::vec4& b, const glm::vec2& p) {
    return p.x >= b.x && p.y >= b.y && p.x <= b.x + b.z && p.y <= b.y + b.w;
}

// Converts either way between top-left and bottom-left points: on a screen 720 high, y 100 becomes
// 620 and 620 becomes 100.
glm::vec2 flipPoint(const glm::vec2& p) {
    return {p.x, float(Input::screenHeight()) - p.y};
}
}  // namespace

// Text is measured by estimate until setTextMeasurer() supplies a real font.
UiSystem::UiSystem()
    : measurer_(std::make_shared<CachedTextMeasurer>(std::make_shared<ApproxTextMeasurer>())) {
    // Reset here and in the destructor, so GUI state does not carry over from one UI system to the
    // next.
    GUI::reset();
}

UiSystem::~UiSystem() {
    GUI::reset();
}

UiSystem& UiSystem::get() {
    return World::current().requireModule<UiSystem>("interface");
}

UiSystem* UiSystem::find() {
    // Tests for a world first, so callers may ask when none exists; they get nullptr.
    return World::exists() ? World::current().module<UiSystem>() : nullptr;
}

void UiSystem::setTextMeasurer(std::shared_ptr<const TextMeasurer> m) {
    if (!m) m = std::make_shared<ApproxTextMeasurer>();
    // A new cache comes with each measurer, since sizes cached for the old one would be wrong.
    // Null goes back to the estimate.
    measurer_ = std::make_shared<CachedTextMeasurer>(std::move(m));
}

void UiSystem::setSpriteAspect(const std::string& sprite, float aspect) {
    if (aspect > 0.f) spriteAspects()[sprite] = aspect;
}

float UiSystem::spriteAspect(const std::string& sprite) {
    auto it = spriteAspects().find(sprite);
    // A sprite without a recorded aspect counts as square.
    return it == spriteAspects().end() ? 1.f : it->second;
}

// ---------------------------------------------------------------- walking the trees

void UiSystem::collect(std::vector<Item>& items, Tints* tints) const {
    const std::vector<Canvas*> roots = Canvas::rootCanvases();
    for (Canvas* c : roots) {
        size_t start = items.size();
        const UiFrame screen = c->rootFrame();
        Walk w;
        w.screen = &screen;
        visit(c->gameObject(), screen, true, w, items, tints);
        // Sorts only this canvas's items, so a depth cannot lift an element above a later canvas.
        // The sort must be stable to keep tree order between equal depths: 0, 5, 0 becomes the
        // first 0, the second 0, then 5.
        std::stable_sort(items.begin() + long(start), items.end(),
                         [](const Item& a, const Item& b) { return a.depth < b.depth; });
    }
}

// Adds an element's items before its children's, so at equal depth children paint over their
// parent. A canvas root uses the given frame as it is; other elements work theirs out from the
// parent's.
void UiSystem::visit(GameObject* go, const UiFrame& parent, bool root, Walk w,
                     std::vector<Item>& items, Tints* tints) const {
    if (!go->activeInHierarchy() || go->destroyPending()) return;
    UiFrame f = root ? parent
                     : RectTransform::childFrame(parent, go->GetComponent<RectTransform>(),
                                                 go->transform());
    if (auto* g = go->GetComponent<UICanvasGroup>(); g && g->enabled()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
        // parents starts again from its own values, for touches as well.
        w.alpha = g->ignoreParentGroups ? g->alpha : w.alpha * g->alpha;
        w.blocks = g->ignoreParentGroups ? g->blocksRaycasts : w.blocks && g->blocksRaycasts;
    }
    const auto comps = go->components();
    // Blockers and listeners have no depth, so they borrow that of the object's first live
    // graphic. It is looked up before the main loop because they may come earlier in the component
    // list; at depth 0 they could sort beneath their own graphic.
    int objectDepth = 0;
    for (Component* c : comps)
        if (auto* g = dynamic_cast<UIGraphic*>(c); g && isLive(g)) {
            objectDepth = g->depth;
            break;
        }
    for (Component* c : comps) {
        if (!isLive(c)) continue;
        Item it;
        it.go = go;
        it.frame = f;
        it.clipBL = w.clipBL;
        it.alpha = w.alpha;
        if (auto* g = dynamic_cast<UIGraphic*>(c)) {
            it.graphic = g;
            // Only the frame is widened: a clip from a scroll view above still cuts the graphic
            // and its touches.
            if (g->coversScreen && w.screen) it.frame = *w.screen;
            it.raycast = g->raycastTarget && w.blocks;
            it.depth = g->depth;
            items.push_back(it);
        } else if (dynamic_cast<UIInputBlocker*>(c) || dynamic_cast<UIEventListener*>(c)) {
            it.raycast = w.blocks;
            it.depth = objectDepth;
            items.push_back(it);
        } else if (auto* b = dynamic_cast<UIButton*>(c); b && tints) {
            // Tints are gathered during the walk and applied afterwards, because the graphic may
            // come before or after its button. Buttons sharing a graphic multiply their tints,
            // starting from white.
            if (UIGraphic* tg = b->graphic()) {
                auto slot = tints->try_emplace(tg, glm::vec4(1.f));
                slot.first->second *= b->currentTint();
            }
        }
    }
    if (auto* sv = go->GetComponent<UIScrollView>(); sv && sv->isActiveAndEnabled()) {
        // Narrowed after the element's own items were added, so only its children are cut to the
        // view. Nested views leave the overlap of both.
        glm::vec4 view = f.screenBounds();
        w.clipBL = w.clipBL.z < 0.f ? view : intersectBoxes(w.clipBL, view);
    }
    // Must run before the children are visited, since their frames are read from the rects the
    // grid sets.
    if (auto* grid = go->GetComponent<UIGridLayout>(); grid && grid->isActiveAndEnabled())
        grid->apply({f.localRect.z, f.localRect.w});
    const auto& kids = go->transform()->children();
    // A shown modal child covers the ones before it: they are skipped.
    size_t first = 0;
    // Searches from the end for the last shown modal. With children A, M1, B, M2, C and both
    // modals shown, first becomes 3 and only M2 and C are visited, for drawing and for touches.
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject* k = kids[i]->gameObject();
        if (k->activeSelf() && !k->destroyPending())
            if (auto* m = k->GetComponent<UIModal>(); m && m->enabled()) {
                first = i;
                break;
            }
    }
    for (size_t i = first; i < kids.size(); ++i)
        visit(kids[i]->gameObject(), f, false, w, items, tints);
}

void UiSystem::buildCanvases(UiDrawList& out) const {
    std::vector<Item> items;
    Tints tints;
    collect(items, &tints);
    const float h = float(Input::screenHeight());
    for (const Item& it : items) {
        if (!it.graphic) continue;
        UiDrawContext ctx;
        ctx.frame = it.frame;
        // A negative width means no clip and has to pass through unflipped.
        ctx.clip = it.clipBL.z < 0.f ? it.clipBL : flipBox(it.clipBL, h);
        auto t = tints.find(it.graphic);
        ctx.tint = t == tints.end() ? glm::vec4(1.f) : t->second;
        // Group alpha fades only the tint's alpha: 0.8 under a group at 0.5 gives 0.4.
        ctx.tint.w *= it.alpha;
        ctx.screenHeight = h;
        ctx.objectName = it.go->name;
        ctx.out = &out;
        ctx.measurer = measurer_.get();
        it.graphic->draw(ctx);
    }
}

// Builds from the canvases alone, without the GUI lists. Readers get this result until the next
// render().
void UiSystem::rebuildDrawList() {
    wanted_ = true;
    built_ = true;
    drawList_.clear();
    buildCanvases(drawList_);
    ++builds_;
    texts_.clear();
    for (const auto& c : drawList_.commands())
        if (c.kind == UiDrawCommand::Text) texts_.push_back({c.objectName, c.text, c.rect});
}

// The order of appending is the paint order: GUI content meant to lie beneath, then the canvases,
// then the rest of the GUI.
void UiSystem::buildNow() const {
    drawList_.clear();
    drawList_.append(guiBeneath_);
    buildCanvases(drawList_);
    ++builds_;
    drawList_.append(guiList_);
    // Taken from the finished commands, so it lists the texts that were put out for drawing, GUI
    // texts included.
    texts_.clear();
    for (const auto& c : drawList_.commands())
        if (c.kind == UiDrawCommand::Text) texts_.push_back({c.objectName, c.text, c.rect});
    built_ = true;
}

void UiSystem::ensureBuilt() const {
    wanted_ = true;
    // After a render() that built nothing, the first reader pays for the build here, using the GUI
    // lists that render() left.
    if (!built_) buildNow();
}

void UiSystem::applyGrids() const {
    // Grids place their children on every pass, drawn or not.
    for (Component* c : World::current().registered(UIGridLayout::trackedRegistry())) {
        // The cast relies on this registry holding grids only.
        auto* grid = static_cast<UIGridLayout*>(c);
        if (World::visible(grid) && grid->isActiveAndEnabled()) grid->apply();
    }
}

const UiDrawList& UiSystem::drawList() const {
    ensureBuilt();
    return drawList_;
}

const std::vector<UiSystem::VisibleText>& UiSystem::visibleTexts() const {
    ensureBuilt();
    return texts_;
}

bool UiSystem::isTextVisible(const std::string& text) const {
    const auto& texts = visibleTexts();
    // Matches the whole text; findTextContaining() accepts a part.
    return std::any_of(texts.begin(), texts.end(),
                       [&](const VisibleText& t) { return t.text == text; });
}

const UiSystem::VisibleText* UiSystem::findTextContaining(const std::string& part) const {
    // The result points into texts_ and is invalid after the next build. An empty part matches the
    // first text.
    for (const auto& t : visibleTexts())
        if (t.text.find(part) != std::string::npos) return &t;
    return nullptr;
}

// ---------------------------------------------------------------- hit-testing

GameObject* UiSystem::hitTestBottomLeft(const glm::vec2& p) const {
    std::vector<Item> items;
    collect(items, nullptr);
    // Last painted is tested first, so the topmost element wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycast) continue;
        if (it->clipBL.z >= 0.f && !inBox(it->clipBL, p)) continue;
        if (!it->frame.contains(p)) continue;
        // A control that ignores touches is looked through.
        if (Component* h = handlerFrom(it->go); h && !handlerOf(h)->acceptsPointer()) continue;
        // The object may have no control at all: a blocker or a plain raycast image stops the
        // touch here and shields what is beneath.
        return it->go;
    }
    return nullptr;
}

GameObject* UiSystem::hitTest(const glm::vec2& pointTopLeft) const {
    return hitTestBottomLeft(flipPoint(pointTopLeft));
}

Component* UiSystem::pointerTargetAt(const glm::vec2& pointTopLeft) const {
    GameObject* hit = hitTest(pointTopLeft);
    return hit ? handlerFrom(hit) : nullptr;
}

// Asks what is topmost at the point, not whether the point is in target's rect: a hit on something
// inside the target counts, but anything covering it makes this false.
bool UiSystem::isOver(const Component* target, const glm::vec2& p) const {
    GameObject* hit = hitTestBottomLeft(p);
    return hit && hit->transform()->IsChildOf(target->transform());
}

std::vector<UIButton*> UiSystem::findButtons(
    const std::function<bool(const UIButton&)>& pred) const {
    std::vector<UIButton*> out;
    std::vector<Item> items;
    collect(items, nullptr);
    std::set<const GameObject*> seen;
    auto consider = [&](GameObject* go) {
        // Climbing from every item meets the same ancestors repeatedly; each object is considered
        // once so no button is listed twice.
        if (!seen.insert(go).second) return;
        for (UIButton* b : go->GetComponents<UIButton>())
            if (isLive(b) && (!pred || pred(*b))) out.push_back(b);
    };
    // Buttons without a graphic of their own still sit in the tree above one.
    for (const Item& it : items)
        for (Transform* t = it.go->transform(); t; t = t->parent()) consider(t->gameObject());
    return out;
}

bool UiSystem::tapAt(const glm::vec2& p) {
    InputModule* in = InputModule::find();
    if (!in) {
        Log::warn("ui: cannot tap without an input module");
        return false;
    }
    // Sends a whole press and release as one reserved finger. True means the input module was
    // there to take them, not that a control was hit.
    in->pushFinger(automationFingerId, FingerAction::Down, p.x, p.y);
    in->pushFinger(automationFingerId, FingerAction::Up, p.x, p.y);
    return true;
}

bool UiSystem::tap(UIButton* button) {
    if (!button || !isLive(button)) {
        Log::warn("ui: cannot tap a missing or inactive button");
        return false;
    }
    auto* rt = button->gameObject()->GetComponent<RectTransform>();
    if (!rt) {
        Log::warn("ui: button \"" + button->gameObject()->name + "\" has no rect");
        return false;
    }
    glm::vec2 at = rt->screenCenter();
    // Checked before the tap, which may change the interface. The tap is sent even when something
    // covers the button; that element then gets it and the result is false.
    bool reaches = pointerTargetAt(at) == button;
    return tapAt(at) && reaches;
}

// ---------------------------------------------------------------- pointers

void UiSystem::processPointers() {
    std::set<int> seen;
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        seen.insert(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (auto old = presses_.find(t.fingerId); old != presses_.end()) {
                // The reference is copied out because erase destroys the entry, and the old
                // control is cancelled before the new press begins.
                Ref<Component> r = old->second.target;
                presses_.erase(old);
                if (Component* c = r.get()) handlerOf(c)->pointerCancel();
            }
            GameObject* hit = hitTestBottomLeft(t.position);
            Component* target = hit ? handlerFrom(hit) : nullptr;
            // No press is stored, so this finger is ignored until it lands again; sliding onto a
            // button later does not press it.
            if (!target) continue;
            Press pr;
            pr.target = Ref<Component>(target);
            pr.pressPos = pr.lastPos = t.position;
            presses_[t.fingerId] = pr;
            UiPointer p;
            p.fingerId = t.fingerId;
            p.position = p.pressPosition = t.position;
            p.over = true;
            handlerOf(target)->pointerDown(p);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        Component* target = it->second.target.get();
        // The control was destroyed or switched off while held. Only one that still exists can be
        // told.
        if (!target || !isLive(target)) {
            presses_.erase(it);
            if (target) handlerOf(target)->pointerCancel();
            continue;
        }
        UiPointerHandler* h = handlerOf(target);
        Press& pr = it->second;
        UiPointer p;
        p.fingerId = t.fingerId;
        p.position = t.position;
        p.delta = t.position - pr.lastPos;
        p.pressPosition = pr.pressPos;
        // Updated before any call-back, so the next delta covers exactly the movement since this
        // frame.
        pr.lastPos = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // pr refers to the erased entry and must not be used after this; what the call-backs
            // need is already in p.
            presses_.erase(it);
            p.over = isOver(target, t.position);
            if (t.phase == TouchPhase::Ended)
                h->pointerUp(p);
            else
                h->pointerCancel();
            continue;
        }
        // Set once per press, so a hand-over is tried only at the moment the threshold is passed.
        // With a threshold of 10, a press at (100, 100) now at (106, 108) has moved exactly 10 and
        // counts.
        if (!pr.dragging && glm::length(t.position - pr.pressPos) >= dragThreshold) {
            pr.dragging = true;
            if (!h->handlesDrag()) {
                if (Component* dh = dragHandlerAbove(target)) {
                    // The scroll view above takes the finger; the press gives up its click.
                    pr.target = Ref<Component>(dh);
                    h->pointerCancel();
                    target = dh;
                    h = handlerOf(dh);
                    // The new owner is told of a press with the original landing point but the
                    // current position; this frame's delta then reaches it through pointerDrag()
                    // below.
                    UiPointer start = p;
                    start.over = isOver(target, t.position);
                    h->pointerDown(start);
                }
            }
        }
        p.over = isOver(target, t.position);
        if (h->handlesDrag() && p.delta != glm::vec2(0.f)) h->pointerDrag(p);
        // The drag call-back may have removed the control.
        if (it->second.target.get() == target && isLive(target)) h->pointerHeld(p);
    }
    // Fingers that vanished without an end (input reset) let go.
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        Ref<Component> r = it->second.target;
        // erase returns the next entry, so the loop must not advance again.
        it = presses_.erase(it);
        if (Component* c = r.get()) handlerOf(c)->pointerCancel();
    }
}

void UiSystem::beginFrame() {
    // Touches are fresh only if the input module has already updated in this frame; the warning is
    // given once.
    if (!warnedOrder_ && InputModule::find() &&
        Input::updatedFrame() != World::current().time().frameCount) {
        warnedOrder_ = true;
        Log::warn("ui: the input module runs after the UI system; touches arrive a frame late");
    }
    processPointers();
}

void UiSystem::lateFrame() {
    // Opens the GUI pass that render() closes, so GUI calls have to come between the two.
    GUI::beginPass();
}

void UiSystem::render() {
    guiList_.clear();
    guiBeneath_.clear();
    // Must fill both lists before buildNow(), which copies them into the draw list.
    GUI::endPass(guiList_, &guiBeneath_);
    if (wanted_) {
        buildNow();
    } else {
        // Marks the list stale so that a later reader rebuilds it. No walk happens on this branch,
        // so the grids are applied separately.
        built_ = false;
        applyGrids();
    }
}

void UiSystem::sceneUnloading() {
    // Presses end without pointerCancel(). A finger still down has to land again before it can
    // press anything in the next scene.
    presses_.clear();
}

}  // namespace eng
