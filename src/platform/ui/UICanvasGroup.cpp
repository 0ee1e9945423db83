/*
 * Combines group settings by walking from an object up through its ancestors. With no group found,
 * or a null object, the results stay neutral: alpha 1 and both flags true.
 */
#include "platform/ui/UICanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace eng {
namespace {
template <class F>
void forEachGroup(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<UICanvasGroup>();
        // A disabled group is skipped entirely, so its ignoreParentGroups does not end the walk
        // either.
        if (g && g->enabled()) {
            f(*g);
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float UICanvasGroup::alphaAt(const GameObject* go) {
    float a = 1.f;
    // Nested groups of 0.5 and 0.8 give 0.4.
    forEachGroup(go, [&](const UICanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool UICanvasGroup::interactableAt(const GameObject* go) {
    bool ok = true;
    forEachGroup(go, [&](const UICanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool UICanvasGroup::blocksRaycastsAt(const GameObject* go) {
    bool ok = true;
    forEachGroup(go, [&](const UICanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace eng
