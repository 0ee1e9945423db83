#pragma once
// Scene-wide light, fog and sky settings used by Renderer3D.
#include <glm/glm.hpp>

namespace eng {

struct Lighting {
    glm::vec3 sunDirection{0.35f, -0.8f, 0.45f};   // direction the sunlight travels (world)
    glm::vec3 sunColour{1.0f, 0.96f, 0.88f};       // sunlight colour
    float sunIntensity = 1.0f;                     // sunlight multiplier
    glm::vec3 ambientColour{0.42f, 0.46f, 0.54f};  // light from every direction
    float hemisphere = 0.35f;                      // 0..1: how much darker downward faces get
    float rimStrength = 0.12f;                     // soft light on silhouettes, 0 = off
    bool fogEnabled = true;                        // linear distance fog on or off
    glm::vec3 fogColour{0.72f, 0.80f, 0.88f};      // colour far objects fade into
    float fogStart = 60.0f;                        // distance where fog begins
    float fogEnd = 260.0f;                         // distance of full fog
    glm::vec3 skyHorizon{0.74f, 0.83f, 0.92f};     // sky colour at the horizon
    glm::vec3 skyZenith{0.30f, 0.52f, 0.82f};      // sky colour straight up
    glm::vec3 skyGround{0.55f, 0.58f, 0.56f};      // colour below the horizon
    float sunDiscSize = 0.6f;                      // sun glow in the sky, 0 = none
    // Shadows from the sun: a depth map of the box below, seen along the sunlight, fitted
    // once to the box (the sun does not move), so only what stands in it casts and receives.
    // An empty box (max not above min) means no shadows.
    glm::vec3 shadowBoxMin{0.0f};  // world corner of the shadowed region, lowest x, y and z
    glm::vec3 shadowBoxMax{0.0f};  // the opposite corner
    float shadowStrength = 0.7f;   // 0..1: how much of the sunlight a shadow takes away
    int shadowMapSize = 2048;      // texels per side of the depth map
    bool shadows() const {
        return shadowBoxMax.x > shadowBoxMin.x && shadowBoxMax.z > shadowBoxMin.z &&
               shadowBoxMax.y >= shadowBoxMin.y && shadowStrength > 0.0f;
    }
};

}  // namespace eng
