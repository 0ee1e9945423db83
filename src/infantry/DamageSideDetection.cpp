/*
 * Reports marked objects that enter the zone by handing the zone's own object name to the battle
 * controller, so renaming the object changes what is reported.
 */
#include "infantry/DamageSideDetection.h"

#include "battle/GameSceneController.h"
#include "core/Names.h"
#include "infantry/BattleRefs.h"
#include "platform/physics/Collider.h"

namespace dm {

void DamageSideDetection::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    eng::Transform* t = other->transform();
    if (t->childCount() == 0) return;
    eng::GameObject* marker = t->GetChild(0)->gameObject();
    if (!marker->CompareTag(tags::SideCheck)) return;
    // Looked up before the marker is blanked, so an entry without a controller does not use up the
    // single report.
    GameSceneController* c = findBattleController();
    if (!c) return;
    c->StartBlinkingPlayer(gameObject()->name);
    marker->tag = " ";  // reported once (a blank tag)
}

}  // namespace dm
