/*
 * Builds the player's side in code: the templates of his projectiles and their flash, and one rig
 * that holds the soldier, a turret, three mounted weapons and the main camera.
 * registerPlayerTemplates stores the builders under names; the launchers made by addGun hold those
 * names as strings, so a renamed template must be renamed at both ends. buildPlayerRig registers
 * the templates if needed, puts the weapons together from the mesh helpers, then fills the
 * AllGameControllers lists, whose order ties a controller to its camera. Of the controllers, the
 * soldier's alone starts switched on.
 */
#include "prefabs/PlayerPrefabs.h"
#include "prefabs/AirStrikePlanes.h"
#include "prefabs/PlayerPrefabBodies.h"

#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/ParticlePresets.h"
#include "content/ProceduralClips.h"
#include "core/Constants.h"
#include "core/Names.h"
#include "infantry/TargetLookAt.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/ui/TweenFOV.h"
#include "player/ActiveMuzzle.h"
#include "player/AllGameControllers.h"
#include "player/CameraRider.h"
#include "player/CharacterGunAmmo.h"
#include "player/CrossHairSwitch.h"
#include "player/Damage.h"
#include "player/GernadeAI.h"
#include "player/GernadeThrow.h"
#include "player/LauncherRounds.h"
#include "player/MouseLooking.h"
#include "player/MouseLookingMachine.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/MuzzleFlare.h"
#include "player/PlayerAnimationHandler.h"
#include "player/PlayerEventListener.h"
#include "player/PlayerHealth.h"
#include "player/TracerStreak.h"
#include "player/WeaponAmmoManagerCS.h"
#include "player/WeaponController.h"
#include "scenes/SceneKit.h"

namespace dm {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

// Palette of the player's side: olive drab, gunmetal, sand, khaki.
const vec4 kOlive{0.33f, 0.38f, 0.2f, 1.f};
const vec4 kOliveDark{0.24f, 0.28f, 0.15f, 1.f};
const vec4 kGunmetal{0.18f, 0.19f, 0.21f, 1.f};
const vec4 kSteel{0.42f, 0.44f, 0.46f, 1.f};
const vec4 kSand{0.72f, 0.64f, 0.46f, 1.f};
const vec4 kKhaki{0.55f, 0.5f, 0.34f, 1.f};
const vec4 kSkin = palette::skin;

// Tags the player's projectiles know: [0] enemy, [1] the player's bases, [2] obstacles.
const std::vector<std::string> kPlayerTargets{tags::Enemy, tags::Player, tags::Obstacle};
// The rig's own nodes carry several of these tags: the root and the soldier have Player, the
// camera MainCamera, the switch node WeaponManager, and flashes and trails Particle. Rounds start
// in the middle of them, so a new tagged part near a muzzle may need its tag added here.
const std::vector<std::string> kPlayerIgnores{tags::Player,   tags::WeaponManager, tags::MainCamera,
                                              tags::Particle, tags::SideCheck,     tags::BarToLook,
                                              tags::Shield};

mat4 at(const vec3& p) {
    return glm::translate(mat4(1.f), p);
}
// The turns apply to a point in the order Z, X, Y and the move comes last, since the matrix is
// built as move * Y * X * Z. Angles are in degrees. To place a part inside an already turned
// frame, multiply two calls, as the rocket's fins do.
mat4 at(const vec3& p, const vec3& eulerDeg) {
    mat4 m = glm::translate(mat4(1.f), p);
    m = glm::rotate(m, glm::radians(eulerDeg.y), vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(eulerDeg.x), vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(eulerDeg.z), vec3(0, 0, 1));
    return m;
}
// A cylinder lying along +Z.
mat4 alongZ(const vec3& p) {
    return at(p, {90.f, 0.f, 0.f});
}

eng::GameObject* child(eng::GameObject* parent, const std::string& name,
                       const vec3& localPos = vec3(0.f)) {
    return kit::node(parent, name, localPos);
}

// Makes a new mesh per call; the tracer and the muzzle star, which are spawned with each shot,
// share a static mesh instead. Pass faceted = false for unlit shapes, where flat facets would not
// show. The renderer is returned so that the caller can set its material.
eng::MeshRenderer* addModel(eng::GameObject* go, eng::Mesh mesh, bool faceted = true) {
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh =
        std::make_shared<eng::Mesh>(faceted ? eng::MeshBuilder::faceted(mesh) : std::move(mesh));
    return r;
}

// Glowing unlit look (tracers, flashes, exhaust).
eng::Material glow(const vec4& c) {
    // Emissive is the colour times 1.5 without its alpha, so {1, 0.55, 0.15} gives {1.5, 0.825,
    // 0.225}. Transparency is not set here; a caller that needs alpha to count must set it, as
    // buildMuzzleFlash does.
    eng::Material m;
    m.colour = c;
    m.emissive = vec3(c) * 1.5f;
    m.unlit = true;
    m.fog = false;
    return m;
}

// --- templates ---

void buildTracerLook(eng::GameObject& go) {
    // A stretched box trailing behind the bullet's nose: about one frame of its flight, so
    // a stream of rounds reads as a line of tracer. One mesh shared by every round.
    static const std::shared_ptr<eng::Mesh> streak = [] {
        // The box is 2.6 long and centred on z -1.3, so it runs from -2.6 to 0 and the object's
        // origin is the nose. At 180 units a second that length is flown in about 0.014 s.
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.07f, 0.07f, 2.6f}), at({0.f, 0.f, -1.3f}));
        return std::make_shared<eng::Mesh>(b.build());
    }();
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = streak;
    r->material = glow({1.f, 0.86f, 0.35f, 1.f});
    go.AddComponent<TracerStreak>();
}

void buildTracer(eng::GameObject& go) {
    buildTracerLook(go);
    auto* pd = go.AddComponent<eng::ProjectileDamage>();
    pd->damage = 0;
    pd->speed = 180.f;
    pd->lifeTime = 1.f;
    pd->ignoreTags = kPlayerIgnores;
}

// Reaches 180 * 1.6 = 288 units before its life runs out, and five hits add up to the 100 of one
// rocket. The speed matches buildTracer's and the streak's length is fitted to it, so change the
// three together.
void buildBulletNormal(eng::GameObject& go) {
    buildTracerLook(go);
    auto* pd = go.AddComponent<eng::ProjectileDamage>();
    pd->damage = 20;
    pd->speed = 180.f;
    pd->lifeTime = 1.6f;
    pd->targetTags = kPlayerTargets;
    pd->ignoreTags = kPlayerIgnores;
    if (eng::World::current().hasTemplate("hit_spark")) pd->impactEffect = "hit_spark";
    auto* d = go.AddComponent<Damage>();
    d->bulletType = Damage::BulletType::None;
}

void buildRocket(eng::GameObject& go) {
    eng::MeshBuilder b;
    b.append(eng::MeshBuilder::cylinder(0.07f, 0.7f, 8), alongZ({0.f, 0.f, -0.2f}), kOliveDark);
    b.append(eng::MeshBuilder::cone(0.07f, 0.22f, 8), alongZ({0.f, 0.f, 0.26f}), kSteel);
    // Read right to left: a fin is pushed 0.09 out along Y, then rolled about Z to 45, 135, 225 or
    // 315 degrees, then moved to the tail. With the two matrices swapped, the fins would cross at
    // one point 0.09 above the axis.
    for (int i = 0; i < 4; ++i)
        b.append(eng::MeshBuilder::box({0.02f, 0.14f, 0.16f}),
                 at({0.f, 0.f, -0.5f}, {0.f, 0.f, 45.f + 90.f * float(i)}) * at({0.f, 0.09f, 0.f}),
                 kGunmetal);
    addModel(&go, b.build());
    eng::GameObject* flame = child(&go, "exhaust", {0.f, 0.f, -0.65f});
    eng::MeshBuilder f;
    f.append(eng::MeshBuilder::cone(0.06f, 0.4f, 8), at({0.f, 0.f, 0.f}, {-90.f, 0.f, 0.f}));
    addModel(flame, f.build(), false)->material = glow({1.f, 0.55f, 0.15f, 1.f});
    eng::GameObject* trail = child(&go, "trail", {0.f, 0.f, -0.75f});
    trail->tag = tags::Particle;
    ParticlePresets::rocketTrail(*trail->AddComponent<eng::ParticleSystem>());

    // Slower than a bullet but longer-lived, so the reach is much the same: 70 * 4 = 280 units.
    // The 0.2 radius is the projectile's own; the blast's radius of 6 is set on Damage below.
    auto* pd = go.AddComponent<eng::ProjectileDamage>();
    pd->damage = 100;
    pd->speed = 70.f;
    pd->lifeTime = 4.f;
    pd->radius = 0.2f;
    pd->targetTags = kPlayerTargets;
    pd->ignoreTags = kPlayerIgnores;
    if (eng::World::current().hasTemplate("explosion_big")) pd->impactEffect = "explosion_big";
    auto* d = go.AddComponent<Damage>();
    d->isRocket = true;
    d->Explosive = true;
    d->ExplosionRadius = 6.f;
    d->ExplosionForce = 1000.f;
    d->bulletType = Damage::BulletType::None;
}

// A flat star of flame facing along +Z (white-hot at the heart, orange at the tips) and a
// short tongue of flame out along the barrel.
std::shared_ptr<eng::Mesh> muzzleStarMesh() {
    eng::Mesh m;
    const int points = 5;
    const vec4 heart(1.f, 0.98f, 0.85f, 1.f), tip(1.f, 0.55f, 0.12f, 0.f);
    // Adds one vertex and returns its index. It pushes to all three arrays at once, which keeps
    // them the same length, so add vertices only through it. The normals point to -Z, back towards
    // the gunner.
    auto vertex = [&](const vec3& p, const vec4& c) {
        m.positions.push_back(p);
        m.normals.push_back({0.f, 0.f, -1.f});
        m.colours.push_back(c);
        return uint32_t(m.positions.size() - 1);
    };
    const uint32_t centre = vertex({0.f, 0.f, 0.02f}, heart);
    std::vector<uint32_t> rim;
    // Ten rim points 36 degrees apart, even ones at radius 0.15 (tips) and odd ones at 0.045
    // (notches). Alpha falls from 1 at the heart to 0 at the tips; a notch, mixed 40 percent
    // towards the tip, has 0.6. In the loop below, the modulo joins point 9 back to point 0, which
    // closes the star.
    for (int i = 0; i < 2 * points; ++i) {
        const float a = glm::pi<float>() * float(i) / float(points);
        const float r = i % 2 ? 0.045f : 0.15f;
        rim.push_back(vertex({r * std::cos(a), r * std::sin(a), 0.f},
                             i % 2 ? glm::mix(heart, tip, 0.4f) : tip));
    }
    for (size_t i = 0; i < rim.size(); ++i)
        m.indices.insert(m.indices.end(), {centre, rim[i], rim[(i + 1) % rim.size()]});
    // The tongue: two crossed blades from the muzzle forward.
    for (int k = 0; k < 2; ++k) {
        const vec3 side = k ? vec3(0.f, 0.05f, 0.f) : vec3(0.05f, 0.f, 0.f);
        const uint32_t a = vertex(-side, heart), b = vertex(side, heart);
        const uint32_t c = vertex(vec3(0.f, 0.f, 0.32f), tip);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The arrays were filled by hand and not by MeshBuilder, so the bounds must be worked out from
    // them before the mesh is used.
    m.recalculateBounds();
    return std::make_shared<eng::Mesh>(std::move(m));
}

void buildMuzzleFlash(eng::GameObject& go) {
    go.tag = tags::Particle;
    static const std::shared_ptr<eng::Mesh> star = muzzleStarMesh();
    auto* r = go.AddComponent<eng::MeshRenderer>();
    r->mesh = star;
    // The emissive that glow() sets is cleared again, which leaves the look to the colour and the
    // vertex colours. The alpha-0 tips need transparent to fade out, and doubleSided is there
    // because the star and the tongue's blades are single sheets that can be seen from either
    // side.
    r->material = glow({1.f, 0.9f, 0.6f, 1.f});
    r->material.emissive = vec3(0.f);
    r->material.transparent = true;
    r->material.doubleSided = true;
    go.AddComponent<MuzzleFlare>();
    eng::GameObject* sparks = child(&go, "sparks");
    sparks->tag = tags::Particle;
    ParticlePresets::muzzleFlash(*sparks->AddComponent<eng::ParticleSystem>());
}

void buildGrenade(eng::GameObject& go) {
    // Drawn larger than life so that the throw reads from the gunner's view, with a lit fuse
    // and a thin trail of smoke along its arc.
    eng::MeshBuilder b;
    // The drawn body has a radius of 0.14, twice the 0.07 of the capsule that addGrenadeBody adds,
    // so resizing the model does not change how the grenade collides.
    b.append(eng::MeshBuilder::sphere(0.14f, 6, 8), mat4(1.f), kOliveDark);
    b.append(eng::MeshBuilder::cylinder(0.04f, 0.08f, 6), at({0.f, 0.16f, 0.f}), kSteel);
    b.append(eng::MeshBuilder::box({0.03f, 0.16f, 0.05f}),
             at({0.06f, 0.1f, 0.f}, {0.f, 0.f, -20.f}), kSteel);
    addModel(&go, b.build());
    eng::GameObject* fuse = child(&go, "fuse", {0.f, 0.22f, 0.f});
    eng::MeshBuilder fb;
    fb.append(eng::MeshBuilder::sphere(0.035f, 4, 6), mat4(1.f));
    addModel(fuse, fb.build(), false)->material = glow({1.f, 0.6f, 0.2f, 1.f});
    eng::GameObject* trail = child(&go, "trail", {0.f, 0.2f, 0.f});
    trail->tag = tags::Particle;
    auto* smoke = trail->AddComponent<eng::ParticleSystem>();
    ParticlePresets::rocketTrail(*smoke);
    // Set after the preset so that these values win: the grenade borrows the rocket's trail but
    // has its own rate and puff size.
    smoke->rateOverTime = 25.f;
    smoke->startSize = eng::FloatRange(0.12f, 0.2f);
    addGrenadeBody(go);
    auto* g = go.AddComponent<GernadeAI>();
    if (eng::World::current().hasTemplate("explosion_small")) g->effect = "explosion_small";
}

// --- rig parts ---

eng::ProjectileLauncher* addGun(eng::GameObject* muzzle, const std::string& projectile,
                                float interval, float spread) {
    // Common settings of the rig's firing launchers; callers change the result afterwards. The
    // soldier's rifle turns infiniteAmmo off and gets a magazine, and the missile slots swap the
    // sound. The interval is in seconds, the spread in degrees.
    auto* l = muzzle->AddComponent<eng::ProjectileLauncher>();
    l->projectile = projectile;
    l->fireInterval = interval;
    l->spread = spread;
    l->infiniteAmmo = true;
    l->targetTags = kPlayerTargets;
    l->ignoreTags = kPlayerIgnores;
    l->muzzleFlash = "muzzle_flash";
    l->muzzleFlashTime = 0.08f;  // the star's blink and the last of its sparks
    l->fireSound = eng::ClipLibrary::get(clips::heavy_gun_fire);
    return l;
}

// A launcher that only marks where its weapon points.
eng::ProjectileLauncher* addCrossHair(eng::GameObject* go, eng::Transform* muzzle) {
    auto* l = go->AddComponent<eng::ProjectileLauncher>();
    l->showCrossHair = true;
    l->muzzle = muzzle;
    return l;
}

MouseLookingMachineTovik* addAim(eng::GameObject* pivot, eng::Transform* cam) {
    // Sits on the pivot and turns that same pivot. The gun and the rocket pivot both get machineId
    // 1, as they are two weapons of one controller; the mounted weapons use their own ids 2 to 4.
    // buildMountedWeapon repeats the sensitivity and the limits, so a change here leaves the posts
    // as they were.
    auto* aimer = pivot->AddComponent<MouseLookingMachineTovik>();
    aimer->Rotation = pivot;
    aimer->sensitivityX = 1.2f;
    aimer->minimumY = -50.f;
    aimer->maximumY = 28.f;
    aimer->Cam = cam->gameObject();
    aimer->machineId = 1;
    return aimer;
}

eng::Mesh turretBaseMesh() {
    eng::MeshBuilder b;
    // Sandbag ring, tripod post and a turntable.
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(36.f * float(i) + 18.f);
        if (i == 0 || i == 9) continue;  // open to the rear for the gunner
        b.append(eng::MeshBuilder::capsule(0.22f, 0.9f, 8),
                 at({1.15f * std::sin(a), 0.22f, 1.15f * std::cos(a)},
                    {0.f, glm::degrees(a) + 90.f, 90.f}),
                 kSand);
        // The upper row is turned by a further 0.3 rad, about 17 degrees or nearly half of the
        // 36-degree step, so its bags lie over the joints of the row below.
        b.append(eng::MeshBuilder::capsule(0.2f, 0.8f, 8),
                 at({1.1f * std::sin(a + 0.3f), 0.58f, 1.1f * std::cos(a + 0.3f)},
                    {0.f, glm::degrees(a + 0.3f) + 90.f, 90.f}),
                 kKhaki);
    }
    b.append(eng::MeshBuilder::cylinder(0.4f, 0.08f, 12), at({0.f, 0.04f, 0.f}), kGunmetal);
    b.append(eng::MeshBuilder::cylinder(0.1f, 0.95f, 8), at({0.f, 0.5f, 0.f}), kGunmetal);
    for (int i = 0; i < 3; ++i)
        b.append(eng::MeshBuilder::box({0.06f, 0.7f, 0.06f}),
                 at({0.f, 0.28f, 0.f}, {0.f, 120.f * float(i), 0.f}) * at({0.f, 0.f, 0.22f}) *
                     at({0.f, 0.f, 0.f}, {-25.f, 0.f, 0.f}),
                 kGunmetal);
    // This head reaches from 0.95 to 1.05. The weapon pivots stand at 1.1 and the mount's yoke
    // hangs 0.12 below them, to 0.98, so the two overlap with no gap. Change the post's height
    // together with the pivots in buildPlayerRig and buildMountedWeapon.
    b.append(eng::MeshBuilder::cylinder(0.22f, 0.1f, 12), at({0.f, 1.0f, 0.f}), kSteel);
    return b.build();
}

eng::Mesh turretMountMesh() {
    eng::MeshBuilder b;
    // Yoke, shield plate with a sight notch, handles.
    b.append(eng::MeshBuilder::box({0.56f, 0.12f, 0.36f}), at({0.f, -0.06f, 0.f}), kOlive);
    b.append(eng::MeshBuilder::box({0.06f, 0.3f, 0.3f}), at({-0.26f, 0.08f, 0.f}), kOlive);
    b.append(eng::MeshBuilder::box({0.06f, 0.3f, 0.3f}), at({0.26f, 0.08f, 0.f}), kOlive);
    // Low plates, so the gunner's sight line stays over them.
    b.append(eng::MeshBuilder::box({0.5f, 0.36f, 0.05f}),
             at({-0.42f, -0.05f, 0.52f}, {0.f, -14.f, 0.f}), kOliveDark);
    b.append(eng::MeshBuilder::box({0.5f, 0.36f, 0.05f}),
             at({0.42f, -0.05f, 0.52f}, {0.f, 14.f, 0.f}), kOliveDark);
    b.append(eng::MeshBuilder::box({0.36f, 0.22f, 0.05f}), at({0.f, -0.1f, 0.58f}), kOliveDark);
    b.append(eng::MeshBuilder::box({0.5f, 0.04f, 0.06f}), at({0.f, 0.14f, 0.53f}), kOlive);
    for (float x : {-0.16f, 0.16f})
        b.append(eng::MeshBuilder::cylinder(0.03f, 0.34f, 6), alongZ({x, 0.02f, -0.52f}),
                 kGunmetal);
    return b.build();
}

// One barrel assembly of the twin gun: half receiver, barrel, cooling jacket.
eng::Mesh gunMesh(float side) {
    // side is -1 for the left gun and 1 for the right; it mirrors the x places. Along z the pieces
    // overlap: the jacket runs from 0.35 to 1.05, the barrel from 1.025 to 1.575 and the muzzle
    // ring ends at 1.59. The muzzle nodes are set by hand just in front, at z 1.62 on the same
    // barrel line, so lengths changed here must be changed there.
    eng::MeshBuilder b;
    b.append(eng::MeshBuilder::box({0.16f, 0.2f, 0.78f}), at({side * 0.1f, 0.1f, -0.02f}),
             kGunmetal);
    b.append(eng::MeshBuilder::box({0.1f, 0.14f, 0.14f}), at({side * 0.1f, -0.02f, 0.04f}),
             kGunmetal);
    b.append(eng::MeshBuilder::cylinder(0.05f, 0.7f, 10), alongZ({side * 0.1f, 0.12f, 0.7f}),
             kGunmetal);
    b.append(eng::MeshBuilder::cylinder(0.028f, 0.55f, 8), alongZ({side * 0.1f, 0.12f, 1.3f}),
             kSteel);
    b.append(eng::MeshBuilder::cylinder(0.04f, 0.06f, 8), alongZ({side * 0.1f, 0.12f, 1.56f}),
             kGunmetal);
    // Built with the left gun so that a pair gets it once. It stands at x 0, midway between the
    // guns, and a single-barrelled post, which builds just the left gun, has it too.
    if (side < 0.f) {
        // The sight rail sits on the left gun.
        b.append(eng::MeshBuilder::box({0.03f, 0.12f, 0.03f}), at({0.f, 0.26f, 0.3f}), kSteel);
        b.append(eng::MeshBuilder::box({0.12f, 0.03f, 0.03f}), at({0.f, 0.3f, 0.3f}), kSteel);
    }
    return b.build();
}

// Where the launcher's four tubes lie (pod space): two rows of two, round the launch point.
const vec3 kLauncherTubes[4] = {
    {-0.14f, 0.28f, 0.3f}, {0.14f, 0.28f, 0.3f}, {-0.14f, 0.02f, 0.3f}, {0.14f, 0.02f, 0.3f}};
// Tubes are placed by their middle at z 0.3, so they reach from -0.45 to 1.05. Rims, stripes and
// bores are worked out from this length; the clamps, the cradle and the launch point at z 0.9 are
// fixed numbers that do not follow it.
constexpr float kTubeLength = 1.5f;

// The rocket launcher seen over its back from the gunner's sight: four olive tubes with steel
// rims and dark bores, held in two clamps on a cradle, and a grip.
eng::Mesh rocketPodMesh() {
    const vec4 bore{0.04f, 0.04f, 0.04f, 1.f};
    const vec4 stripe{0.85f, 0.68f, 0.15f, 1.f};
    eng::MeshBuilder b;
    for (const vec3& t : kLauncherTubes) {
        b.append(eng::MeshBuilder::cylinder(0.115f, kTubeLength, 12), alongZ(t), kOlive);
        for (float end : {-0.5f, 0.5f})
            b.append(eng::MeshBuilder::cylinder(0.128f, 0.07f, 12),
                     alongZ(t + vec3(0.f, 0.f, end * kTubeLength)), kSteel);
        b.append(eng::MeshBuilder::cylinder(0.118f, 0.05f, 12),
                 alongZ(t + vec3(0.f, 0.f, 0.3f * kTubeLength)), stripe);
        // A dark disc stands in for the hole. Its centre is 0.79 behind the tube's, at z -0.49, so
        // its back face at -0.5 lies just past the rim's at -0.485 and shows from the gunner's
        // side.
        b.append(eng::MeshBuilder::cylinder(0.09f, 0.02f, 10),
                 alongZ(t - vec3(0.f, 0.f, 0.5f * kTubeLength + 0.04f)), bore);
    }
    for (float z : {-0.1f, 0.75f}) {
        b.append(eng::MeshBuilder::box({0.6f, 0.06f, 0.1f}), at({0.f, 0.43f, z}), kOliveDark);
        b.append(eng::MeshBuilder::box({0.6f, 0.06f, 0.1f}), at({0.f, -0.13f, z}), kOliveDark);
        for (float x : {-0.3f, 0.3f})
            b.append(eng::MeshBuilder::box({0.05f, 0.6f, 0.1f}), at({x, 0.15f, z}), kOliveDark);
    }
    b.append(eng::MeshBuilder::box({0.5f, 0.08f, 1.1f}), at({0.f, -0.19f, 0.3f}), kGunmetal);
    b.append(eng::MeshBuilder::box({0.08f, 0.22f, 0.1f}), at({0.4f, 0.05f, -0.05f}), kGunmetal);
    // The strip the round lamps sit on, on the rear clamp right of the sight line.
    b.append(eng::MeshBuilder::box({0.2f, 0.02f, 0.06f}), at({0.08f, 0.465f, -0.1f}), kGunmetal);
    return b.build();
}

// One of the mounted weapons 2 to 4: a sandbagged post with a gun on a pivot that its own
// touch aim turns, a missile slot beside the gun and a camera behind the sights.
struct MountedWeapon {
    WeaponController* weapons = nullptr;
    eng::GameObject* camera = nullptr;  // its camera rig, switched with the controller
};

struct MountedWeaponKind {
    const char* name;
    float interval;  // seconds between rounds
    float spread;    // degrees
    bool twin;       // two barrels that fire alternately
};

const MountedWeaponKind kMountedWeapons[] = {
    {"HeavyGunPost", 0.14f, 0.5f, false},  // controller 2
    {"TwinGunPost", 0.07f, 1.4f, true},    // controller 3
    {"MarksmanPost", 0.35f, 0.1f, false},  // controller 4
};

MountedWeapon buildMountedWeapon(eng::GameObject* root, int id) {
    // id must be 2, 3 or 4, which gives rows 0 to 2 of the table. A further weapon needs a row
    // there and a longer loop in buildPlayerRig.
    const MountedWeaponKind& kind = kMountedWeapons[id - 2];
    MountedWeapon out;
    eng::GameObject* post = child(root, kind.name);
    addModel(child(post, "base"), turretBaseMesh());
    eng::GameObject* pivot = child(post, "Pivot", {0.f, 1.1f, 0.f});
    addModel(child(pivot, "mount"), turretMountMesh());
    auto* look = pivot->AddComponent<MouseLookingMachine>();
    look->machineId = id;
    look->sensitivityX = 1.2f;
    look->minimumY = -50.f;
    look->maximumY = 28.f;
    std::vector<eng::Ref<eng::GameObject>> slots;
    eng::GameObject* missiles = child(pivot, "MissileSlot", {0.f, 0.25f, 0.6f});
    auto* missile = addGun(missiles, "bullet_rocket_Player", 0.6f, 0.f);
    missile->fireSound = eng::ClipLibrary::get(clips::missile_launch);
    // Missiles go in first because slot 0 is the missile or rocket slot in each of the rig's
    // controllers; the guns follow from slot 1.
    slots.emplace_back(missiles);
    // A single barrel uses side -1, which puts it at x -0.1, right under the sights camera at the
    // same x. The slot holds the gun node and not its muzzle, where the launcher sits.
    for (float side : kind.twin ? std::vector<float>{-1.f, 1.f} : std::vector<float>{-1.f}) {
        eng::GameObject* gun = child(pivot, side < 0 ? "gun_left" : "gun_right");
        addModel(gun, gunMesh(side));
        eng::GameObject* muzzle = child(gun, "muzzle", {side * 0.1f, 0.12f, 1.62f});
        addGun(muzzle, "bullet_normal", kind.interval, kind.spread);
        slots.emplace_back(gun);
    }
    // slots[1] is the left gun, present in both forms, and its first child is the muzzle, because
    // addModel puts the mesh on the gun node itself. Another child added to the gun before the
    // muzzle would take over the cross-hair.
    addCrossHair(pivot, slots[1]->transform()->children()[0]);
    out.camera = child(pivot, "SightsCamMount", {-0.1f, 0.78f, -1.6f});
    out.weapons = post->AddComponent<WeaponController>();
    out.weapons->WeaponLists = slots;
    out.weapons->doubleMachine = kind.twin;
    out.weapons->initialMissileCount = 0;
    // Built switched off, as the rig starts on the soldier. The camera mount hangs under the
    // post's pivot, so it goes off with the post and turns with the aim.
    post->SetActive(false);
    return out;
}

// The soldier's model and the limbs the rig hangs things on.
struct SoldierModel {
    eng::GameObject* model = nullptr;
    eng::GameObject* armL = nullptr;      // the grenade leaves from here
    eng::GameObject* handGuns = nullptr;  // holder of the two hand guns
    eng::GameObject* gun = nullptr;       // the rifle in the right hand
    eng::GameObject* pistol = nullptr;    // the second hand gun, shown instead of the rifle
};

SoldierModel buildSoldierModel(eng::GameObject* parent) {
    SoldierModel out;
    eng::GameObject* model = out.model = child(parent, "model");
    eng::GameObject* hips = child(model, "hips", {0.f, 0.95f, 0.f});
    {
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.36f, 0.2f, 0.22f}), mat4(1.f), kOliveDark);
        addModel(hips, b.build());
    }
    eng::GameObject* torso = child(hips, "torso", {0.f, 0.08f, 0.f});
    {
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.42f, 0.52f, 0.26f}), at({0.f, 0.28f, 0.f}), kOlive);
        b.append(eng::MeshBuilder::box({0.44f, 0.3f, 0.3f}), at({0.f, 0.34f, 0.01f}),
                 kKhaki);  // vest
        b.append(eng::MeshBuilder::box({0.3f, 0.34f, 0.14f}), at({0.f, 0.3f, -0.2f}),
                 kOliveDark);  // pack
        addModel(torso, b.build());
    }
    eng::GameObject* head = child(torso, "head", {0.f, 0.58f, 0.f});
    {
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.2f, 0.22f, 0.2f}), at({0.f, 0.12f, 0.f}), kSkin);
        b.append(eng::MeshBuilder::sphere(0.15f, 5, 8), at({0.f, 0.2f, 0.f}),
                 kOliveDark);  // helmet
        addModel(head, b.build());
    }
    eng::GameObject* armR = nullptr;
    for (float side : {-1.f, 1.f}) {
        eng::GameObject* arm =
            child(torso, side < 0 ? "arm_l" : "arm_r", {side * 0.27f, 0.5f, 0.f});
        (side < 0 ? out.armL : armR) = arm;
        // A limb's boxes hang down from its node (the arm's from 0 to -0.56), so turning the node
        // swings the limb from the shoulder or the hip and not round its middle.
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.12f, 0.56f, 0.12f}), at({0.f, -0.28f, 0.f}), kOlive);
        b.append(eng::MeshBuilder::box({0.1f, 0.1f, 0.1f}), at({0.f, -0.6f, 0.f}), kSkin);
        addModel(arm, b.build());
        eng::GameObject* leg =
            child(hips, side < 0 ? "leg_l" : "leg_r", {side * 0.1f, -0.05f, 0.f});
        eng::MeshBuilder l;
        l.append(eng::MeshBuilder::box({0.15f, 0.8f, 0.16f}), at({0.f, -0.4f, 0.f}), kOliveDark);
        l.append(eng::MeshBuilder::box({0.16f, 0.1f, 0.26f}), at({0.f, -0.86f, 0.05f}), kGunmetal);
        addModel(leg, l.build());
    }
    // The hand holds two guns, one shown at a time; slot 1 fires the shown one.
    eng::GameObject* handGuns = out.handGuns = child(armR, "HandGuns", {0.f, -0.6f, 0.05f});
    eng::GameObject* gun = out.gun = child(handGuns, "gun");
    {
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.07f, 0.12f, 0.6f}), at({0.f, 0.f, 0.22f}), kGunmetal);
        b.append(eng::MeshBuilder::box({0.05f, 0.16f, 0.06f}), at({0.f, -0.1f, 0.1f}), kGunmetal);
        b.append(eng::MeshBuilder::cylinder(0.02f, 0.3f, 6), alongZ({0.f, 0.02f, 0.6f}), kSteel);
        addModel(gun, b.build());
    }
    eng::GameObject* pistol = out.pistol = child(handGuns, "pistol");
    {
        eng::MeshBuilder b;
        b.append(eng::MeshBuilder::box({0.06f, 0.1f, 0.26f}), at({0.f, 0.f, 0.1f}), kGunmetal);
        b.append(eng::MeshBuilder::box({0.05f, 0.14f, 0.06f}), at({0.f, -0.1f, 0.02f}), kGunmetal);
        b.append(eng::MeshBuilder::cylinder(0.018f, 0.12f, 6), alongZ({0.f, 0.02f, 0.28f}), kSteel);
        addModel(pistol, b.build());
    }
    return out;
}

std::shared_ptr<eng::AnimatorController> soldierController() {
    // State and clip names differ in two places: throw plays the crouch clip and dance the run
    // clip. Walking follows the flag Walk both ways, and throw goes back to idle through its exit
    // time, while dance and die have no such exit. The trigger names, with the spelling Gernade,
    // must match the code that fires them.
    auto c = std::make_shared<eng::AnimatorController>();
    c->addState("idle", ProceduralClips::soldier("idle"));
    c->addState("walk", ProceduralClips::soldier("walk"));
    c->addState("fire", ProceduralClips::soldier("fire"));
    c->addState("die", ProceduralClips::soldier("die"));
    c->addState("throw", ProceduralClips::soldier("crouch"));
    c->addState("dance", ProceduralClips::soldier("run"));
    c->setDefaultState("idle");
    c->addTransition("idle", "walk").whenTrue("Walk");
    c->addTransition("walk", "idle").whenFalse("Walk");
    c->addTransition("throw", "idle").exitAt(0.9f);
    c->addAnyStateTransition("die").onTrigger("Die");
    c->addAnyStateTransition("throw").onTrigger("Gernade");
    for (const char* d : {"dance1", "dance2", "dance3"})
        c->addAnyStateTransition("dance").onTrigger(d);
    return c;
}

}  // namespace

void registerPlayerTemplates(eng::TemplateRegistry& r) {
    // Passes the address and not the value, so launchers can follow the current sound setting and
    // not the one at registration.
    eng::ProjectileLauncher::soundAllowed = &Constants::isSoundOn;
    r.add("bullet_normal", buildBulletNormal);
    r.add("bullet_rocket_Player", buildRocket);
    r.add("muzzle_flash", buildMuzzleFlash);
    r.add("tracer", buildTracer);
    r.add("gernade", buildGrenade);
    registerAirStrikeTemplates(r);
}

PlayerRig buildPlayerRig() {
    eng::TemplateRegistry& templates = eng::World::current().templates();
    // bullet_normal stands for the whole set: if it is there, none of the others are registered
    // here. Keep the templates together in registerPlayerTemplates so that this one test holds for
    // all.
    if (!templates.has("bullet_normal")) registerPlayerTemplates(templates);
    PlayerRig rig;
    eng::GameObject* root = rig.root = eng::GameObject::Create("AllGameControllers");
    root->tag = tags::Player;

    eng::World::current().batch([&] {
        // --- controller 0: the soldier ---
        eng::GameObject* soldier = child(root, "ThirdPersonPlayer");
        soldier->tag = tags::Player;
        const SoldierModel body = buildSoldierModel(soldier);
        eng::GameObject* model = body.model;
        auto* animator = model->AddComponent<eng::Animator>();
        animator->setController(soldierController());
        eng::Transform* hand = body.gun->transform();
        eng::GameObject* rifleMuzzle = child(hand->gameObject(), "muzzle", {0.f, 0.02f, 0.78f});
        auto* rifle = addGun(rifleMuzzle, "bullet_normal", 0.12f, 1.2f);
        // These lines must follow addGun, which sets infiniteAmmo to true. The chained assignment
        // also starts the magazine full: 30 rounds 0.12 s apart last about 3.5 s, then a reload
        // takes 1.5 s. The pistol below keeps its endless ammunition.
        rifle->magazineSize = rifle->ammoInMagazine = 30;
        rifle->reloadTime = 1.5f;
        rifle->infiniteAmmo = false;
        eng::GameObject* pistolMuzzle = child(body.pistol, "muzzle", {0.f, 0.02f, 0.36f});
        addGun(pistolMuzzle, "bullet_normal", 0.28f, 2.f);
        body.pistol->SetActive(false);
        // The rockets leave from the hand, whichever gun it shows.
        eng::GameObject* rpg = child(body.handGuns->transform()->parent()->gameObject(),
                                     "rocket_muzzle", {0.f, -0.5f, 0.65f});
        addGun(rpg, "bullet_rocket_Player", 1.2f, 0.f)->muzzleFlash = "muzzle_flash";

        auto* soldierWeapons = soldier->AddComponent<WeaponController>();
        soldierWeapons->WeaponLists = {rpg, body.handGuns};
        soldier->AddComponent<WeaponAmmoManagerCS>();
        auto* ammo = soldier->AddComponent<CharacterGunAmmo>();
        // The order is the reverse of WeaponLists above, rifle first and rockets second, and the
        // first entry is the rifle's muzzle, where its launcher sits, not the HandGuns holder.
        ammo->guns = {rifleMuzzle, rpg};
        auto* listener = soldier->AddComponent<PlayerEventListener>();
        listener->model = model->transform();
        listener->bullet = "bullet_normal";
        listener->bulletInitPoint = rifleMuzzle->transform();
        soldier->AddComponent<PlayerHealth>();
        addSoldierBody(*soldier);
        auto* anim = model->AddComponent<PlayerAnimationHandler>();
        anim->animator = animator;
        anim->guns = {body.gun, body.pistol};
        auto* thrower = model->AddComponent<GernadeThrow>();
        thrower->Gernade = "gernade";
        thrower->origin = body.armL->transform();
        eng::GameObject* soldierCam = child(soldier, "ShoulderCamMount", {0.55f, 1.75f, -2.4f});
        soldierCam->transform()->setLocalEulerAngles({8.f, 0.f, 0.f});
        // Dragging over the HUD's drag area turns the character and tilts its camera.
        auto* look = soldier->AddComponent<MouseLooking>();
        look->root = soldierCam->transform();
        look->minimumY = -30.f;
        look->maximumY = 30.f;

        // --- controller 1: the machine-gun turret with its rocket launcher ---
        eng::GameObject* turret = child(root, "MachineGunTurret");
        eng::GameObject* base = child(turret, "base");
        addModel(base, turretBaseMesh());
        // An empty node that fills the turret's place in allControllersCameras. The mounts that
        // give the view, gunCam and rocketCam, hang under the pivots instead, so that they turn
        // with the aim.
        eng::GameObject* camHolder = child(turret, "TurretCameras");

        eng::GameObject* miniGun = child(turret, "MiniGun", {0.f, 1.1f, 0.f});
        addModel(child(miniGun, "mount"), turretMountMesh());
        eng::GameObject* gunCam = child(miniGun, "SightsCamMount", {-0.1f, 0.78f, -1.6f});
        eng::GameObject* gunL = child(miniGun, "gun_left");
        addModel(gunL, gunMesh(-1.f));
        eng::GameObject* gunR = child(miniGun, "gun_right");
        addModel(gunR, gunMesh(1.f));
        eng::GameObject* muzzleL = child(gunL, "muzzle", {-0.1f, 0.12f, 1.62f});
        eng::GameObject* muzzleR = child(gunR, "muzzle", {0.1f, 0.12f, 1.62f});
        addGun(muzzleL, "bullet_normal", 0.09f, 0.8f);
        addGun(muzzleR, "bullet_normal", 0.09f, 0.8f);
        // Slots 1 and 2 are the gun assemblies; their launchers sit on the muzzles.
        addCrossHair(miniGun, muzzleL->transform());
        rig.gunAim = addAim(miniGun, gunCam->transform());

        // Same spot as MiniGun, so the two weapons can take turns on one post. The aim sits on
        // this pivot, while the switching off further down is done to the pod, which leaves the
        // pivot itself on.
        eng::GameObject* rocketPivot = child(turret, "RocketLauncher", {0.f, 1.1f, 0.f});
        eng::GameObject* pod = child(rocketPivot, "rocket_pod");
        addModel(pod, rocketPodMesh());
        eng::GameObject* rocketCam = child(pod, "RocketCamMount", {-0.1f, 0.66f, -1.3f});
        eng::GameObject* tubes = child(pod, "tubes", {0.f, 0.12f, 0.9f});
        auto* rounds = pod->AddComponent<LauncherRounds>();
        {
            static const std::shared_ptr<eng::Mesh> lampMesh = std::make_shared<eng::Mesh>(
                eng::MeshBuilder::faceted(eng::MeshBuilder::box({0.03f, 0.012f, 0.03f})));
            // Lamps stand at x 0.0125, 0.0575, 0.1025 and 0.1475, evenly about 0.08, the middle of
            // the strip in rocketPodMesh. They share a mesh but have a material each, so that one
            // lamp can change colour alone. The list runs from left to right.
            for (int i = 0; i < 4; ++i) {
                eng::GameObject* lamp =
                    child(pod, "round_lamp", {0.0125f + 0.045f * float(i), 0.48f, -0.1f});
                auto* r = lamp->AddComponent<eng::MeshRenderer>();
                r->mesh = lampMesh;
                r->material = glow({0.1f, 0.12f, 0.1f, 1.f});
                rounds->lamps.emplace_back(r);
            }
        }
        addCrossHair(pod, tubes->transform());
        rig.rocketAim = addAim(rocketPivot, rocketCam->transform());
        pod->SetActive(false);

        // Slot 0 fires missiles from the shown weapon: the pod, else the left gun.
        eng::GameObject* missiles = child(turret, "MissileSlot");
        // The slot is a node of its own, outside the pod and the guns, so hiding either weapon
        // does not switch its launcher off.
        auto* missileLauncher = addGun(missiles, "bullet_rocket_Player", 0.6f, 0.f);
        missileLauncher->fireSound = eng::ClipLibrary::get(clips::missile_launch);
        // The left gun is the starting muzzle because the pod begins hidden. In the ActiveMuzzle
        // list the tubes come first, as the pod takes preference while it is shown.
        missileLauncher->muzzle = muzzleL->transform();
        missiles->AddComponent<ActiveMuzzle>()->muzzles = {tubes->transform(),
                                                           muzzleL->transform()};

        auto* turretWeapons = turret->AddComponent<WeaponController>();
        rounds->weapons = turretWeapons;
        turretWeapons->WeaponLists = {missiles, gunL, gunR};
        turretWeapons->doubleMachine = true;
        turretWeapons->RocketLauncher = pod;
        gunCam->transform()->SetParent(gunCam->transform()->parent(), false);

        // --- controllers 2 to 4: the mounted weapons the HUD's pop-ups hand over ---
        std::vector<MountedWeapon> posts;
        for (int id = 2; id <= 4; ++id) posts.push_back(buildMountedWeapon(root, id));

        // --- the set, the camera, the cross-hair switch ---
        AllGameControllers* set = rig.controllers = root->AddComponent<AllGameControllers>();
        set->mainThirdPerson = soldier;
        set->allControllers = {soldierWeapons, turretWeapons};
        set->allControllersCameras = {soldierCam, camHolder};
        // allControllers and allControllersCameras run in parallel and must grow in step. Entries
        // 0 and 1 are the soldier and the turret, so the posts, built in the order 2, 3, 4, land
        // at the index that equals their id.
        for (const MountedWeapon& m : posts) {
            set->allControllers.emplace_back(m.weapons);
            set->allControllersCameras.emplace_back(m.camera);
        }
        set->MiniGun = miniGun->transform();
        set->RocketLauncher = rocketPivot->transform();
        set->R_L_CrossHair = pod->transform();
        set->MiniGun_Cam = gunCam;
        set->R_L_Cam = rocketCam;

        eng::GameObject* cam = child(root, "MainCamera");
        cam->tag = tags::MainCamera;
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->fieldOfView = 37.f;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 900.f;
        cam->AddComponent<eng::AudioListener>();
        auto* rider = cam->AddComponent<CameraRider>();
        // After the rider, so that a shake rides on the mount's pose.
        cam->AddComponent<eng::CameraShake>()->positionScale = 0.25f;
        // The character's shoulder stays last: its rig is out whenever controller 0 is.
        rider->mounts = {rocketCam->transform(), gunCam->transform()};
        for (const MountedWeapon& m : posts) rider->mounts.emplace_back(m.camera->transform());
        rider->mounts.emplace_back(soldierCam->transform());
        auto* zoom = rig.zoom = cam->AddComponent<eng::TweenFOV>();
        // The start equals the camera's fieldOfView of 37 set above; keep the two the same, or the
        // view would jump when the zoom begins. With ignoreTimeScale false the 0.35 s run in game
        // time. The tween stays off until code that holds rig.zoom enables it.
        zoom->from = 37.f;
        zoom->to = 30.f;
        zoom->duration = 0.35f;
        zoom->ignoreTimeScale = false;
        zoom->setTarget(rider);
        zoom->setEnabled(false);

        // The arrow over the deck that points at the level's target, once the battle shows it.
        eng::GameObject* arrow = child(root, "TargetArrow", {0.f, 3.3f, 8.f});
        {
            eng::MeshBuilder b;
            b.append(eng::MeshBuilder::cylinder(0.05f, 0.5f, 8), alongZ({0.f, 0.f, -0.1f}));
            b.append(eng::MeshBuilder::cone(0.14f, 0.3f, 10), alongZ({0.f, 0.f, 0.3f}));
            // Lit, with a little glow of its own: seen from behind its facets shade, so it
            // reads as a pointer and not as a flat yellow blot in the sky.
            eng::Material m;
            m.colour = {1.f, 0.72f, 0.12f, 1.f};
            m.emissive = vec3(0.25f, 0.17f, 0.02f);
            m.fog = false;
            addModel(arrow, eng::MeshBuilder::faceted(b.build()))->material = m;
        }
        // The soldier's listener gets the arrow here because the arrow is built long after it. The
        // arrow hangs from the root and not from the soldier, so it does not vanish when he is
        // switched off for another controller.
        listener->arrowPointer = arrow->AddComponent<TargetLookAt>();
        arrow->SetActive(false);

        eng::GameObject* manager = child(root, "WeaponManager");
        manager->tag = tags::WeaponManager;
        manager->AddComponent<CrossHairSwitch>()->controllers = set;

        // Only the selected controller is out; the set starts on the character.
        turret->SetActive(false);
        // camHolder is a child of the turret but is switched off in its own right: it is a
        // separate entry in the set's camera list and would otherwise come back on together with
        // the turret.
        camHolder->SetActive(false);
    });
    return rig;
}

}  // namespace dm
