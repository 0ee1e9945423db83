/*
 * Maps the name of whatever hits the shield to an armour damage and reports hits that do damage to
 * the HUD.
 */
#include "battle/ShieldDetection.h"

#include "hud/UIController.h"
#include "platform/physics/Collision.h"

namespace dm {

float ShieldDetection::armourDamageOf(const std::string& name) {
    // The whole name must match, "(Clone)" included; otherwise the damage is 0 and the HUD is left
    // alone.
    if (name == "Enemy_bullet_normal(Clone)" || name == "Enemy_bullet_normalTank(Clone)")
        return 0.55f;
    if (name == "bullet_rocket(Clone)") return 6.f;
    return 0.f;
}

void ShieldDetection::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    const float damage = armourDamageOf(collision.gameObject->name);
    if (damage <= 0.f) return;
    if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->setArmourHealth(damage);
}

}  // namespace dm
