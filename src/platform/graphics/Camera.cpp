/*
 * Adapts a scene camera component to the stateless functions of the camera maths. Each conversion
 * builds a fresh CameraParams from the transform, the public fields and the current screen size,
 * so nothing is cached and a change to any of them shows in the next call. The static lookups
 * search the current World instead.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace eng {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Component* k : World::current().registered(trackedRegistry())) {
        auto* c = static_cast<Camera*>(k);
        if (!World::visible(c) || !c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Only a fallback: the loop goes on because a tagged camera may come later in the
        // registry.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : World::current().findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

CameraParams Camera::params() const {
    CameraParams p;
    p.position = transform()->position();
    p.rotation = transform()->rotation();
    p.fovDegrees = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    // The viewport spans the whole screen; aspect stays 0, so cameraAspect derives it from here,
    // 1920 by 1080 giving about 1.78.
    p.viewport = Viewport{0.f, 0.f, float(Input::screenWidth()), float(Input::screenHeight())};
    p.clear = clearFlags;
    p.clearColour = backgroundColor;
    return p;
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    return screenPointToRay(params(), s);
}
Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    return viewportPointToRay(params(), v);
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    return worldToScreenPoint(params(), w);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
    return worldToViewportPoint(params(), w);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return screenToWorldPoint(params(), s);
}
int Camera::pixelWidth() const {
    return Input::screenWidth();
}
int Camera::pixelHeight() const {
    return Input::screenHeight();
}

}  // namespace eng
