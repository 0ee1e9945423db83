/*
 * Hands the launcher the first live, active muzzle each update; when none qualifies, the launcher
 * keeps its previous one.
 */
#include "player/ActiveMuzzle.h"

#include "platform/kits/ProjectileLauncher.h"

namespace dm {

void ActiveMuzzle::Update() {
    auto* l = GetComponent<eng::ProjectileLauncher>();
    if (!l) return;
    for (const auto& m : muzzles)
        if (eng::Transform* t = m.get())
            if (t->gameObject()->activeInHierarchy()) {
                l->muzzle = t;
                return;
            }
}

}  // namespace dm
