/*
 * Builds two low-poly guns out of boxes, cylinders and a cone, each part hung on one root node
 * that goes back to the caller. buildGunModel picks the builder by kind; the builder makes the
 * root, then places the parts on it through kit::part. Meshes come from kit::cachedMesh under a
 * key, while colours are given per part, so a new colour needs no new key. All places are in the
 * root's space, with the barrel towards +X.
 */
#include "prefabs/GunModels.h"

#include "platform/graphics/MeshBuilder.h"
#include "scenes/SceneKit.h"

namespace dm::prefabs {
using namespace eng;

namespace {

// The key alone names the mesh; the size is not part of it. Give each new shape its own key, as
// two sizes under one key would ask the cache for the same entry.
kit::MeshPtr box(const std::string& key, glm::vec3 size) {
    return kit::cachedMesh("gun_box_" + key,
                           [size] { return kit::faceted(MeshBuilder::box(size)); });
}

kit::MeshPtr tube(const std::string& key, float radius, float length, int sides) {
    return kit::cachedMesh("gun_tube_" + key, [=] {
        return kit::faceted(MeshBuilder::cylinder(radius, length, sides));
    });
}

// Cylinders stand along Y; this turns one to lie along X.
constexpr glm::vec3 kAlongX{0, 0, 90};

const glm::vec4 kGunMetal{0.42f, 0.45f, 0.48f, 1};
const glm::vec4 kDarkMetal{0.24f, 0.26f, 0.28f, 1};
const glm::vec4 kOlive{0.36f, 0.4f, 0.24f, 1};
const glm::vec4 kWood{0.45f, 0.3f, 0.18f, 1};
const glm::vec4 kBrass{0.78f, 0.62f, 0.28f, 1};
const glm::vec4 kRed{0.7f, 0.18f, 0.14f, 1};

GameObject* machineGun(GameObject* parent, const std::string& name) {
    GameObject* root = kit::node(parent, name);
    kit::part(root, "Receiver", box("mg_receiver", {2.2f, 0.7f, 0.6f}), kGunMetal, {-0.4f, 0, 0});
    kit::part(root, "TopCover", box("mg_cover", {1.8f, 0.18f, 0.5f}), kDarkMetal,
              {-0.3f, 0.44f, 0});
    // Parts are placed by their centre: a length of 2.4 at x 1.9 runs from 0.7 to 3.1, so the
    // jacket starts at the receiver's front face (-0.4 + 1.1 = 0.7) and overlaps the barrel, which
    // starts at 3.05. Move one and the others must follow.
    kit::part(root, "Jacket", tube("mg_jacket", 0.22f, 2.4f, 10), kDarkMetal, {1.9f, 0.05f, 0},
              kAlongX);
    // Cooling holes along the jacket, as rings of a darker shade.
    for (int i = 0; i < 5; ++i)
        kit::part(root, "JacketRing", tube("mg_ring", 0.25f, 0.08f, 10), kGunMetal,
                  {1.0f + 0.45f * float(i), 0.05f, 0}, kAlongX);
    kit::part(root, "Barrel", tube("mg_barrel", 0.09f, 0.9f, 8), kGunMetal, {3.5f, 0.05f, 0},
              kAlongX);
    kit::part(root, "Muzzle", tube("mg_muzzle", 0.14f, 0.25f, 8), kDarkMetal, {3.95f, 0.05f, 0},
              kAlongX);
    kit::part(root, "Grip", box("mg_grip", {0.3f, 0.8f, 0.3f}), kWood, {-1.3f, -0.65f, 0},
              {0, 0, -12});
    kit::part(root, "Spades", box("mg_spades", {0.2f, 0.5f, 0.9f}), kDarkMetal, {-1.75f, 0, 0});
    kit::part(root, "AmmoBox", box("mg_ammo", {0.7f, 0.7f, 0.55f}), kOlive, {-0.2f, -0.4f, 0.6f});
    kit::part(root, "Belt", box("mg_belt", {0.5f, 0.12f, 0.3f}), kBrass, {-0.2f, 0.1f, 0.42f},
              {0, 0, -20});
    kit::part(root, "Sight", box("mg_sight", {0.12f, 0.35f, 0.08f}), kDarkMetal, {0.6f, 0.5f, 0});
    kit::part(root, "Mount", tube("mg_mount", 0.12f, 1.1f, 8), kDarkMetal, {-0.1f, -0.85f, 0});
    kit::part(root, "MountFoot", box("mg_foot", {1.2f, 0.12f, 1.2f}), kGunMetal, {-0.1f, -1.4f, 0});
    return root;
}

GameObject* rocketLauncher(GameObject* parent, const std::string& name) {
    GameObject* root = kit::node(parent, name);
    kit::part(root, "Tube", tube("rl_tube", 0.32f, 4.2f, 12), kOlive, {0.2f, 0, 0}, kAlongX);
    kit::part(root, "RearFlare", tube("rl_rear", 0.42f, 0.45f, 12), kDarkMetal, {-2.0f, 0, 0},
              kAlongX);
    kit::part(root, "FrontRing", tube("rl_front", 0.38f, 0.25f, 12), kDarkMetal, {2.25f, 0, 0},
              kAlongX);
    // The cone needs -90 where the cylinders take +90: a cylinder looks the same either way round,
    // but the cone's +Y end must turn to +X to point out of the tube.
    kit::part(root, "Warhead",
              kit::cachedMesh("gun_rl_warhead",
                              [] { return kit::faceted(MeshBuilder::cone(0.3f, 0.9f, 10)); }),
              kRed, {2.8f, 0, 0}, {0, 0, -90});
    kit::part(root, "Grip", box("rl_grip", {0.28f, 0.75f, 0.28f}), kDarkMetal, {0.3f, -0.6f, 0},
              {0, 0, -10});
    kit::part(root, "FrontGrip", box("rl_fgrip", {0.25f, 0.6f, 0.25f}), kDarkMetal,
              {1.2f, -0.5f, 0});
    kit::part(root, "Trigger", box("rl_trigger", {0.4f, 0.2f, 0.3f}), kGunMetal, {0.35f, -0.3f, 0});
    kit::part(root, "Sight", box("rl_sight", {0.7f, 0.35f, 0.2f}), kGunMetal, {0.6f, 0.45f, -0.2f});
    kit::part(root, "SightLens", tube("rl_lens", 0.1f, 0.05f, 8), kBrass, {0.98f, 0.5f, -0.2f},
              kAlongX);
    kit::part(root, "Strap", box("rl_strap", {2.6f, 0.06f, 0.1f}), kWood, {0.0f, 0.35f, 0.3f});
    return root;
}

}  // namespace

// The match is exact, and an unknown kind leaves parent as it was, since each root is created
// inside its own builder.
GameObject* buildGunModel(const std::string& kind, GameObject* parent, const std::string& name) {
    if (kind == "machinegun") return machineGun(parent, name);
    if (kind == "rocketlauncher") return rocketLauncher(parent, name);
    return nullptr;
}

}  // namespace dm::prefabs
