/*
 * Adds the store's missiles to the manned weapon's free ones, and repaints the lamps only when
 * that sum changes.
 */
#include "player/LauncherRounds.h"

#include "core/GameController.h"
#include "platform/graphics/MeshRenderer.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"

namespace dm {

int LauncherRounds::rounds() const {
    // A missing controller, store or weapon counts as zero rounds.
    GameController* gc = GameController::InstanceIfExists();
    const StoreManager* store = gc ? gc->storeManager.get() : nullptr;
    const int owned = store ? store->GetMissileCount() : 0;
    const WeaponController* w = weapons.get();
    return owned + (w ? w->initialMissileCount : 0);
}

void LauncherRounds::Update() {
    const int n = rounds();
    // shown_ starts at -1, so the first frame paints the lamps even with no rounds.
    if (n == shown_) return;
    shown_ = n;
    lit_ = 0;
    for (size_t i = 0; i < lamps.size(); ++i) {
        eng::MeshRenderer* lamp = lamps[i].get();
        if (!lamp) continue;
        // With four lamps and n = 2, lamps 0 and 1 light up; a larger n than there are lamps
        // lights them all.
        const bool on = int(i) < n;
        lit_ += on ? 1 : 0;
        lamp->material.colour =
            on ? glm::vec4(0.35f, 1.f, 0.4f, 1.f) : glm::vec4(0.1f, 0.12f, 0.1f, 1.f);
        lamp->material.emissive = on ? glm::vec3(0.3f, 1.1f, 0.35f) : glm::vec3(0.f);
    }
}

}  // namespace dm
