/*
 * Runs a soldier that wanders between points until its target is near and visible, then faces it,
 * attacks and may close in. Update chooses between the two behaviours afresh each frame, and both
 * move through faceFlat and stepForward. Attack only sets an animator trigger; the bullet comes
 * from Fire, a separate entry point that Attack does not call. GetHit ends the activity by setting
 * isDied.
 */
#include "infantry/Enemy.h"

#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/Names.h"
#include "infantry/BattleRefs.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace dm {

void Enemy::Start() {
    target = eng::GameObject::FindWithTag(tags::Player);
    movementTarget = getTargetDestination();
}

void Enemy::Update() {
    const glm::vec3 here = transform()->position();
    // The distance test comes first, so the line cast runs only for a target within areaDistance.
    if (target && glm::distance(here, target->transform()->position()) < areaDistance &&
        isTargetSeen()) {
        if (animator) animator->SetBool("Walk", false);
        enemyState = EnemyState::targetSeen;
        faceFlat(target->transform()->position());
        if (isDied) return;
        const float now = eng::Time::time();
        // Two thresholds divide the pause between attacks. With attackEasyTime 1 and attackTime 3,
        // a soldier that attacked at 10 stands until 11, may close in until 13, then attacks
        // again.
        if (now - lastAttackTime > attackTime) {
            Attack();
            lastAttackTime = now;
            if (animator) animator->SetBool("Walk", false);
        } else if (canFollow && now - lastAttackTime > attackEasyTime) {
            const bool far = glm::distance(here, target->transform()->position()) > 3.f;
            if (far) stepForward();
            if (animator) animator->SetBool("Walk", far);
        }
        return;
    }
    enemyState = EnemyState::randomWalk;
    if (isDied) {
        if (animator) animator->SetBool("Walk", false);
        return;
    }
    faceFlat(movementTarget);
    stepForward();
    // Height is ignored, so a point 5 above and 1 to the side counts as reached, its flat distance
    // being 1.
    glm::vec3 d = movementTarget - transform()->position();
    d.y = 0.f;
    if (glm::length(d) < 2.f) movementTarget = getTargetDestination();
    if (animator) animator->SetBool("Walk", true);
}

void Enemy::faceFlat(const glm::vec3& at) {
    glm::vec3 d = at - transform()->position();
    d.y = 0.f;
    // A point straight above or below leaves no flat direction to normalize, so the soldier keeps
    // its rotation.
    if (glm::length(d) > 1e-4f)
        transform()->setRotation(eng::Transform::lookRotation(glm::normalize(d)));
}

void Enemy::stepForward() {
    // The forward vector has length 1, which makes the pace one unit per second: a 0.02 s frame
    // moves 0.02 units.
    const glm::vec3 step = transform()->forward() * eng::Time::deltaTime();
    if (character && character->enabled())
        character->Move(step);
    else
        transform()->setPosition(transform()->position() + step);
}

void Enemy::Attack() {
    if (animator) animator->SetTrigger("Shoot");
}

void Enemy::Fire() {
    if (isDied || bullet.empty()) return;
    if (animator) animator->poseNow();  // the muzzle's pose may be held back while unseen
    const eng::Transform* from = fireRoot ? fireRoot.get() : transform();
    eng::Instantiate(bullet, from->position(), from->rotation());
}

void Enemy::Dead() {
    if (animator) animator->SetBool("Dead", true);
}

void Enemy::GetHit(float damage) {
    // Hits on a body that is still present stop here; otherwise the kill would be recorded and
    // counted again.
    if (isDied) return;
    HP -= damage;
    if (HP <= 0.f) {
        isDied = true;
        // A dead soldier is no longer a target, and it counts as a soldier kill: the level's
        // soldier target includes every soldier its waves bring.
        gameObject()->tag = tags::Untagged;
        Dead();
        BattleRecord::noteKilled(transform()->root()->gameObject()->name);
        const glm::vec3 at = transform()->position() + glm::vec3(0.f, 2.f, 0.f);
        if (GameSceneController* c = findBattleController())
            c->IncrementEnemiesCountWithType(0, &at);
    } else if (animator) {
        animator->SetTrigger("GetHit");
    }
}

bool Enemy::isTargetSeen() const {
    if (!target) return false;
    eng::RaycastHit hit;
    // The line starts 1.5 above the soldier's position, not at its origin.
    const glm::vec3 from = transform()->position() + glm::vec3(0.f, 1.5f, 0.f);
    const glm::vec3 to = target->transform()->position();
    if (!eng::Physics::Linecast(from, to, &hit)) return true;
    // The soldier's own body and the target itself do not hide the target.
    const eng::GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
    // Roots are compared, so a collider on any child of either object also counts as its body.
    return o && (o->transform()->root() == transform()->root() ||
                 o->transform()->root() == target->transform()->root());
}

glm::vec3 Enemy::getTargetDestination() const {
    std::vector<glm::vec3> points;
    for (const auto& t : walkDestinations)
        if (t) points.push_back(t->position());
    // Avoids indexing an empty list when no destination is set.
    if (points.empty()) return transform()->position();
    // The upper bound is exclusive, which keeps the index valid. The point just reached can be
    // drawn again.
    return points[size_t(eng::Random::Range(0, int(points.size())))];
}

}  // namespace dm
