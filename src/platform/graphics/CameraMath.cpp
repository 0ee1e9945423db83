/*
 * Builds view and projection matrices from CameraParams and maps points between world, viewport
 * and screen. Going out, a world point passes through both matrices to the viewport and is then
 * scaled to pixels. Coming back, a pixel becomes a viewport point and then a ray through the
 * inverse of the same matrices, so both directions agree. The functions keep no state, and
 * rotations are normalised at each use so that a drifted quaternion cannot add scale.
 */
#include "platform/graphics/CameraMath.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

float cameraAspect(const CameraParams& cam) {
    if (cam.aspect > 0.0f) return cam.aspect;
    // An empty viewport counts as square, which avoids a division by zero and a zero aspect in the
    // projection.
    if (cam.viewport.height <= 0.0f || cam.viewport.width <= 0.0f) return 1.0f;
    return cam.viewport.width / cam.viewport.height;
}

glm::mat4 viewMatrix(const CameraParams& cam) {
    // Inverse of the camera's world transform (translation then rotation, no scale).
    const glm::mat4 invRot = glm::mat4_cast(glm::conjugate(glm::normalize(cam.rotation)));
    // glm::translate multiplies on the right, so a point is first moved by -position and then
    // rotated into view space.
    return glm::translate(invRot, -cam.position);
}

glm::mat4 projectionMatrix(const CameraParams& cam) {
    const float aspect = cameraAspect(cam);
    // A perspective needs a near plane above zero and a far plane beyond it: 0 and 0 become 0.0001
    // and 0.0011.
    const float nearClip = std::max(cam.nearClip, 1e-4f);
    const float farClip = std::max(cam.farClip, nearClip + 1e-3f);
    if (cam.orthographic) {
        const float h = cam.orthoSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    // The projection divides by the tangent of half this angle, which is 0 at 0 degrees and
    // unbounded at 180.
    const float fov = glm::radians(std::clamp(cam.fovDegrees, 1e-2f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

glm::mat4 viewProjectionMatrix(const CameraParams& cam) {
    return projectionMatrix(cam) * viewMatrix(cam);
}

glm::vec3 cameraForward(const CameraParams& cam) {
    return glm::normalize(cam.rotation) * glm::vec3(0, 0, 1);
}
glm::vec3 cameraRight(const CameraParams& cam) {
    return glm::normalize(cam.rotation) * glm::vec3(1, 0, 0);
}
glm::vec3 cameraUp(const CameraParams& cam) {
    return glm::normalize(cam.rotation) * glm::vec3(0, 1, 0);
}

glm::vec3 worldToViewportPoint(const CameraParams& cam, const glm::vec3& world) {
    const glm::vec4 viewPos = viewMatrix(cam) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(cam) * viewPos;
    float w = clip.w;
    // In perspective, w is 0 for a point level with the camera; the nudge keeps its sign and
    // avoids dividing by zero.
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    const glm::vec2 ndc = glm::vec2(clip.x, clip.y) / w;
    // Maps -1..1 to 0..1. The z is view-space depth rather than clip depth, which is what
    // screenToWorldPoint takes back.
    return glm::vec3(ndc * 0.5f + 0.5f, viewPos.z);
}

glm::vec3 worldToScreenPoint(const CameraParams& cam, const glm::vec3& world) {
    const glm::vec3 v = worldToViewportPoint(cam, world);
    return glm::vec3(cam.viewport.x + v.x * cam.viewport.width,
                     cam.viewport.y + v.y * cam.viewport.height, v.z);
}

Ray viewportPointToRay(const CameraParams& cam, const glm::vec3& viewportPoint) {
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix(cam));
    const glm::vec2 ndc = glm::vec2(viewportPoint) * 2.0f - 1.0f;
    // Unprojects the two ends of the depth range, -1 near and 1 far; this serves perspective and
    // orthographic cameras alike.
    glm::vec4 nearPt = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPt = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPt /= nearPt.w;
    farPt /= farPt.w;
    Ray ray;
    ray.origin = glm::vec3(nearPt);
    const glm::vec3 d = glm::vec3(farPt) - glm::vec3(nearPt);
    const float len = glm::length(d);
    ray.direction = len > 0.0f ? d / len : cameraForward(cam);
    return ray;
}

Ray screenPointToRay(const CameraParams& cam, const glm::vec3& screen) {
    const float w = cam.viewport.width > 0.0f ? cam.viewport.width : 1.0f;
    const float h = cam.viewport.height > 0.0f ? cam.viewport.height : 1.0f;
    return viewportPointToRay(
        cam, glm::vec3((screen.x - cam.viewport.x) / w, (screen.y - cam.viewport.y) / h, 0.0f));
}

glm::vec3 screenToWorldPoint(const CameraParams& cam, const glm::vec3& screen) {
    // Walk the pixel's ray until its view-space depth equals the requested distance.
    const Ray ray = screenPointToRay(cam, screen);
    const glm::vec3 fwd = cameraForward(cam);
    // The ray starts on the near plane, so that depth is already covered. With near 0.3, z 10 and
    // perUnit 0.5, the distance is 9.7 / 0.5 = 19.4.
    const float startDepth = glm::dot(ray.origin - cam.position, fwd);
    const float perUnit = glm::dot(ray.direction, fwd);
    if (std::fabs(perUnit) < 1e-7f) return ray.origin;
    return ray.at((screen.z - startDepth) / perUnit);
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-7f) return glm::identity<glm::quat>();
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);  // left-handed: up x forward = right
    // Up parallel to forward gives no right axis, so world Z stands in: looking along +Y yields
    // right -X and up +Z. If forward lies along Z as well, X is used.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    // Recomputed from f and r, so the axes are perpendicular even when the given up was only
    // rough.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local X, Y, Z in world space
    return glm::normalize(glm::quat_cast(m));
}

glm::vec2 screenToTopLeft(const glm::vec2& screen, float screenHeight) {
    // The flip is its own inverse: at height 720, y 100 becomes 620 and 620 becomes 100 again.
    return glm::vec2(screen.x, screenHeight - screen.y);
}

glm::vec2 topLeftToScreen(const glm::vec2& topLeft, float screenHeight) {
    return glm::vec2(topLeft.x, screenHeight - topLeft.y);
}

}  // namespace eng
