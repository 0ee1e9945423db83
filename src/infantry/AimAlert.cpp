#include "infantry/AimAlert.h"

#include "core/Names.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace dm {

namespace {

bool isEnemy(const eng::GameObject* o) {
    return o && (o->CompareTag(tags::Enemy) ||
                 o->transform()->root()->gameObject()->CompareTag(tags::Enemy));
}

}  // namespace

void AimAlert::FixedUpdate() {
    if (!eng::Camera::main()) return;
    const eng::Camera* cam = lookingCam ? lookingCam.get() : eng::Camera::main();
    // The cross-hair's own place on screen: an interface element counts from the top-left,
    // the camera from the bottom-left; a cross-hair in the world is projected.
    glm::vec2 centre;
    if (const eng::RectTransform* rect = GetComponent<eng::RectTransform>()) {
        const glm::vec2 c = rect->screenCenter();
        centre = {c.x, float(cam->pixelHeight()) - c.y};
    } else {
        centre = glm::vec2(cam->WorldToScreenPoint(transform()->position()));
    }
    const eng::Ray ray = cam->ScreenPointToRay(glm::vec3(centre, 0.f));
    eng::RaycastHit hit;
    const bool onEnemy = eng::Physics::Raycast(ray.origin, ray.direction, &hit) && hit.collider &&
                         isEnemy(hit.collider->gameObject());
    if (aim) aim->color = onEnemy ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(1.f);
}

}  // namespace dm
