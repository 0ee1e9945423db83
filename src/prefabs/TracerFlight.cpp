/*
 * Moves the object by speed times the step time, through its Rigidbody if it has one, otherwise by
 * setting the transform directly.
 */
#include "prefabs/TracerFlight.h"

#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace dm {

void TracerFlight::Start() {
    eng::Destroy(gameObject(), lifetime);
}

void TracerFlight::FixedUpdate() {
    const glm::vec3 next =
        transform()->position() + transform()->forward() * (speed * eng::Time::deltaTime());
    if (eng::Rigidbody* rb = GetComponent<eng::Rigidbody>())
        rb->MovePosition(next);
    else
        transform()->setPosition(next);
}

}  // namespace dm
