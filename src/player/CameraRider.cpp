/*
 * Copies the world pose of the first active mount onto this object each LateUpdate, and passes
 * field-of-view reads and writes to the camera on the same object.
 */
#include "player/CameraRider.h"

#include "platform/graphics/Camera.h"

namespace dm {

eng::Transform* CameraRider::activeMount() const {
    for (const auto& m : mounts)
        if (eng::Transform* t = m.get())
            if (t->gameObject()->activeInHierarchy()) return t;
    return nullptr;
}

void CameraRider::LateUpdate() {
    // With no active mount the last pose stays, so the view holds still instead of jumping.
    if (eng::Transform* m = activeMount()) {
        transform()->setPosition(m->position());
        transform()->setRotation(m->rotation());
    }
}

float CameraRider::fieldOfView() const {
    const auto* cam = GetComponent<eng::Camera>();
    return cam ? cam->fieldOfView : 60.f;
}

void CameraRider::setFieldOfView(float degrees) {
    if (auto* cam = GetComponent<eng::Camera>()) cam->fieldOfView = degrees;
}

}  // namespace dm
