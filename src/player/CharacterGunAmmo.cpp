/*
 * Turns gun messages into launcher settings. A gun id is an index into guns; setDefaultGunsJS
 * stores the ids that addAmmosJS later walks, while setAmmosJS sets up a single launcher whether
 * or not it is carried.
 */
#include "player/CharacterGunAmmo.h"

#include <algorithm>

#include "platform/kits/ProjectileLauncher.h"
#include "platform/os/Log.h"

namespace dm {

namespace {

eng::ProjectileLauncher* launcherOf(const std::vector<eng::Ref<eng::GameObject>>& guns, int id) {
    // Ids arrive by message, so one outside the list gives nullptr and callers have to check.
    if (id < 0 || size_t(id) >= guns.size()) return nullptr;
    eng::GameObject* g = guns[size_t(id)].get();
    return g ? g->GetComponentInChildren<eng::ProjectileLauncher>(true) : nullptr;
}

}  // namespace

void CharacterGunAmmo::setDefaultGunsJS(std::vector<int> ids) {
    carried = std::move(ids);
}

void CharacterGunAmmo::setAmmosJS(std::vector<int> values) {
    if (values.size() < 3) {
        eng::Log::warn("gun ammunition: expected {gun id, clip size, total rounds}");
        return;
    }
    eng::ProjectileLauncher* l = launcherOf(guns, values[0]);
    if (!l) {
        eng::Log::warn("gun ammunition: no gun with id " + std::to_string(values[0]));
        return;
    }
    const int clip = std::max(1, values[1]);
    const int total = std::max(0, values[2]);
    l->infiniteAmmo = false;
    l->magazineSize = clip;
    // Clip 30 with 100 rounds gives 30 loaded and 70 in reserve; clip 30 with 20 rounds gives 20
    // and 0, so the reserve never goes negative.
    l->ammoInMagazine = std::min(clip, total);
    l->reserveAmmo = total - l->ammoInMagazine;
}

void CharacterGunAmmo::addAmmosJS(int count) {
    for (int id : carried)
        if (eng::ProjectileLauncher* l = launcherOf(guns, id)) l->addAmmo(count);
}

}  // namespace dm
