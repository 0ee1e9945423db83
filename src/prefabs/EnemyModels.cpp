/*
 * Builds low-poly meshes of soldiers, vehicles, ships, aircraft and projectiles from coloured
 * boxes, cylinders, cones and spheres. A fill function appends the parts to a MeshBuilder; made or
 * madePitched runs it, facets the result and returns it as a shared constant mesh. DM_SHARED_MESH
 * wraps such a build in a function that keeps the mesh, so later calls return the same one. Shapes
 * with several levels of detail take their segment counts as parameters. Limbs, turrets, barrels
 * and rotors are separate meshes around their own origins, so each can be placed and turned by
 * itself.
 */
#include "prefabs/EnemyModels.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/MeshBuilder.h"
#include "platform/scene/Transform.h"
#include "scenes/SceneKit.h"

namespace dm::models {

namespace {

using eng::MeshBuilder;
using glm::mat4;
using glm::vec3;
using glm::vec4;

// Palette.
const vec4 kOlive{0.33f, 0.37f, 0.20f, 1.f};
const vec4 kOliveDark{0.22f, 0.25f, 0.14f, 1.f};
const vec4 kKhaki{0.62f, 0.55f, 0.36f, 1.f};
const vec4 kSkin = palette::skin;
// Several colours serve more parts than their names say: kBoot also colours belts and rifle
// stocks, and kTrack the tank's exhausts and muzzle brake. A change here recolours them all.
const vec4 kBoot{0.18f, 0.13f, 0.09f, 1.f};
const vec4 kGun{0.10f, 0.10f, 0.11f, 1.f};
const vec4 kTankGreen{0.38f, 0.41f, 0.24f, 1.f};
const vec4 kTankLight{0.46f, 0.48f, 0.30f, 1.f};
const vec4 kTrack{0.13f, 0.13f, 0.12f, 1.f};
const vec4 kRubber{0.08f, 0.08f, 0.08f, 1.f};
const vec4 kSand{0.72f, 0.63f, 0.44f, 1.f};
const vec4 kGlass{0.15f, 0.22f, 0.28f, 1.f};
const vec4 kHeli{0.24f, 0.29f, 0.23f, 1.f};
const vec4 kHeliBelly{0.34f, 0.38f, 0.31f, 1.f};
const vec4 kNavy{0.44f, 0.47f, 0.51f, 1.f};
const vec4 kNavyDark{0.30f, 0.32f, 0.36f, 1.f};
const vec4 kHullRed{0.48f, 0.16f, 0.12f, 1.f};
const vec4 kJet{0.56f, 0.59f, 0.63f, 1.f};
const vec4 kRed{0.80f, 0.10f, 0.08f, 1.f};
const vec4 kBlack{0.07f, 0.07f, 0.07f, 1.f};

mat4 T(const vec3& p) {
    return glm::translate(mat4(1.f), p);
}
// The rotation applies first and the move second, so a part turns about its own centre and p is
// where that centre ends up.
mat4 TR(const vec3& p, const vec3& eulerDeg) {
    return T(p) * glm::mat4_cast(eng::Transform::eulerToQuat(eulerDeg));
}
// The scale applies before the move, so s stretches the shape about its own centre and leaves p as
// given. A sphere of radius 1 with s {3.2, 1.1, 3.2} gets exactly those half axes.
mat4 TS(const vec3& p, const vec3& s) {
    return glm::scale(T(p), s);
}

// A box of a size at a position.
void box(MeshBuilder& b, const vec3& at, const vec3& size, const vec4& c) {
    b.append(MeshBuilder::box(size), T(at), c);
}
// A box turned by Euler degrees.
void boxR(MeshBuilder& b, const vec3& at, const vec3& size, const vec3& euler, const vec4& c) {
    b.append(MeshBuilder::box(size), TR(at, euler), c);
}
// A cylinder lying along +Z.
void tubeZ(MeshBuilder& b, const vec3& at, float r, float len, const vec4& c, int seg = 10) {
    // The builder's cylinder stands along Y, and a pitch of 90 degrees lays it along Z. It stays
    // centred on the given point: length 3.8 at z 1.9 runs from z 0 to 3.8.
    b.append(MeshBuilder::cylinder(r, len, seg), TR(at, {90.f, 0.f, 0.f}), c);
}
// A cylinder lying along X.
void tubeX(MeshBuilder& b, const vec3& at, float r, float len, const vec4& c, int seg = 12) {
    b.append(MeshBuilder::cylinder(r, len, seg), TR(at, {0.f, 0.f, 90.f}), c);
}

// Builds the mesh once and shares it; faceted for the flat low-poly look.
MeshPtr made(const std::function<void(MeshBuilder&)>& fill) {
    // Each call runs the fill and makes a new mesh. The sharing comes from whoever keeps the
    // pointer: the static in DM_SHARED_MESH or the map in tracer.
    MeshBuilder b;
    fill(b);
    return std::make_shared<const eng::Mesh>(MeshBuilder::faceted(b.build()));
}

// The same, with every vertex turned into the frame of a nozzle held at pitch -90.
MeshPtr madePitched(const std::function<void(MeshBuilder&)>& fill) {
    MeshBuilder inner;
    fill(inner);
    MeshBuilder b;
    // The inverse turn is baked into the vertices, so a node at pitch -90 cancels it and the model
    // appears as it was written, with +Z ahead. A barrel tip written at z 3.8 is stored at y -3.8,
    // and the node's pitch brings it back to z 3.8.
    b.append(inner.build(), glm::mat4_cast(glm::inverse(pitchedNozzleRotation())));
    return std::make_shared<const eng::Mesh>(MeshBuilder::faceted(b.build()));
}

// The static is set up on the first call and lives until the program ends. The body must be one
// expression whose commas all stand inside parentheses, as in made(...), because the preprocessor
// would split it at a comma protected only by braces.
#define DM_SHARED_MESH(fn, body)       \
    MeshPtr fn() {                     \
        static const MeshPtr m = body; \
        return m;                      \
    }

}  // namespace

// Nodes that carry a madePitched mesh must be held at this same rotation. Changing the angle here
// changes the baked vertices too, so a node with its own copy of the old angle would show its
// model tilted.
glm::quat pitchedNozzleRotation() {
    return eng::Transform::eulerToQuat({-90.f, 0.f, 0.f});
}

// ------------------------------------------------------------------ soldiers

DM_SHARED_MESH(soldierHips, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.f, 0.f}, {0.40f, 0.20f, 0.24f}, kOlive);
                   // The belt is 0.02 larger than the hips in width and depth, so it stands 0.01
                   // proud on each side instead of sharing their faces.
                   box(b, {0.f, 0.06f, 0.f}, {0.42f, 0.06f, 0.26f}, kBoot);  // belt
               }))

DM_SHARED_MESH(soldierTorso, made([](MeshBuilder& b) {
                   // The origin is at the waist: the body runs from y 0.02 to 0.58 and the neck
                   // from there to 0.66. The other torsos keep these heights, so they can be
                   // exchanged on the same skeleton.
                   box(b, {0.f, 0.30f, 0.f}, {0.46f, 0.56f, 0.26f}, kOlive);
                   box(b, {0.f, 0.32f, 0.02f}, {0.50f, 0.40f, 0.30f}, kKhaki);       // vest
                   box(b, {0.f, 0.24f, -0.19f}, {0.34f, 0.36f, 0.12f}, kOliveDark);  // pack
                   box(b, {0.f, 0.62f, 0.f}, {0.12f, 0.08f, 0.12f}, kSkin);          // neck
               }))

// The patrol's darker field uniform with a red arm band, and the older soldier's desert one.
DM_SHARED_MESH(patrolTorso, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.30f, 0.f}, {0.46f, 0.56f, 0.26f}, kOliveDark);
                   box(b, {0.f, 0.32f, 0.02f}, {0.50f, 0.40f, 0.30f}, kBlack);       // vest
                   box(b, {0.f, 0.24f, -0.19f}, {0.34f, 0.36f, 0.12f}, kOliveDark);  // pack
                   box(b, {0.f, 0.46f, 0.f}, {0.52f, 0.06f, 0.32f}, kRed);           // band
                   box(b, {0.f, 0.62f, 0.f}, {0.12f, 0.08f, 0.12f}, kSkin);          // neck
               }))

DM_SHARED_MESH(olderTorso, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.30f, 0.f}, {0.46f, 0.56f, 0.26f}, kSand);
                   box(b, {0.f, 0.32f, 0.02f}, {0.50f, 0.40f, 0.30f}, kKhaki);  // vest
                   box(b, {0.f, 0.62f, 0.f}, {0.12f, 0.08f, 0.12f}, kSkin);     // neck
               }))

// A red chevron that floats over a patrol's head, pointing down.
DM_SHARED_MESH(patrolMarker, made([](MeshBuilder& b) {
                   // The opposite rolls lower the inner ends and raise the outer ones. The inner
                   // ends meet near x 0 at about y -0.08, which makes the point of the chevron.
                   boxR(b, {-0.09f, 0.f, 0.f}, {0.26f, 0.07f, 0.02f}, {0.f, 0.f, -40.f}, kRed);
                   boxR(b, {0.09f, 0.f, 0.f}, {0.26f, 0.07f, 0.02f}, {0.f, 0.f, 40.f}, kRed);
               }))

// The helmet covers the crown of the head and the head the helmet's underside: neither hidden
// part is kept (the solids a little inside the flat faces that cut their curves).
static MeshPtr head(int rings, int headSegments, int helmetSegments, float inner) {
    return made([=](MeshBuilder& b) {
        const vec3 headAt{0.f, 0.13f, 0.f}, helmetAt{0.f, 0.20f, -0.01f};
        // These half axes must match the radius and scale of the helmet mesh below, since the cut
        // of the face is computed from them.
        const vec3 helmetAxes = 0.17f * vec3(1.f, 0.62f, 1.05f);
        const eng::Mesh face =
            MeshBuilder::placed(MeshBuilder::sphere(0.13f, rings, headSegments), T(headAt), kSkin);
        const eng::Mesh helmet =
            MeshBuilder::placed(MeshBuilder::sphere(0.17f, rings, helmetSegments),
                                TS(helmetAt, {1.f, 0.62f, 1.05f}), kOliveDark);
        // Each solid is cut against the full shape of the other, not against its cut mesh, so the
        // order of these two steps does not matter.
        b.append(MeshBuilder::withoutInside(face, kit::ellipsoid(helmetAt, helmetAxes * inner)));
        b.append(MeshBuilder::withoutInside(helmet, kit::ellipsoid(headAt, vec3(0.13f * inner))));
        // The band is centred just inside the head's radius of 0.13 and reaches z 0.135, so it
        // shows in front of the face.
        box(b, {0.f, 0.14f, 0.125f}, {0.16f, 0.03f, 0.02f}, kBlack);  // eyes band
    });
}

// A coarser sphere has flat faces that dip further below the true curve, so the cutting solid has
// to shrink more: 0.86 here, but 0.68 for the far head. A value too close to 1 would cut away
// surface that can still be seen and leave gaps.
DM_SHARED_MESH(soldierHead, head(6, 8, 10, 0.86f))
DM_SHARED_MESH(soldierHeadFar, head(3, 5, 6, 0.68f))

DM_SHARED_MESH(soldierArm, made([](MeshBuilder& b) {
                   // The origin is at the shoulder and the arm hangs down -Y, so turning the node
                   // swings the arm. The sleeves overlap by 0.01 at the elbow, which avoids a
                   // crack.
                   box(b, {0.f, -0.14f, 0.f}, {0.13f, 0.30f, 0.13f}, kOlive);
                   box(b, {0.f, -0.42f, 0.f}, {0.12f, 0.28f, 0.12f}, kOlive);
                   box(b, {0.f, -0.60f, 0.f}, {0.10f, 0.09f, 0.10f}, kSkin);
               }))

// Far away the upper and lower sleeve, and the thigh and shin, are one box each.
DM_SHARED_MESH(soldierArmFar, made([](MeshBuilder& b) {
                   // This box spans y 0.01 to -0.56, the same as the two sleeves it replaces, so
                   // the hand stays in place when the detail changes.
                   box(b, {0.f, -0.275f, 0.f}, {0.125f, 0.57f, 0.125f}, kOlive);
                   box(b, {0.f, -0.60f, 0.f}, {0.10f, 0.09f, 0.10f}, kSkin);
               }))

DM_SHARED_MESH(soldierLegFar, made([](MeshBuilder& b) {
                   box(b, {0.f, -0.41f, 0.f}, {0.16f, 0.82f, 0.17f}, kOlive);
                   box(b, {0.f, -0.88f, 0.04f}, {0.16f, 0.12f, 0.26f}, kBoot);
               }))

// Distant: the head and helmet as boxes, a limb or the rifle one box of its main colour.
DM_SHARED_MESH(soldierHeadDistant, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.12f, 0.f}, {0.2f, 0.22f, 0.22f}, kSkin);
                   box(b, {0.f, 0.23f, -0.01f}, {0.3f, 0.12f, 0.32f}, kOliveDark);  // helmet
               }))

DM_SHARED_MESH(soldierArmDistant, made([](MeshBuilder& b) {
                   box(b, {0.f, -0.32f, 0.f}, {0.12f, 0.64f, 0.12f}, kOlive);
               }))

DM_SHARED_MESH(soldierLegDistant, made([](MeshBuilder& b) {
                   // The box ends at y -0.94, exactly where the boots of the nearer legs end, so a
                   // soldier neither sinks nor floats when the meshes are exchanged.
                   box(b, {0.f, -0.47f, 0.f}, {0.16f, 0.94f, 0.17f}, kOlive);
               }))

DM_SHARED_MESH(soldierRifleDistant, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.f, 0.25f}, {0.06f, 0.12f, 0.9f}, kGun);
               }))

DM_SHARED_MESH(soldierLeg, made([](MeshBuilder& b) {
                   // The origin is at the hip. The thigh reaches down to y -0.48 and the shin
                   // starts at -0.46, so the two overlap at the knee.
                   box(b, {0.f, -0.24f, 0.f}, {0.17f, 0.48f, 0.18f}, kOlive);
                   box(b, {0.f, -0.64f, 0.f}, {0.15f, 0.36f, 0.16f}, kOlive);
                   box(b, {0.f, -0.88f, 0.04f}, {0.16f, 0.12f, 0.26f}, kBoot);
               }))

static MeshPtr rifle(int muzzleSegments) {
    return made([=](MeshBuilder& b) {
        box(b, {0.f, 0.f, 0.20f}, {0.06f, 0.09f, 0.62f}, kGun);              // receiver and barrel
        // The muzzle starts at z 0.47, inside the barrel box that ends at 0.51, and reaches 0.77.
        // It is the only round part, so it alone takes the segment count.
        tubeZ(b, {0.f, 0.02f, 0.62f}, 0.018f, 0.30f, kGun, muzzleSegments);  // muzzle
        box(b, {0.f, -0.10f, 0.24f}, {0.05f, 0.16f, 0.07f}, kGun);           // magazine
        box(b, {0.f, -0.03f, -0.16f}, {0.05f, 0.12f, 0.22f}, kBoot);         // stock
    });
}

DM_SHARED_MESH(soldierRifle, rifle(6))
DM_SHARED_MESH(soldierRifleFar, rifle(4))

DM_SHARED_MESH(bomberTorso, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.30f, 0.f}, {0.46f, 0.56f, 0.26f}, {0.12f, 0.12f, 0.14f, 1.f});
                   box(b, {0.f, 0.62f, 0.f}, {0.12f, 0.08f, 0.12f}, kSkin);
               }))

DM_SHARED_MESH(
    bomberVest, made([](MeshBuilder& b) {
        for (int i = 0; i < 4; ++i) {
            // The four sticks stand at x -0.17, -0.057, 0.056 and 0.169. With a diameter of 0.10
            // and a spacing of 0.113, a narrow gap of 0.013 stays between them. Heights are in the
            // frame of bomberTorso, so both meshes need the same origin.
            const float x = -0.17f + 0.113f * float(i);
            b.append(MeshBuilder::cylinder(0.05f, 0.28f, 8), T({x, 0.30f, 0.16f}), kRed);
        }
        box(b, {0.f, 0.30f, 0.15f}, {0.48f, 0.05f, 0.04f}, kBlack);                     // strap
        box(b, {0.08f, 0.42f, 0.19f}, {0.08f, 0.06f, 0.03f}, {1.f, 0.85f, 0.1f, 1.f});  // timer
    }))

// ------------------------------------------------------------------ tank

static MeshPtr hull(int wheelSegments) {
    return made([=](MeshBuilder& b) {
        box(b, {0.f, 1.05f, 0.f}, {3.0f, 0.9f, 6.2f}, kTankGreen);
        // The negative pitch turns the front face to look forward and up, which gives the slope of
        // the bow plate.
        boxR(b, {0.f, 1.10f, 3.25f}, {3.0f, 0.7f, 0.9f}, {-35.f, 0.f, 0.f}, kTankLight);  // glacis
        box(b, {0.f, 1.55f, -0.4f}, {2.6f, 0.12f, 4.6f}, kTankLight);                     // deck
        box(b, {0.f, 1.25f, -3.15f}, {2.8f, 0.5f, 0.2f}, kTrack);  // exhausts
        for (float side : {-1.f, 1.f}) {
            // The cut of the wheels below repeats this position and size. Change both together, or
            // the wheels are cut against a track that is no longer there.
            box(b, {side * 1.85f, 0.62f, 0.f}, {0.75f, 0.95f, 6.9f}, kTrack);      // track
            box(b, {side * 1.85f, 1.16f, 0.f}, {0.85f, 0.10f, 7.0f}, kTankGreen);  // skirt
            // Road wheels; the inner face of each lies inside the track.
            MeshBuilder wheels;
            // The wheels go into a builder of their own so that the cut touches only them and not
            // the hull and track already in b. Their centres run from z -2.6 to 2.6 in steps of
            // 1.04.
            for (int i = 0; i < 6; ++i)
                tubeX(wheels, {side * 2.24f, 0.48f, -2.6f + 1.04f * float(i)}, 0.36f, 0.06f,
                      kRubber, wheelSegments);
            // Each wheel spans 2.21 to 2.27 from the middle of the tank and the track ends at
            // 2.225, so only the outer part shows and the buried faces need not be drawn.
            b.append(MeshBuilder::withoutInside(
                wheels.build(), kit::box({side * 1.85f, 0.62f, 0.f}, {0.75f, 0.95f, 6.9f})));
        }
    });
}

DM_SHARED_MESH(tankHull, hull(12))
DM_SHARED_MESH(tankHullFar, hull(8))
DM_SHARED_MESH(tankHullDistant, hull(4))

DM_SHARED_MESH(
    tankTurret, madePitched([](MeshBuilder& b) {
        box(b, {0.f, 0.f, -0.2f}, {2.3f, 0.85f, 2.8f}, kTankLight);
        // The front wedge overlaps the main block, which ends at z 1.2, so its tilt opens no gap
        // between them.
        boxR(b, {0.f, 0.f, 1.25f}, {2.0f, 0.70f, 0.8f}, {-20.f, 0.f, 0.f}, kTankGreen);
        b.append(MeshBuilder::cylinder(0.35f, 0.35f, 10), T({0.55f, 0.55f, -0.5f}), kTankGreen);
        box(b, {0.f, 0.05f, -1.75f}, {1.9f, 0.55f, 0.7f}, kTankGreen);  // bustle
    }))

static MeshPtr barrel(int segments) {
    return madePitched([=](MeshBuilder& b) {
        // The barrel starts at the origin, inside the mantlet, so it turns about its root. With
        // the muzzle brake it ends at z 4.025, in the frame before the pitch is baked in.
        tubeZ(b, {0.f, 0.f, 1.9f}, 0.13f, 3.8f, kTankGreen, segments);
        tubeZ(b, {0.f, 0.f, 3.8f}, 0.19f, 0.45f, kTrack, segments);  // muzzle brake
        box(b, {0.f, 0.f, 0.1f}, {0.6f, 0.45f, 0.5f}, kTankLight);   // mantlet
    });
}

DM_SHARED_MESH(tankBarrel, barrel(10))
DM_SHARED_MESH(tankBarrelDistant, barrel(5))

MeshPtr roadWheel(float radius, float width) {
    return made([=](MeshBuilder& b) {
        tubeX(b, {0.f, 0.f, 0.f}, radius, width, kRubber, 12);
        // The hub is 10% wider than the tyre, so it stands out on both sides and its faces do not
        // coincide with the tyre's. At width 0.3 it is 0.33 wide, 0.015 proud on each side.
        tubeX(b, {0.f, 0.f, 0.f}, radius * 0.55f, width * 1.1f, kSand, 8);
    });
}

DM_SHARED_MESH(machineGun, made([](MeshBuilder& b) {
                   box(b, {0.f, 0.f, 0.f}, {0.16f, 0.18f, 0.5f}, kGun);
                   tubeZ(b, {0.f, 0.03f, 0.55f}, 0.04f, 0.7f, kGun, 6);
                   box(b, {0.f, -0.14f, -0.05f}, {0.06f, 0.3f, 0.06f}, kGun);  // post
               }))

// ------------------------------------------------------------------ humvee

DM_SHARED_MESH(
    humveeBody, made([](MeshBuilder& b) {
        box(b, {0.f, 0.95f, 0.f}, {2.2f, 0.75f, 4.6f}, kSand);
        boxR(b, {0.f, 1.28f, 1.7f}, {2.1f, 0.3f, 1.3f}, {8.f, 0.f, 0.f}, kSand);  // bonnet
        box(b, {0.f, 1.65f, -0.45f}, {2.0f, 0.65f, 2.2f}, kSand);                 // cabin
        // The cabin front is at z 0.65, and the pane starts there and reaches 0.69. The side
        // windows likewise start at the cabin wall, 1.0 from the middle, and stand 0.02 proud.
        box(b, {0.f, 1.68f, 0.67f}, {1.8f, 0.45f, 0.04f}, kGlass);                // windscreen
        for (float side : {-1.f, 1.f})
            box(b, {side * 1.01f, 1.68f, -0.45f}, {0.02f, 0.38f, 1.6f}, kGlass);  // windows
        box(b, {0.f, 2.05f, -0.6f}, {0.9f, 0.18f, 0.9f}, kOliveDark);             // turret ring
        box(b, {0.f, 0.75f, 2.35f}, {2.0f, 0.35f, 0.12f}, kBlack);                // grille
    }))

// ------------------------------------------------------------------ helicopter

// The body with its round parts of `segments` sides (the canopy and tubes a few fewer).
static MeshPtr heliBodyOf(int segments) {
    // The thinnest parts get segments - 4 sides, so 7 is the lowest useful value: it leaves three
    // sides for the skids. The canopy's ring count shrinks by the same amount.
    return made([=](MeshBuilder& b) {
        b.append(MeshBuilder::capsule(1.1f, 4.6f, segments), TR({0.f, 0.f, 0.6f}, {90.f, 0.f, 0.f}),
                 kHeli);
        b.append(MeshBuilder::sphere(0.95f, segments - 4, segments),
                 TS({0.f, 0.1f, 2.4f}, {1.f, 0.8f, 1.1f}), kGlass);
        box(b, {0.f, -0.55f, 0.6f}, {1.8f, 0.6f, 3.0f}, kHeliBelly);
        tubeZ(b, {0.f, 0.35f, -3.6f}, 0.3f, 4.6f, kHeli, segments - 2);              // tail boom
        boxR(b, {0.f, 1.0f, -5.8f}, {0.15f, 1.6f, 1.0f}, {-20.f, 0.f, 0.f}, kHeli);  // fin
        box(b, {0.f, 0.35f, -5.2f}, {2.0f, 0.08f, 0.6f}, kHeli);                     // stabiliser
        box(b, {0.f, 1.25f, 0.4f}, {0.8f, 0.4f, 1.6f}, kHeliBelly);                  // engine
        b.append(MeshBuilder::cylinder(0.12f, 0.5f, segments - 2), T({0.f, 1.6f, 0.5f}),
                 kGun);  // mast
        for (float side : {-1.f, 1.f}) {
            tubeZ(b, {side * 1.0f, -1.35f, 0.6f}, 0.07f, 3.6f, kGun, segments - 4);  // skid
            // The roll changes sign with the side, so both struts splay outwards. The foot of each
            // ends about 0.97 from the middle at y -1.38, which brings it onto the skid at 1.0 and
            // -1.35.
            boxR(b, {side * 0.85f, -1.05f, 1.6f}, {0.06f, 0.7f, 0.06f}, {0.f, 0.f, side * 20.f},
                 kGun);
            boxR(b, {side * 0.85f, -1.05f, -0.4f}, {0.06f, 0.7f, 0.06f}, {0.f, 0.f, side * 20.f},
                 kGun);
            box(b, {side * 1.45f, -0.35f, 0.9f}, {1.0f, 0.1f, 0.5f}, kHeli);  // stub wing
        }
    });
}

DM_SHARED_MESH(heliBody, heliBodyOf(10))
DM_SHARED_MESH(heliBodyDistant, heliBodyOf(7))

DM_SHARED_MESH(heliRotor, made([](MeshBuilder& b) {
                   // Both blades lie flat in the XZ plane and cross at the origin, so a turn about
                   // local Y spins the rotor in place.
                   box(b, {0.f, 0.f, 0.f}, {10.5f, 0.05f, 0.35f}, kBlack);
                   box(b, {0.f, 0.f, 0.f}, {0.35f, 0.05f, 10.5f}, kBlack);
                   b.append(MeshBuilder::cylinder(0.25f, 0.2f, 8), T({0.f, 0.05f, 0.f}), kGun);
               }))

DM_SHARED_MESH(heliTailRotor, made([](MeshBuilder& b) {
                   // These blades lie in the YZ plane and are thin along X, so the tail rotor
                   // spins about local X instead.
                   box(b, {0.f, 0.f, 0.f}, {0.05f, 1.8f, 0.18f}, kBlack);
                   box(b, {0.f, 0.f, 0.f}, {0.05f, 0.18f, 1.8f}, kBlack);
               }))

DM_SHARED_MESH(rocketPod, made([](MeshBuilder& b) {
                   tubeZ(b, {0.f, 0.f, 0.f}, 0.22f, 1.3f, kOliveDark, 8);
                   // The pod's front is at z 0.65; this dark disc reaches 0.68, so it covers the
                   // opening without sharing the front face.
                   tubeZ(b, {0.f, 0.f, 0.66f}, 0.16f, 0.04f, kBlack, 8);
               }))

// ------------------------------------------------------------------ ships

DM_SHARED_MESH(
    shipHull, made([](MeshBuilder& b) {
        box(b, {0.f, 0.55f, -0.5f}, {3.0f, 1.1f, 7.0f}, kNavy);
        // A square turned by 45 degrees shows its diagonal across the ship: 2.12 times 1.414 is
        // about 3.0, the width of the hull. A change of hull width needs a new side length. The
        // tip lies at about z 5.1.
        boxR(b, {0.f, 0.55f, 3.6f}, {2.12f, 1.1f, 2.12f}, {0.f, 45.f, 0.f}, kNavy);  // bow
        box(b, {0.f, 0.12f, 0.f}, {3.05f, 0.25f, 8.6f}, kHullRed);                   // waterline
        box(b, {0.f, 1.6f, -1.6f}, {2.0f, 1.0f, 2.4f}, kNavyDark);                   // cabin
        box(b, {0.f, 1.75f, -0.39f}, {1.8f, 0.35f, 0.04f}, kGlass);
        // The mast's foot is at y 2.1, the top of the cabin, and its head at 3.7.
        b.append(MeshBuilder::cylinder(0.08f, 1.6f, 6), T({0.f, 2.9f, -2.0f}), kGun);  // mast
        box(b, {0.f, 3.4f, -2.0f}, {0.9f, 0.08f, 0.08f}, kGun);
    }))

DM_SHARED_MESH(shipGun, made([](MeshBuilder& b) {
                   b.append(MeshBuilder::cylinder(0.55f, 0.4f, 10), T({0.f, 0.f, 0.f}), kNavyDark);
                   box(b, {0.f, 0.35f, 0.1f}, {0.8f, 0.4f, 0.9f}, kNavy);
                   tubeZ(b, {0.f, 0.38f, 1.2f}, 0.08f, 1.6f, kGun, 8);
               }))

DM_SHARED_MESH(
    aircraftBody, made([](MeshBuilder& b) {
        tubeZ(b, {0.f, 0.f, 0.f}, 0.75f, 11.f, kJet, 10);
        // The cone is centred on its position: with a height of 2.4 at z 6.7 it starts at 5.5,
        // where the fuselage ends, and has the same radius and segment count, so the edges meet.
        b.append(MeshBuilder::cone(0.75f, 2.4f, 10), TR({0.f, 0.f, 6.7f}, {90.f, 0.f, 0.f}), kJet);
        b.append(MeshBuilder::sphere(0.55f, 6, 8), TS({0.f, 0.6f, 3.4f}, {0.9f, 0.7f, 2.0f}),
                 kGlass);
        boxR(b, {0.f, -0.1f, -0.5f}, {11.f, 0.14f, 3.0f}, {0.f, 0.f, 0.f}, kJet);   // wings
        box(b, {0.f, -0.1f, -4.6f}, {4.4f, 0.1f, 1.4f}, kJet);                      // tailplane
        boxR(b, {0.f, 1.3f, -4.7f}, {0.14f, 2.4f, 1.8f}, {-25.f, 0.f, 0.f}, kJet);  // fin
        tubeZ(b, {0.f, 0.f, -5.7f}, 0.55f, 0.4f, kBlack, 10);                       // nozzle
        for (float side : {-1.f, 1.f}) {
            // The tips are slightly thicker than the wing and reach 5.55 against its 5.5, so the
            // red encloses the wing's end.
            box(b, {side * 5.3f, -0.1f, -0.3f}, {0.5f, 0.16f, 2.2f}, kRed);    // wing tips
            tubeZ(b, {side * 3.0f, -0.45f, 0.f}, 0.14f, 2.0f, kOliveDark, 6);  // missiles
        }
    }))

DM_SHARED_MESH(
    mainShipHull, made([](MeshBuilder& b) {
        box(b, {0.f, 1.2f, 0.f}, {7.0f, 2.4f, 30.f}, kNavy);
        // The bow follows the rule of the small ship: 4.95 times 1.414 gives the hull's width of
        // 7.0.
        boxR(b, {0.f, 1.2f, 16.2f}, {4.95f, 2.4f, 4.95f}, {0.f, 45.f, 0.f}, kNavy);  // bow
        box(b, {0.f, 0.2f, 1.5f}, {7.05f, 0.4f, 34.f}, kHullRed);
        box(b, {0.f, 3.6f, -3.f}, {4.5f, 2.4f, 8.f}, kNavyDark);  // superstructure
        box(b, {0.f, 5.6f, -4.f}, {3.0f, 1.6f, 4.f}, kNavyDark);  // bridge
        box(b, {0.f, 5.8f, -1.98f}, {2.8f, 0.5f, 0.05f}, kGlass);
        b.append(MeshBuilder::cylinder(0.9f, 3.0f, 10), T({0.f, 6.0f, -8.5f}),
                 kNavyDark);                                                          // funnel
        b.append(MeshBuilder::cylinder(0.15f, 5.0f, 6), T({0.f, 9.0f, -4.f}), kGun);  // mast
    }))

DM_SHARED_MESH(mainShipGun, madePitched([](MeshBuilder& b) {
                   b.append(MeshBuilder::cylinder(1.3f, 0.9f, 12), T({0.f, 0.f, 0.f}), kNavyDark);
                   box(b, {0.f, 0.6f, 0.2f}, {2.0f, 0.9f, 2.4f}, kNavy);
                   // The loop runs over the offsets of the twin barrels themselves, not over signs
                   // as in the other models. Each barrel starts inside the housing at z 1.0 and
                   // ends at 4.6.
                   for (float side : {-0.4f, 0.4f})
                       tubeZ(b, {side, 0.65f, 2.8f}, 0.14f, 3.6f, kGun, 8);
               }))

// ------------------------------------------------------------------ projectiles

// One mesh per size, shared by every round of that size (a round is built each time one is
// fired).
MeshPtr tracer(float length, float thickness) {
    static std::map<std::pair<float, float>, MeshPtr> sizes;
    // The lookup inserts an empty pointer for a new size. Keys compare as exact floats, so sizes
    // that differ by a rounding error get separate meshes, and entries stay until the program
    // ends.
    MeshPtr& m = sizes[{length, thickness}];
    if (!m)
        m = made([=](MeshBuilder& b) {
            box(b, {0.f, 0.f, 0.f}, {thickness, thickness, length}, {1.f, 1.f, 1.f, 1.f});
        });
    return m;
}

DM_SHARED_MESH(
    rocket, made([](MeshBuilder& b) {
        tubeZ(b, {0.f, 0.f, 0.f}, 0.09f, 1.0f, kOliveDark, 8);
        b.append(MeshBuilder::cone(0.09f, 0.3f, 8), TR({0.f, 0.f, 0.65f}, {90.f, 0.f, 0.f}), kRed);
        // Each plate passes right through the body and makes two fins, so two plates at 0 and 90
        // degrees give four.
        for (float a : {0.f, 90.f})
            boxR(b, {0.f, 0.f, -0.4f}, {0.4f, 0.02f, 0.2f}, {0.f, 0.f, a}, kGun);
    }))

DM_SHARED_MESH(wreck, made([](MeshBuilder& b) {
                   // The width and length match the tank hull's main box, and the tracks stand at
                   // the same 1.85 from the middle, so the wreck covers the same ground as the
                   // tank.
                   box(b, {0.f, 1.0f, 0.f}, {3.0f, 0.9f, 6.2f}, {0.16f, 0.14f, 0.12f, 1.f});
                   boxR(b, {0.3f, 1.9f, -0.6f}, {2.2f, 0.8f, 2.6f}, {0.f, 25.f, 8.f},
                        {0.10f, 0.09f, 0.08f, 1.f});
                   for (float side : {-1.f, 1.f})
                       box(b, {side * 1.85f, 0.55f, 0.f}, {0.75f, 0.9f, 6.9f}, kBlack);
               }))

// A parachute: a wide low dome of white and orange panels with its lines down to the harness.
DM_SHARED_MESH(parachuteCanopy, made([](MeshBuilder& b) {
                   b.append(MeshBuilder::sphere(1.f, 6, 10),
                            TS({0.f, 0.f, 0.f}, {3.2f, 1.1f, 3.2f}), vec4(0.92f, 0.9f, 0.86f, 1.f));
                   b.append(MeshBuilder::cylinder(1.f, 0.3f, 10),
                            TS({0.f, -0.15f, 0.f}, {3.0f, 1.f, 3.0f}),
                            vec4(0.9f, 0.45f, 0.15f, 1.f));
                   for (float a : {45.f, 135.f, 225.f, 315.f}) {
                       const float r = glm::radians(a);
                       // The angle is measured from +Z towards +X, hence the sine for x and the
                       // cosine for z.
                       const vec3 top{2.6f * std::sin(r), -0.3f, 2.6f * std::cos(r)};
                       const vec3 mid = top * 0.5f + vec3(0.f, -1.6f, 0.f);
                       // The lean is atan(1.3 / 2.6), about 26.6 degrees, and is the same for all
                       // four lines.
                       const float tilt = glm::degrees(std::atan2(2.6f * 0.5f, 2.6f));
                       // The lean is shared between pitch and roll so that the upper end points
                       // outwards along its own angle: at 45 degrees each gets about 18.8. The
                       // roll is negated because a positive one would tip the upper end towards
                       // -X.
                       boxR(b, mid, {0.03f, 3.0f, 0.03f},
                            {tilt * std::cos(r), 0.f, -tilt * std::sin(r)}, kBlack);
                   }
               }))

}  // namespace dm::models
