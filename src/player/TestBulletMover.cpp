/*
 * Flies a bullet toward finalPos, or along its own z axis when finalPos is zero, and destroys it
 * after two seconds.
 */
#include "player/TestBulletMover.h"

#include "core/Names.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dm {

void TestBulletMover::Awake() {
    if (eng::GameObject* p = eng::GameObject::FindWithTag(tags::Player)) {
        auto* theirs = p->GetComponent<eng::Collider>();
        auto* mine = GetComponent<eng::Collider>();
        if (theirs && mine) eng::Physics::IgnoreCollision(theirs, mine);
    }
    startTime = eng::Time::realtimeSinceStartup();
}

void TestBulletMover::Update() {
    // Real time runs on at time scale 0, so a bullet can expire while the game stands still.
    if (eng::Time::realtimeSinceStartup() - startTime > 2.f) {
        eng::Destroy(gameObject());
        return;
    }
    const float d = speed * eng::Time::deltaTime();
    eng::Transform* t = transform();
    if (finalPos != glm::vec3(0.f)) {
        const glm::vec3 to = finalPos - t->position();
        const float len = glm::length(to);
        // The last step snaps to the target: with d = 0.5 and 0.3 left it lands exactly. This
        // branch also catches len = 0, which must not reach the division.
        t->setPosition(len <= d ? finalPos : t->position() + to / len * d);
    } else {
        t->Translate(glm::vec3(0.f, 0.f, d), eng::Space::Self);
    }
}

}  // namespace dm
