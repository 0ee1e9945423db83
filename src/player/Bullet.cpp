/*
 * Moves its object along its own z axis, then destroys it once two seconds of real time have
 * passed.
 */
#include "player/Bullet.h"

namespace dm {

void Bullet::Start() {
    startTime = eng::Time::realtimeSinceStartup();
}

void Bullet::Update() {
    if (eng::Time::realtimeSinceStartup() - startTime < 2.f)
        transform()->Translate(glm::vec3(0.f, 0.f, 0.8f * eng::Time::deltaTime()),
                               eng::Space::Self);
    else
        eng::Destroy(gameObject());
}

}  // namespace dm
