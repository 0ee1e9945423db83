#pragma once
// A camera component: field of view, clip planes, and conversions between the screen and
// the world. The main camera is the enabled one on the object tagged "MainCamera".
#include <glm/glm.hpp>

#include "platform/graphics/CameraMath.h"
#include "platform/scene/World.h"

namespace eng {

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;  // cameras draw in increasing depth
    ClearMode clearFlags = ClearMode::Sky;
    glm::vec4 backgroundColor{0.2f, 0.25f, 0.3f, 1.f};

    // The enabled camera tagged "MainCamera" (else the first enabled camera), or nullptr.
    static Camera* main();
    // Every enabled camera, in depth order.
    static std::vector<Camera*> allCameras();
    // Cameras are listed in the world's camera registry.
    static const void* trackedRegistry() { return registryKeyFor<Camera>(); }

    // Parameters for the renderer at the current screen size.
    CameraParams params() const;
    // Ray from a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    // Ray from a viewport point (0..1).
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    // Screen point (pixels, bottom-left) of a world point; z is the distance in front.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Viewport point (0..1) of a world point.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // World point at a screen point and distance z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    int pixelWidth() const;
    int pixelHeight() const;
};

}  // namespace eng
