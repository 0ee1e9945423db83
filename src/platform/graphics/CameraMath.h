#pragma once
// Camera maths shared by the renderer, picking and the UI: no GL, safe in headless runs.
// World is left-handed, +Y up, +Z forward, +X right; a camera looks along its local +Z.
// Screen points are pixels with the origin at the bottom-left, y up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// A pixel rectangle on the screen, origin at the bottom-left.
struct Viewport {
    float x = 0.0f;         // left edge in pixels
    float y = 0.0f;         // bottom edge in pixels
    float width = 1280.0f;  // width in pixels
    float height = 720.0f;  // height in pixels
};

// How a camera prepares its viewport before drawing.
enum class ClearMode {
    Sky,          // sky gradient from the lighting, depth cleared
    SolidColour,  // CameraParams::clearColour, depth cleared
    DepthOnly,    // keep the colour underneath, clear depth (overlay cameras)
    Nothing       // draw over what is there
};

// Everything the renderer needs to know about a camera for one frame.
struct CameraParams {
    glm::vec3 position{0.0f};                         // world position
    glm::quat rotation = glm::identity<glm::quat>();  // world rotation; looks along local +Z
    float fovDegrees = 60.0f;                         // vertical field of view
    float nearClip = 0.3f;                            // near plane distance
    float farClip = 1000.0f;                          // far plane distance
    float aspect = 0.0f;                              // width / height; 0 = from viewport
    bool orthographic = false;                        // parallel projection when set
    float orthoSize = 5.0f;                           // half the view height (orthographic)
    Viewport viewport;                                // target rectangle in pixels
    ClearMode clear = ClearMode::Sky;                 // what begin() clears
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};    // used by ClearMode::SolidColour
};

// A half-line in world space.
struct Ray {
    glm::vec3 origin{0.0f};                 // start point (on the near plane for camera rays)
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit direction
    // Point at distance t along the ray.
    glm::vec3 at(float t) const { return origin + direction * t; }
};

// Aspect ratio actually used: the explicit one or the viewport's.
float cameraAspect(const CameraParams& cam);
// World-to-view matrix (view space: +X right, +Y up, +Z forward).
glm::mat4 viewMatrix(const CameraParams& cam);
// View-to-clip matrix, OpenGL depth range (-1..1), left-handed.
glm::mat4 projectionMatrix(const CameraParams& cam);
// Projection times view.
glm::mat4 viewProjectionMatrix(const CameraParams& cam);
// Camera's forward (+Z), right (+X) and up (+Y) axes in world space.
glm::vec3 cameraForward(const CameraParams& cam);
glm::vec3 cameraRight(const CameraParams& cam);
glm::vec3 cameraUp(const CameraParams& cam);
// Pixel position (bottom-left origin) of a world point; z = distance along the view axis
// (negative when the point is behind the camera).
glm::vec3 worldToScreenPoint(const CameraParams& cam, const glm::vec3& world);
// Like worldToScreenPoint but x and y are 0..1 across the viewport.
glm::vec3 worldToViewportPoint(const CameraParams& cam, const glm::vec3& world);
// Ray from the camera through a pixel (bottom-left origin); z of the point is ignored.
Ray screenPointToRay(const CameraParams& cam, const glm::vec3& screen);
// Ray from the camera through a viewport point (0..1, bottom-left origin).
Ray viewportPointToRay(const CameraParams& cam, const glm::vec3& viewportPoint);
// World point for a pixel (bottom-left origin) at distance z along the view axis.
glm::vec3 screenToWorldPoint(const CameraParams& cam, const glm::vec3& screen);
// Rotation that looks along `forward` with `up` as the rough up direction (left-handed).
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Converts a bottom-left-origin screen point to the 2D layer's top-left origin and back.
glm::vec2 screenToTopLeft(const glm::vec2& screen, float screenHeight);
glm::vec2 topLeftToScreen(const glm::vec2& topLeft, float screenHeight);

}  // namespace eng
