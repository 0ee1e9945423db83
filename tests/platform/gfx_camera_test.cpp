// Camera maths: projections, screen points and picking rays, left-handed +Z forward.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/CameraMath.h"

namespace {

using eng::CameraParams;

// The fixed viewport starts at 0, 0 and is 1280 by 720, so its centre is pixel (640, 360), the
// number the tests below compare with. A test that needs another viewport overwrites the field
// afterwards.
CameraParams makeCamera(glm::vec3 pos, glm::quat rot, bool ortho = false) {
    CameraParams c;
    c.position = pos;
    c.rotation = rot;
    c.fovDegrees = 60.0f;
    c.nearClip = 0.3f;
    c.farClip = 500.0f;
    c.viewport = {0.0f, 0.0f, 1280.0f, 720.0f};
    c.orthographic = ortho;
    c.orthoSize = 8.0f;
    return c;
}

// Takes away the part of d that runs along the ray and measures what is left. It needs a unit
// direction, and it treats the ray as an endless line: a point behind the origin can also give 0,
// so callers check the side themselves.
float distanceToRay(const eng::Ray& r, glm::vec3 p) {
    const glm::vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

glm::quat aboutY(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0));
}

TEST(GfxCamera, PointStraightAheadLandsInScreenCentreAtItsDistance) {
    const CameraParams cam = makeCamera({1, 2, 3}, aboutY(0));
    const glm::vec3 s = eng::worldToScreenPoint(cam, {1, 2, 13});
    EXPECT_NEAR(s.x, 640.0f, 1e-3f);
    EXPECT_NEAR(s.y, 360.0f, 1e-3f);
    // Depth is in world units along the view, not a 0 to 1 buffer value: 13 - 3 = 10.
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
}

TEST(GfxCamera, AxesAppearWhereALeftHandedViewPutsThem) {
    const CameraParams cam = makeCamera({0, 0, 0}, aboutY(0));
    EXPECT_GT(eng::worldToScreenPoint(cam, {2, 0, 10}).x, 640.0f) << "+X is on the right";
    EXPECT_LT(eng::worldToScreenPoint(cam, {-2, 0, 10}).x, 640.0f);
    EXPECT_GT(eng::worldToScreenPoint(cam, {0, 2, 10}).y, 360.0f)
        << "+Y is up (bottom-left origin)";
    // A point behind still gets a result; the sign of z is what tells a caller to ignore its x and
    // y.
    EXPECT_LT(eng::worldToScreenPoint(cam, {0, 0, -5}).z, 0.0f) << "behind the camera";

    // +90 degrees about Y turns +Z into +X: the camera now looks along +X, and its right is -Z.
    const CameraParams turned = makeCamera({0, 0, 0}, aboutY(90));
    EXPECT_NEAR(glm::length(eng::cameraForward(turned) - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    const glm::vec3 ahead = eng::worldToScreenPoint(turned, {10, 0, 0});
    EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
    EXPECT_GT(ahead.z, 0.0f);
    EXPECT_GT(eng::worldToScreenPoint(turned, {10, 0, -3}).x, 640.0f);
}

struct RoundTripCase {
    const char* name;
    glm::vec3 camPos;
    glm::quat camRot;
    bool ortho;
    eng::Viewport viewport;
    glm::vec3 point;
};

TEST(GfxCamera, WorldToScreenToRayPassesThroughThePoint) {
    // The right-hand rotation applies first: the camera pitches 25 degrees down about X, then
    // turns 35 degrees about Y.
    const glm::quat tilted = aboutY(35) * glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
    const RoundTripCase cases[] = {
        {"ahead", {0, 0, 0}, aboutY(0), false, {0, 0, 1280, 720}, {0, 0, 20}},
        {"off-centre", {0, 10, -20}, tilted, false, {0, 0, 1280, 720}, {4, 1, 3}},
        {"corner", {5, 3, 5}, aboutY(-120), false, {0, 0, 1280, 720}, {-8, 9, -1}},
        {"sub-viewport", {0, 5, 0}, tilted, false, {100, 50, 400, 300}, {2, 3, 9}},
        {"orthographic",
         {0, 30, 0},
         glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)),
         true,
         {0, 0, 1280, 720},
         {3, 0, -4}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraParams cam = makeCamera(c.camPos, c.camRot, c.ortho);
        cam.viewport = c.viewport;
        const glm::vec3 s = eng::worldToScreenPoint(cam, c.point);
        // Only a point in front has a picking ray that can reach it, so the test stops here rather
        // than report misleading distances.
        ASSERT_GT(s.z, 0.0f);
        const eng::Ray ray = eng::screenPointToRay(cam, s);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The allowance grows with depth because a small pixel error spreads with distance: at
        // depth 20 it is 0.001 * 21 = 0.021.
        EXPECT_LT(distanceToRay(ray, c.point), 1e-3f * (1.0f + s.z));
        EXPECT_GT(glm::dot(c.point - ray.origin, ray.direction), 0.0f) << "point is in front";
        // And back from the pixel plus depth to the same world point.
        const glm::vec3 back = eng::screenToWorldPoint(cam, s);
        EXPECT_LT(glm::length(back - c.point), 2e-3f * (1.0f + s.z));
    }
}

TEST(GfxCamera, CentreRayStartsOnTheNearPlaneAndLooksForward) {
    const CameraParams cam = makeCamera({3, 4, 5}, aboutY(90));
    const eng::Ray ray = eng::viewportPointToRay(cam, {0.5f, 0.5f, 0.0f});
    EXPECT_LT(glm::length(ray.direction - eng::cameraForward(cam)), 1e-5f);
    EXPECT_NEAR(glm::length(ray.origin - cam.position), cam.nearClip, 1e-4f);
    // Viewport corners open up by the vertical field of view.
    const eng::Ray top = eng::viewportPointToRay(cam, {0.5f, 1.0f, 0.0f});
    // Viewport (0.5, 1) is the middle of the top edge, so its ray leaves the centre ray by half
    // the vertical field: 60 / 2 = 30 degrees. The acos works on the bare dot product because both
    // directions are unit length.
    const float angle = glm::degrees(std::acos(glm::dot(top.direction, ray.direction)));
    EXPECT_NEAR(angle, cam.fovDegrees * 0.5f, 1e-2f);
}

TEST(GfxCamera, LookRotationPointsLocalZAtTheTarget) {
    // Some directions are not unit length, so lookRotation() must cope with any scale. The last
    // two point straight up and down, where the forward axis is parallel to the world's up.
    const glm::vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 1}, {-3, 2, -1}, {0, 1, 0}, {0, -1, 0}};
    for (const glm::vec3& d : dirs) {
        const glm::quat q = eng::lookRotation(d);
        EXPECT_LT(glm::length(q * glm::vec3(0, 0, 1) - glm::normalize(d)), 1e-5f);
        // For a vertical direction no roll is more upright than another, so only the forward axis
        // is checked. (0, -1, 1) has a normalised y of about -0.71 and does get the check.
        if (std::fabs(glm::normalize(d).y) < 0.99f) {
            EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f) << "stays upright";
        }
    }
}

}  // namespace
