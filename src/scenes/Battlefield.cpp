#include "scenes/Battlefield.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "battle/BaseDamageHandler.h"
#include "battle/EnvironmentHandler.h"
#include "battle/FiringPosition.h"
#include "battle/ShieldDetection.h"
#include "content/ParticlePresets.h"
#include "content/ProceduralClips.h"
#include "core/Names.h"
#include "hud/PLayGameWonSOund.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/SceneLighting.h"
#include "platform/graphics/StaticBatch.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/UIImage.h"
#include "player/ChangeMaterial.h"
#include "player/GroundSurface.h"
#include "player/ObstacleExplosion.h"
#include "player/PlayerFakeAnim.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneSolids.h"

namespace dm {

using eng::GameObject;
using eng::Mesh;
using eng::MeshBuilder;
using MeshPtr = std::shared_ptr<const Mesh>;

namespace {

// --- small builders (the shared kit, with the field's yaw-only groups) ----------------

using kit::faceted;
using kit::smooth;

GameObject* group(GameObject* parent, const std::string& name, glm::vec3 pos = glm::vec3(0.f),
                  float yaw = 0.f) {
    return kit::node(parent, name, pos, {0.f, yaw, 0.f});
}

// Makes an object solid: a static box collider and an obstacle for the walkers.
void solid(GameObject* go, glm::vec3 size, glm::vec3 centre = glm::vec3(0.f),
           bool navObstacle = true) {
    addSolidBox(go, size, centre, navObstacle);
}

// Lies flat on the ground: takes shadows, casts none (the depth map stays cheap).
GameObject* flat(GameObject* go) {
    if (auto* r = go->GetComponent<eng::MeshRenderer>()) r->material.castsShadow = false;
    return go;
}

// A deterministic scatter, so the field looks the same on every run.
struct Scatter {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Distance in the ground plane from p to the segment ab.
float distToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t =
        glm::dot(ab, ab) > 0.f ? glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// A placement: position, then yaw, pitch and roll in degrees, then scale.
glm::mat4 at(glm::vec3 p, glm::vec3 euler = glm::vec3(0.f), glm::vec3 scale = glm::vec3(1.f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), p);
    m = glm::rotate(m, glm::radians(euler.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(euler.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(euler.z), glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

// --- colours ------------------------------------------------------------------------------

const glm::vec4 kGrass(0.40f, 0.50f, 0.27f, 1), kGrassDark(0.31f, 0.42f, 0.22f, 1);
const glm::vec4 kDirt(0.56f, 0.47f, 0.33f, 1), kRoad(0.44f, 0.40f, 0.35f, 1);
const glm::vec4 kConcrete(0.62f, 0.61f, 0.56f, 1), kConcreteDark(0.45f, 0.44f, 0.41f, 1);
const glm::vec4 kSand(0.70f, 0.62f, 0.43f, 1), kWood(0.42f, 0.30f, 0.19f, 1);
const glm::vec4 kRock(0.50f, 0.49f, 0.47f, 1), kLeaf(0.19f, 0.36f, 0.21f, 1);
const glm::vec4 kMetal(0.36f, 0.38f, 0.36f, 1), kOlive(0.38f, 0.41f, 0.26f, 1);

// The battle's sun, sky and fog: day or dusk by mission, and the air of each look (a cold
// white haze over snow, warm dust over the desert). The sun's shadows cover the field from
// just behind the compound to the far edge.
eng::Lighting battleLighting(int mission, const std::string& look) {
    eng::Lighting l;
    const bool dusk = mission == 2;
    if (dusk) {
        l.sunDirection = glm::normalize(glm::vec3(-0.6f, -0.35f, 0.7f));
        l.sunColour = {1.0f, 0.72f, 0.5f};
        l.sunIntensity = 0.85f;
        l.ambientColour = {0.32f, 0.34f, 0.46f};
        l.fogColour = {0.52f, 0.50f, 0.58f};
        l.skyHorizon = {0.86f, 0.62f, 0.48f};
        l.skyZenith = {0.20f, 0.24f, 0.45f};
    } else {
        l.sunDirection = glm::normalize(glm::vec3(0.4f, -0.75f, 0.5f));
        l.sunColour = {1.0f, 0.95f, 0.86f};
        l.ambientColour = {0.44f, 0.47f, 0.54f};
        l.fogColour = {0.74f, 0.80f, 0.86f};
        l.skyHorizon = {0.76f, 0.84f, 0.92f};
        l.skyZenith = {0.32f, 0.54f, 0.84f};
    }
    l.fogStart = 90.f;
    l.fogEnd = 380.f;
    if (look == "snow") {
        l.sunIntensity = dusk ? 0.75f : 0.85f;
        l.ambientColour = dusk ? glm::vec3(0.40f, 0.42f, 0.54f) : glm::vec3(0.56f, 0.59f, 0.66f);
        l.fogColour = dusk ? glm::vec3(0.64f, 0.62f, 0.68f) : glm::vec3(0.84f, 0.87f, 0.90f);
        l.skyHorizon = dusk ? glm::vec3(0.80f, 0.66f, 0.62f) : glm::vec3(0.86f, 0.89f, 0.92f);
        l.skyZenith = dusk ? glm::vec3(0.24f, 0.28f, 0.45f) : glm::vec3(0.55f, 0.64f, 0.76f);
        l.fogStart = 60.f;
        l.fogEnd = 300.f;
        l.shadowStrength = 0.55f;
    } else if (look == "desert") {
        l.sunIntensity = dusk ? 0.9f : 1.1f;
        l.sunColour = dusk ? glm::vec3(1.0f, 0.62f, 0.38f) : glm::vec3(1.0f, 0.93f, 0.80f);
        l.ambientColour = dusk ? glm::vec3(0.38f, 0.33f, 0.40f) : glm::vec3(0.50f, 0.46f, 0.42f);
        l.fogColour = dusk ? glm::vec3(0.70f, 0.54f, 0.45f) : glm::vec3(0.86f, 0.80f, 0.66f);
        l.skyHorizon = dusk ? glm::vec3(0.95f, 0.60f, 0.38f) : glm::vec3(0.90f, 0.84f, 0.70f);
        l.skyZenith = dusk ? glm::vec3(0.25f, 0.22f, 0.42f) : glm::vec3(0.36f, 0.55f, 0.80f);
        l.fogStart = 80.f;
        l.fogEnd = 340.f;
    }
    l.shadowBoxMin = {-115.f, 0.f, -45.f};
    l.shadowBoxMax = {115.f, 14.f, 225.f};
    return l;
}

// Keeps far enemies readable: over each one farther than kNear from the camera a small
// bright marker pointing down at it, grown with distance so it stays about the same size on
// screen, unfogged. Drawn into every camera's view by the render service.
class FarEnemyMarkers : public eng::Behaviour {
  public:
    static constexpr float kNear = 55.f, kFull = 75.f;  // markers fade in between these
    static constexpr float kScreenShare = 0.016f;       // marker height over view height
    static inline const glm::vec4 kColour{1.f, 0.32f, 0.16f, 1.f};

    void Start() override {
        eng::RenderModule* rm = eng::RenderModule::get();
        if (!rm) return;
        eng::Ref<FarEnemyMarkers> self(this);
        rm->addWorldPass("far_enemy_markers", [self](eng::Renderer3D& r) {
            if (FarEnemyMarkers* m = self.get()) m->draw(r);
        });
        drawn_ = true;
    }
    void LateUpdate() override {
        if (!drawn_) return;  // nothing renders (headless): nobody reads the list
        enemies_.clear();
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tags::Enemy))
            if (g->activeInHierarchy()) enemies_.emplace_back(g);
    }

  private:
    std::vector<eng::Ref<GameObject>> enemies_;  // found once a frame, read where they are drawn
    bool drawn_ = false;                         // a render pass draws them
    void draw(eng::Renderer3D& r) {
        if (!isActiveAndEnabled() || enemies_.empty()) return;
        static const MeshPtr mesh = kit::faceted(MeshBuilder::cone(0.5f, 1.f, 4));
        eng::Material m;
        m.colour = kColour;
        m.unlit = true;
        m.fog = false;
        m.castsShadow = false;
        const eng::CameraParams& cam = r.camera();
        const float perMetre = 2.f * std::tan(glm::radians(cam.fovDegrees) * 0.5f) * kScreenShare;
        for (const eng::Ref<GameObject>& e : enemies_) {
            if (!e || !e->activeInHierarchy()) continue;
            const glm::vec3 p = e->transform()->position();
            const float d = glm::length(p - cam.position);
            if (d < kNear) continue;
            const float size = d * perMetre * glm::smoothstep(kNear, kFull, d);
            // Pointing down, its tip a little over the enemy's head.
            const glm::mat4 model = glm::scale(
                glm::rotate(glm::translate(glm::mat4(1.f), p + glm::vec3(0, 2.4f + size * 0.6f, 0)),
                            glm::radians(180.f), glm::vec3(1, 0, 0)),
                glm::vec3(size * 0.8f, size, size * 0.8f));
            r.submit(mesh, m, model);
        }
    }
};

// Shows the fill of a base's health image as a bar in the world, turned to the camera.
class BaseHealthBar : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> fill;
    eng::Ref<GameObject> bar;
    void LateUpdate() override {
        if (!fill || !bar) return;
        const float f = fill->fillAmount();
        bar->transform()->setLocalScale({std::max(f, 0.001f), 1.f, 1.f});
        bar->transform()->setLocalPosition({(f - 1.f) * 2.f, 0.f, -0.01f});
        if (auto* r = bar->GetComponent<eng::MeshRenderer>())
            r->material.colour = f > 0.5f    ? glm::vec4(0.25f, 0.85f, 0.3f, 1)
                                 : f > 0.25f ? glm::vec4(0.95f, 0.75f, 0.2f, 1)
                                             : glm::vec4(0.9f, 0.25f, 0.2f, 1);
        if (GameObject* cam = GameObject::FindWithTag(tags::MainCamera)) {
            glm::vec3 to = cam->transform()->position() - transform()->position();
            to.y = 0.f;
            if (glm::length(to) > 0.01f) transform()->setForward(-to);
        }
    }
};

// --- pieces of the field ------------------------------------------------------------------

// The scene's own ground colours: the moor's grass by day, a little bluer at dusk. The
// seasons of the later levels are the environment handler's (wireEnvironment).
struct Palette {
    glm::vec4 ground, patch, leaf;
    std::string name;  // the level's look: "" (green), "snow" or "desert"
    glm::vec4 earth;   // the bare, trodden ground of the compound and its worn patches
};

// Bare ground by look: brown earth on the moor, packed grey-white snow in winter, pale baked
// earth in the desert.
glm::vec4 earthFor(const std::string& look) {
    if (look == "snow") return {0.78f, 0.8f, 0.84f, 1};
    if (look == "desert") return {0.66f, 0.55f, 0.39f, 1};
    return kDirt;
}

Palette paletteFor(int mission, int level = 1) {
    const std::string look = EnvironmentHandler::textureSetFor(level);
    const float dusk = mission == 2 ? 0.9f : 1.f;
    const glm::vec4 earth = earthFor(look) * glm::vec4(glm::vec3(dusk), 1);
    if (mission == 2)
        return {kGrass * 0.85f + glm::vec4(0, 0, 0.03f, 0.15f), kGrassDark * 0.9f, kLeaf * 0.9f,
                look, earth};
    return {kGrass, kGrassDark, kLeaf, look, earth};
}

// The shared materials of the field being built, filled as the pieces are made.
SceneryMaterials* gWearing = nullptr;

// Puts a freshly made piece on one of the shared materials (its grass colour given).
void wear(SharedMaterialPtr SceneryMaterials::*which, GameObject* piece, const glm::vec4& grass) {
    if (gWearing && piece)
        if (SharedMaterial* m = (gWearing->*which).get())
            m->add(piece->GetComponent<eng::MeshRenderer>(), grass);
}

// Where soldiers and vehicles may go (the walkable ground of the navigation mesh) stays level;
// beyond it the moor rolls up into low hills, so what is drawn and what is walked agree.
constexpr float kWalkMinX = -150.f, kWalkMaxX = 150.f, kWalkMinZ = -110.f, kWalkMaxZ = 230.f;
// The supply road leaves the walkable ground behind the compound and stays level too.
const glm::vec2 kSupplyA{13.6f, -25.5f}, kSupplyB{-1.6f, -134.5f};

float groundHeight(float x, float z) {
    const float outX = std::max({kWalkMinX - x, x - kWalkMaxX, 0.f});
    const float outZ = std::max({kWalkMinZ - z, z - kWalkMaxZ, 0.f});
    float out = std::sqrt(outX * outX + outZ * outZ);
    out = std::min(out, std::max(distToSegment({x, z}, kSupplyA, kSupplyB) - 9.f, 0.f));
    if (out <= 0.f) return 0.f;
    const float rise = glm::smoothstep(0.f, 45.f, out);
    const float hills = 0.55f + 0.45f * std::sin(x * 0.031f + 1.3f) * std::cos(z * 0.027f + 0.4f);
    const float knolls = 0.5f + 0.5f * std::sin(x * 0.083f + z * 0.061f + 2.f);
    return rise * (9.f * hills + 4.f * knolls) + std::min(out, 120.f) * 0.04f;
}

void buildGround(GameObject* root, int mission, const Palette& look) {
    const glm::vec4 grass = look.ground;
    // Lighter on the tops, a touch darker in the folds, in whatever colour the look gives.
    const glm::vec3 at{0, 0, 60};
    auto height = [at](float x, float z) { return groundHeight(x + at.x, z + at.z); };
    auto shade = [](float x, float z, float h) {
        const float n = 0.04f * std::sin(x * 0.21f + z * 0.17f) * std::cos(z * 0.13f - x * 0.05f);
        return glm::vec4(glm::vec3(0.97f + std::min(h, 14.f) * 0.008f + n), 1.f);
    };
    // Drawn as squares of the one grid, each its own piece, so that those behind the camera or
    // beside the view are not drawn; the hills' colliders come from the whole grid.
    constexpr float kSide = 700.f;
    constexpr int kCells = 100, kTiles = 5, kTileCells = kCells / kTiles;
    const Mesh whole = MeshBuilder::heightField(kSide, kSide, kCells, height, shade);
    GameObject* ground = group(root, "Ground", at);
    const float tileSide = kSide / float(kTiles);
    for (int tz = 0; tz < kTiles; ++tz)
        for (int tx = 0; tx < kTiles; ++tx) {
            const glm::vec3 c{(float(tx) + 0.5f) * tileSide - kSide * 0.5f, 0.f,
                              (float(tz) + 0.5f) * tileSide - kSide * 0.5f};
            Mesh tile = MeshBuilder::heightField(
                tileSide, tileSide, kTileCells,
                [&](float x, float z) { return height(x + c.x, z + c.z); },
                [&](float x, float z, float h) { return shade(x + c.x, z + c.z, h); });
            GameObject* piece =
                flat(kit::part(ground, "GroundTile", smooth(std::move(tile)), grass, c));
            wear(&SceneryMaterials::floor, piece, grass);
        }
    // Rounds that strike it kick up a dust between the look's grass and its bare earth.
    ground->AddComponent<GroundSurface>()->dust = glm::mix(grass, look.earth, 0.6f);
    ground->AddComponent<eng::NavMeshSource>(
        eng::NavMeshSource::Kind::Walkable,
        glm::vec3(kWalkMaxX - kWalkMinX, 0, kWalkMaxZ - kWalkMinZ));
    addSolidBox(ground, {700, 2, 700}, {0, -1, 0}, false);
    // The hills stop what flies into them: their faces make fixed colliders of their own, one
    // for each side of the walked ground, so that nothing moving on it comes near their boxes.
    // The level ground keeps its flat body alone: what is walked and driven on is as before.
    {
        const eng::Mesh& m = whole;
        struct Side {
            std::vector<glm::vec3> positions;
            std::vector<uint32_t> indices;
            std::vector<int32_t> remap;
        } sides[4];
        for (Side& side : sides) side.remap.assign(m.positions.size(), -1);
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t tri[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
            glm::vec3 mid(0.f);
            float top = 0.f;
            for (uint32_t v : tri) {
                mid += m.positions[v] / 3.f;
                top = std::max(top, m.positions[v].y);
            }
            if (top <= 0.f) continue;
            // The side of the walked ground it lies beyond (or, at the very edge, nearest).
            const glm::vec3 w = mid + at;
            const float beyond[4] = {kWalkMinX - w.x, w.x - kWalkMaxX, kWalkMinZ - w.z,
                                     w.z - kWalkMaxZ};
            Side& side = sides[std::max_element(beyond, beyond + 4) - beyond];
            for (uint32_t v : tri) {
                if (side.remap[v] < 0) {
                    side.remap[v] = int32_t(side.positions.size());
                    side.positions.push_back(m.positions[v]);
                }
                side.indices.push_back(uint32_t(side.remap[v]));
            }
        }
        for (Side& side : sides)
            if (!side.indices.empty()) {
                GameObject* relief = kit::node(ground, "Relief");
                relief->tag = tags::Hillside;  // a tag of its own: rounds and rockets go off on it
                relief->AddComponent<eng::MeshCollider>()->setTriangles(std::move(side.positions),
                                                                        side.indices);
            }
    }
    // Patches of darker moor grass and bare earth break the plain.
    Scatter sc{7u + uint32_t(mission)};
    auto patch = faceted(MeshBuilder::disc(1.f, 9, glm::vec4(1), glm::vec4(1)));
    for (int i = 0; i < 34; ++i) {
        glm::vec3 p{sc.range(-150, 150), 0.01f + 0.001f * float(i), sc.range(-40, 260)};
        float s = sc.range(8, 26);
        const glm::vec4 colour = i % 3 == 0 ? look.earth * 0.95f : look.patch;
        const float yaw = sc.range(0, 360), stretch = sc.range(0.6f, 1.2f);
        if (groundHeight(p.x, p.z) > 0.f) continue;  // only on the level ground
        GameObject* g = flat(kit::part(root, "GrassPatch", patch, colour, p, {0, yaw, 0}));
        if (i % 3 != 0) wear(&SceneryMaterials::floor, g, grass);  // bare earth stays
        g->transform()->setLocalScale({s, 1, s * stretch});
    }
    // The compound's trodden ground.
    flat(kit::part(root, "CompoundGround", smooth(MeshBuilder::plane(70, 46, 1)), look.earth,
                   {0, 0.03f, -6}));
}

// A road or trail lying on the ground: a flat strip from a to b with round ends, so the
// pieces of a bent road join without gaps or steps.
MeshPtr roadStrip(glm::vec2 a, glm::vec2 b, float width, float y) {
    MeshBuilder mb;
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    const float yaw = std::atan2(d.x, d.y);
    if (len > 0.01f) {
        const glm::mat4 m = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.f), {(a.x + b.x) * 0.5f, y, (a.y + b.y) * 0.5f}),
                        yaw, glm::vec3(0, 1, 0)),
            {width, 1.f, len});
        mb.append(MeshBuilder::plane(1.f, 1.f, 1), m);
    }
    const Mesh end = MeshBuilder::disc(width * 0.5f, 10, glm::vec4(1), glm::vec4(1));
    for (glm::vec2 p : {a, b}) mb.append(end, glm::translate(glm::mat4(1.f), {p.x, y, p.y}));
    Mesh out = mb.build();
    out.colours.clear();
    return smooth(std::move(out));
}

void buildRoads(GameObject* root, const LevelFile& f, const glm::vec4& grass) {
    GameObject* roads = group(root, "Roads");
    for (const auto& [name, pts] : f.paths) {
        const bool track = name.rfind("track_", 0) == 0, walk = name.rfind("walk_", 0) == 0;
        if (!track && !walk) continue;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            auto a = f.points.find(pts[i]), b = f.points.find(pts[i + 1]);
            if (a == f.points.end() || b == f.points.end()) continue;
            const glm::vec2 pa{a->second.pos.x, a->second.pos.z},
                pb{b->second.pos.x, b->second.pos.z};
            // Tracks over trails where they cross; both just above the grass patches.
            GameObject* seg = flat(kit::part(
                roads, name, roadStrip(pa, pb, track ? 6.5f : 2.2f, track ? 0.06f : 0.05f),
                track ? kRoad : kDirt * 1.05f));
            wear(&SceneryMaterials::floor, seg, grass);
        }
    }
    // The supply road behind the compound, and the gate track joining the field.
    for (auto [a, b, w] : {std::tuple{kSupplyA, kSupplyB, 7.f},
                           std::tuple{glm::vec2(0, 12), glm::vec2(0, 68), 6.5f}})
        wear(&SceneryMaterials::floor,
             flat(kit::part(roads, "SupplyRoad", roadStrip(a, b, w, 0.06f), kRoad)), grass);
}

void buildFence(GameObject* root) {
    GameObject* fence = group(root, "Fence");
    auto post = faceted(MeshBuilder::box({0.25f, 2.2f, 0.25f}));
    auto rail = faceted(MeshBuilder::box({1, 0.12f, 0.08f}));
    const float x0 = -33, x1 = 33, z0 = -28, z1 = 15;
    auto side = [&](glm::vec2 a, glm::vec2 b, bool gate) {
        glm::vec2 d = b - a;
        float len = glm::length(d);
        float yaw = glm::degrees(std::atan2(d.x, d.y)) - 90.f;
        int posts = int(len / 4.f);
        for (int i = 0; i <= posts; ++i) {
            glm::vec2 p = a + d * (float(i) / float(posts));
            if (gate && std::fabs(p.x) < 4.5f) continue;  // the gate
            wear(&SceneryMaterials::longBuilding,
                 kit::part(fence, "FencePost", post, kWood, {p.x, 1.1f, p.y}), kWood);
            if (i == posts) break;
            glm::vec2 q = a + d * ((float(i) + 0.5f) / float(posts));
            if (gate && std::fabs(q.x) < 5.f) continue;
            for (float h : {0.7f, 1.6f}) {
                GameObject* rl =
                    kit::part(fence, "FenceRail", rail, kWood * 1.15f, {q.x, h, q.y}, {0, yaw, 0});
                wear(&SceneryMaterials::longBuilding, rl, kWood);
                rl->transform()->setLocalScale({len / float(posts), 1, 1});
            }
        }
        GameObject* wall =
            group(fence, "FenceLine", {(a.x + b.x) * 0.5f, 1.1f, (a.y + b.y) * 0.5f}, yaw);
        if (!gate) solid(wall, {len, 2.2f, 0.3f}, glm::vec3(0.f), false);
    };
    side({x0, z1}, {x1, z1}, true);
    side({x1, z1}, {x1, z0}, false);
    side({x1, z0}, {x0, z0}, false);
    side({x0, z0}, {x0, z1}, false);
}

// Merges the parts of a model, each without what another part's solid hides of it (a part
// with no solid hides nothing; one with no mesh is a solid alone, such as the ground).
struct Covering {
    Mesh mesh;
    kit::Solid solid;
};
Mesh mergeCovering(const std::vector<Covering>& parts) {
    MeshBuilder b;
    for (size_t i = 0; i < parts.size(); ++i) {
        Mesh m = parts[i].mesh;
        for (size_t j = 0; j < parts.size() && !m.empty(); ++j)
            if (j != i && parts[j].solid) m = MeshBuilder::withoutInside(m, parts[j].solid);
        if (!m.empty()) b.append(m);
    }
    return b.build();
}

// What lies below the level ground a model stands on.
bool underground(const glm::vec3& p) {
    return p.y < 0.01f;
}

glm::mat4 turned(glm::vec3 p, glm::vec3 euler) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(eng::Transform::eulerToQuat(euler));
}

// A row of sandbags along a line, two layers high, in one mesh; the upper layer's shade is the
// colour's, the lower one a little darker.
constexpr float kLowerBags = 0.96f / 1.04f;
MeshPtr sandbagWallMesh(int bags) {
    return kit::cachedMesh("field/sandbag_wall_" + std::to_string(bags), [bags] {
        const Mesh bag = MeshBuilder::capsule(0.32f, 1.2f, 7);
        MeshBuilder b;
        for (int layer = 0; layer < 2; ++layer)
            for (int i = 0; i < bags - layer; ++i) {
                const float x = (float(i) - float(bags - 1 - layer) * 0.5f) * 1.1f;
                const float shade = layer ? 1.f : kLowerBags;
                b.append(bag, turned({x, 0.3f + 0.5f * float(layer), 0}, {0, 0, 90}),
                         glm::vec4(glm::vec3(shade), 1.f));
            }
        return faceted(b.build());
    });
}

GameObject* sandbagWall(GameObject* parent, glm::vec3 at, float yaw, int bags,
                        bool solidToo = true) {
    GameObject* wall = group(parent, "Sandbags", at, yaw);
    wear(&SceneryMaterials::tant, kit::part(wall, "Sandbag", sandbagWallMesh(bags), kSand * 1.04f),
         kSand);
    if (solidToo) solid(wall, {float(bags) * 1.1f, 1.1f, 0.8f}, {0, 0.55f, 0});
    return wall;
}

GameObject* buildTower(GameObject* root, const std::string& name, glm::vec3 top, float yaw,
                       bool solidToo = true) {
    GameObject* t = group(root, name, {top.x, 0, top.z}, yaw);
    const float h = top.y - 0.15f;  // the deck's top is the firing position
    auto leg = faceted(MeshBuilder::box({0.35f, h, 0.35f}));
    for (float sx : {-1.6f, 1.6f})
        for (float sz : {-1.6f, 1.6f}) kit::part(t, "Leg", leg, kWood, {sx, h * 0.5f, sz});
    auto brace = kit::cachedMesh("field/tower_brace", [] {
        return faceted(MeshBuilder::box({3.6f, 0.18f, 0.18f}));
    });
    for (float y : {h * 0.35f, h * 0.7f}) {
        kit::part(t, "Brace", brace, kWood * 0.9f, {0, y, 1.6f}, {0, 0, 35});
        kit::part(t, "Brace", brace, kWood * 0.9f, {0, y, -1.6f}, {0, 0, -35});
    }
    kit::part(t, "Deck", faceted(MeshBuilder::box({4.4f, 0.3f, 4.4f})), kWood * 1.1f, {0, h, 0}, {},
              3.f);
    // Sandbag parapet on the deck, open at the back.
    auto bag = kit::cachedMesh("field/deck_bag",
                               [] { return faceted(MeshBuilder::capsule(0.28f, 1.0f, 6)); });
    for (int i = 0; i < 4; ++i) {
        float x = -1.5f + float(i);
        kit::part(t, "DeckBag", bag, kSand, {x, h + 0.45f, 2.0f}, {0, 0, 90});
        kit::part(t, "DeckBag", bag, kSand, {-2.0f, h + 0.45f, x}, {90, 0, 0});
        kit::part(t, "DeckBag", bag, kSand, {2.0f, h + 0.45f, x}, {90, 0, 0});
    }
    // A ladder at the back; the deck stays open to the sky so the gunner sees everything.
    auto rung = kit::cachedMesh("field/ladder_rung", [] {
        return faceted(MeshBuilder::box({0.9f, 0.08f, 0.08f}));
    });
    for (float y = 0.4f; y < h; y += 0.5f) kit::part(t, "Rung", rung, kWood * 1.2f, {0, y, -2.3f});
    // Braces on the sides too, an ammunition box and a radio mast at the back of the deck.
    kit::part(
        t, "Fittings", kit::cachedMesh("field/tower_fittings_" + std::to_string(int(h * 10)), [h] {
            MeshBuilder b;
            for (float y : {h * 0.35f, h * 0.7f})
                for (float x : {-1.6f, 1.6f})
                    b.append(MeshBuilder::box({0.18f, 0.18f, 3.6f}),
                             at({x, y, 0}, {x > 0 ? 35.f : -35.f, 0, 0}), kWood * 0.9f);
            b.append(MeshBuilder::box({1.0f, 0.5f, 0.6f}), at({1.3f, h + 0.4f, -1.6f}), kOlive);
            b.append(MeshBuilder::box({1.05f, 0.08f, 0.65f}), at({1.3f, h + 0.66f, -1.6f}),
                     kOlive * 0.8f);
            b.append(MeshBuilder::cylinder(0.06f, 4.f, 5), at({-2.0f, h + 2.1f, -2.0f}), kMetal);
            b.append(MeshBuilder::box({0.9f, 0.05f, 0.05f}), at({-2.0f, h + 3.6f, -2.0f}), kMetal);
            b.append(MeshBuilder::sphere(0.12f, 3, 5), at({-2.0f, h + 4.15f, -2.0f}),
                     glm::vec4(0.8f, 0.2f, 0.15f, 1));
            return faceted(b.build());
        }));
    if (solidToo) solid(t, {4.4f, h, 4.4f}, {0, h * 0.5f, 0});
    return t;
}

// The shaping of a base beyond its blocks, in one mesh per kind: white where it is concrete
// (so it takes the look's concrete colour), dark glass in the windows, grey metal.
MeshPtr baseDetail(const std::string& kind) {
    return kit::cachedMesh("field/base_detail_" + kind, [kind] {
        MeshBuilder b;
        const glm::vec4 wall(1.f), glass(0.09f, 0.1f, 0.12f, 1), frame(0.55f, 0.55f, 0.52f, 1),
            metal(0.5f, 0.52f, 0.5f, 1), bag(1.12f, 1.0f, 0.74f, 1);
        auto box = [&](glm::vec3 c, glm::vec3 size, const glm::vec4& col, glm::vec3 e = {}) {
            b.append(MeshBuilder::box(size), at(c, e), col);
        };
        auto window = [&](glm::vec3 c, float yaw, float w, float h) {
            box(c, {w + 0.24f, h + 0.24f, 0.1f}, frame, {0, yaw, 0});
            box(c + glm::vec3(glm::sin(glm::radians(yaw)), 0, glm::cos(glm::radians(yaw))) * 0.04f,
                {w, h, 0.1f}, glass, {0, yaw, 0});
        };
        if (kind == "depot") {
            for (float x : {-3.f, 0.f, 3.f}) {
                window({x, 2.9f, -3.53f}, 180, 1.4f, 0.8f);
                if (x != 0.f) window({x, 2.9f, 3.53f}, 0, 1.2f, 0.8f);
            }
            for (float z : {-1.8f, 1.8f}) window({4.53f, 2.5f, z}, 90, 1.2f, 0.8f);
            // Ribs over the arched roof, and a vent on its crown.
            for (float x : {-4.2f, -1.4f, 1.4f, 4.2f})
                b.append(MeshBuilder::cylinder(3.58f, 0.22f, 10), at({x, 3.6f, 0}, {0, 0, 90}),
                         metal * 0.8f);
            b.append(MeshBuilder::cylinder(0.3f, 1.2f, 8), at({2.5f, 7.3f, 0}), metal);
            box({0, 4.8f, 3.56f}, {4.4f, 0.35f, 0.5f}, wall);  // the lintel over the door
        } else if (kind == "tower") {
            for (int side = 0; side < 4; ++side) {
                const float yaw = 90.f * float(side);
                const glm::vec3 out(glm::sin(glm::radians(yaw)), 0, glm::cos(glm::radians(yaw)));
                window(out * 2.53f + glm::vec3(0, 1.9f, 0), yaw, 1.6f, 0.7f);
            }
            // A railing round the hut's roof, and braces and a crossbar on the mast.
            for (float x : {-2.35f, 0.f, 2.35f})
                for (float z : {-2.35f, 0.f, 2.35f})
                    if (x != 0.f || z != 0.f) box({x, 3.45f, z}, {0.1f, 0.9f, 0.1f}, metal);
            for (float d : {-2.35f, 2.35f}) {
                box({0, 3.9f, d}, {4.8f, 0.08f, 0.08f}, metal);
                box({d, 3.9f, 0}, {0.08f, 0.08f, 4.8f}, metal);
            }
            box({0, 9.5f, 0}, {1.8f, 0.1f, 0.1f}, metal);
            b.append(MeshBuilder::cylinder(0.04f, 2.4f, 4), at({0.85f, 10.6f, 0}), metal);
            b.append(MeshBuilder::cylinder(0.04f, 1.8f, 4), at({-0.85f, 10.3f, 0}), metal);
            // A ring of sandbags round the hut, open at the door.
            for (int i = 0; i < 14; ++i) {
                const float a = glm::radians(25.f + 310.f * float(i) / 13.f);
                const glm::vec3 p(std::sin(a) * 3.6f, 0.3f, std::cos(a) * 3.6f);
                b.append(MeshBuilder::capsule(0.3f, 1.1f, 6),
                         at(p, {0, glm::degrees(a) + 90.f, 90}), bag * (i % 2 ? 0.95f : 1.02f));
            }
        } else {
            // Crenellations round the slab, loopholes along the walls, an antenna on the roof.
            for (int i = 0; i < 6; ++i) {
                const float x = -3.9f + 1.56f * float(i);
                for (float z : {-3.1f, 3.1f}) box({x, 4.3f, z}, {0.8f, 0.6f, 0.6f}, wall);
            }
            for (int i = 0; i < 4; ++i)
                for (float x : {-4.1f, 4.1f})
                    box({x, 4.3f, -2.1f + 1.4f * float(i)}, {0.6f, 0.6f, 0.8f}, wall);
            for (float z : {-1.5f, 1.5f})
                for (float x : {-4.03f, 4.03f}) window({x, 2.4f, z}, 90, 0.9f, 0.35f);
            for (float x : {-2.4f, 0.f, 2.4f}) window({x, 2.4f, -3.03f}, 180, 0.9f, 0.35f);
            b.append(MeshBuilder::cylinder(0.07f, 4.5f, 5), at({3.2f, 6.2f, -2.2f}), metal);
            box({3.2f, 7.6f, -2.2f}, {1.2f, 0.06f, 0.06f}, metal);
            box({3.2f, 4.6f, -2.2f}, {0.5f, 0.3f, 0.5f}, metal * 0.8f);
        }
        return faceted(b.build());
    });
}

// The model of a base site (bunker, depot or radar post) under parent, facing +Z.
void baseModel(GameObject* parent, const std::string& kind,
               SharedMaterialPtr SceneryMaterials::*concrete) {
    wear(concrete, kit::part(parent, "Detail", baseDetail(kind), kConcrete), kConcrete);
    if (kind == "depot") {
        wear(concrete,
             kit::part(parent, "Hall", faceted(MeshBuilder::box({9, 4.5f, 7})), kConcrete * 0.97f,
                       {0, 2.25f, 0}, {}, 6),
             kConcrete);
        kit::part(parent, "Roof", faceted(MeshBuilder::cylinder(3.5f, 9.4f, 10)), kMetal,
                  {0, 3.6f, 0}, {0, 0, 90});
        kit::part(parent, "Door", faceted(MeshBuilder::box({3.4f, 3.2f, 0.2f})), kOlive,
                  {0, 1.6f, 3.55f});
        for (float x : {-3.f, 3.f})
            kit::part(parent, "FuelTank", faceted(MeshBuilder::cylinder(1.1f, 3.6f, 10)),
                      kOlive * 1.1f, {x, 1.1f, -5.2f}, {0, 0, 90}, 1.5f);
    } else if (kind == "tower") {
        wear(concrete,
             kit::part(parent, "Hut", faceted(MeshBuilder::box({5, 3, 5})), kConcrete, {0, 1.5f, 0},
                       {}, 4),
             kConcrete);
        kit::part(parent, "Mast", faceted(MeshBuilder::cylinder(0.25f, 9, 8)), kMetal,
                  {0, 7.5f, 0});
        kit::part(parent, "Dish", faceted(MeshBuilder::cone(1.8f, 0.8f, 10)), kConcrete * 1.1f,
                  {0, 11.8f, 0.4f}, {-70, 0, 0});
    } else {
        wear(concrete,
             kit::part(parent, "Block", faceted(MeshBuilder::box({8, 3.4f, 6})), kConcrete,
                       {0, 1.7f, 0}, {}, 5.5f),
             kConcrete);
        wear(concrete,
             kit::part(parent, "Slab", faceted(MeshBuilder::box({8.8f, 0.6f, 6.8f})), kConcreteDark,
                       {0, 3.7f, 0}),
             kConcrete);
        kit::part(parent, "Slit", faceted(MeshBuilder::box({5, 0.45f, 0.2f})),
                  glm::vec4(0.08f, 0.08f, 0.08f, 1), {0, 2.5f, 3.02f});
        kit::part(parent, "Door", faceted(MeshBuilder::box({1.6f, 2.3f, 0.2f})), kOlive,
                  {2.6f, 1.15f, 3.02f});
        kit::part(parent, "Vent", faceted(MeshBuilder::cylinder(0.35f, 1.2f, 8)), kMetal,
                  {-2.5f, 4.5f, -1.5f});
    }
}

glm::vec3 baseSize(const std::string& kind) {
    if (kind == "depot") return {9, 5, 8};
    if (kind == "tower") return {5, 4, 5};
    return {8, 4, 6.5f};
}

// The trees of a look, each one model in its own colours (standing on its foot at 0). Trees
// far from every firing position take the coarse model of the same kind: in the fog a few
// facets fewer do not show, and the field's vertex work drops.
struct Flora {
    std::vector<MeshPtr> kinds;
    std::vector<MeshPtr> far;  // the coarse model of each kind, in the same order
    float shadow = 2.2f;       // blob shadow radius
};

// Beyond this distance from the nearest firing position trees and rocks are built coarse.
constexpr float kFarScenery = 140.f;

// Round parts of the near and the far models: segments around, by how fine the model is.
int around(int near, bool coarse) {
    return coarse ? std::max(near - 2, 4) : near;
}

// A pine of stacked tiers; snowy ones carry white on each tier.
// The trees leave out what the ground and their own parts hide: the foot of the trunk, the
// trunk's top inside the crown, where lumps or arms sink into each other.
MeshPtr pine(const glm::vec4& leaf, bool snowy, float shade, bool coarse = false) {
    std::vector<Covering> parts{{Mesh(), underground}};
    parts.push_back({MeshBuilder::placed(MeshBuilder::cylinder(0.28f, 2.4f, around(6, coarse)),
                                         at({0, 1.2f, 0}), kWood),
                     nullptr});
    for (int tier = 0; tier < 3; ++tier) {
        const float r = 2.4f - 0.55f * float(tier), y = 2.6f + 1.7f * float(tier);
        parts.push_back({MeshBuilder::placed(MeshBuilder::cone(r, 2.8f, around(7, coarse)),
                                             at({0, y + 1.4f, 0}, {0, 20.f * float(tier), 0}),
                                             leaf * (shade + 0.06f * float(tier))),
                         nullptr});
        if (snowy)
            parts.push_back(
                {MeshBuilder::placed(MeshBuilder::cone(r * 0.62f, 1.1f, around(7, coarse)),
                                     at({0, y + 2.3f, 0}, {0, 20.f * float(tier), 0}),
                                     glm::vec4(0.92f, 0.94f, 0.97f, 1)),
                 nullptr});
    }
    return faceted(mergeCovering(parts));
}

// A round broadleaf tree of three lumps.
MeshPtr broadleaf(const glm::vec4& leaf, bool coarse = false) {
    const int rings = coarse ? 3 : 4;
    const float inner = coarse ? 0.66f : 0.8f;  // of a lump's radius, inside its flat faces
    std::vector<Covering> parts{{Mesh(), underground}};
    parts.push_back({MeshBuilder::placed(MeshBuilder::cylinder(0.3f, 3.f, around(6, coarse)),
                                         at({0, 1.5f, 0}), kWood),
                     nullptr});
    const struct {
        float radius;
        glm::vec3 at;
        int segments;
        float shade;
    } lumps[] = {{2.3f, {0, 4.4f, 0}, 7, 1.f},
                 {1.5f, {1.3f, 3.8f, 0.4f}, 6, 1.1f},
                 {1.4f, {-1.1f, 4.0f, -0.7f}, 6, 0.92f}};
    for (const auto& l : lumps)
        parts.push_back(
            {MeshBuilder::placed(MeshBuilder::sphere(l.radius, rings, around(l.segments, coarse)),
                                 at(l.at), leaf * l.shade),
             kit::ellipsoid(l.at, glm::vec3(l.radius * inner))});
    return faceted(mergeCovering(parts));
}

// A bare tree of winter or drought: a trunk and a few crooked branches.
MeshPtr bareTree(const glm::vec4& bark, bool coarse = false) {
    // The trunk's solid: the capsule inside its flat sides, from foot to top.
    const float inner = 0.3f * (coarse ? 0.75f : 0.84f);
    std::vector<Covering> parts{{Mesh(), underground}};
    parts.push_back({MeshBuilder::placed(MeshBuilder::cylinder(0.3f, 4.2f, around(6, coarse)),
                                         at({0, 2.1f, 0}), bark),
                     kit::capsule({0, inner, 0}, {0, 4.2f - inner, 0}, inner)});
    const float arms[][3] = {{35, 0, 2.6f}, {-40, 120, 3.1f}, {30, 230, 3.6f}, {-25, 300, 2.2f}};
    for (auto& a : arms)
        parts.push_back({MeshBuilder::placed(MeshBuilder::cylinder(0.12f, 2.2f, coarse ? 3 : 5),
                                             at({0, a[2], 0}, {0, a[1], a[0]}) *
                                                 glm::translate(glm::mat4(1.f), {0, 1.f, 0}),
                                             bark * 0.9f),
                         nullptr});
    return faceted(mergeCovering(parts));
}

// A date palm: a leaning ringed trunk and drooping fronds.
MeshPtr palm(bool coarse = false) {
    MeshBuilder b;
    const glm::vec4 trunk(0.55f, 0.43f, 0.30f, 1), frond(0.36f, 0.48f, 0.22f, 1);
    for (int i = 0; i < 6; ++i) {
        const Mesh ring = MeshBuilder::placed(
            MeshBuilder::cylinder(0.26f - 0.02f * float(i), 1.05f, around(6, coarse)),
            at({0.12f * float(i), 0.5f + 1.f * float(i), 0}, {0, 0, -4.f}),
            trunk * (i % 2 ? 0.92f : 1.05f));
        b.append(i == 0 ? MeshBuilder::withoutInside(ring, underground) : ring);
    }
    const glm::vec3 top{0.75f, 6.2f, 0};
    for (int i = 0; i < 7; ++i)
        b.append(MeshBuilder::box({0.7f, 0.08f, 3.2f}),
                 at(top, {28.f, float(i) * 51.f, 0}) * glm::translate(glm::mat4(1.f), {0, 0, 1.5f}),
                 frond * (i % 2 ? 0.9f : 1.08f));
    return faceted(b.build());
}

// A saguaro-like cactus with two arms.
MeshPtr cactus(bool coarse = false) {
    const glm::vec4 green(0.34f, 0.46f, 0.28f, 1);
    const float inner = coarse ? 0.72f : 0.8f;  // of a radius, inside the flat faces
    // The trunk and its arms: radius, length, centre, lying along X or standing, shade.
    const struct {
        float radius, length;
        glm::vec3 at;
        bool lying;
        int segments;
        float shade;
    } limbs[] = {{0.45f, 4.6f, {0, 2.3f, 0}, false, 7, 1.f},
                 {0.3f, 1.6f, {0.75f, 2.f, 0}, true, 6, 1.f},
                 {0.3f, 1.8f, {1.2f, 2.8f, 0}, false, 6, 1.05f},
                 {0.28f, 1.3f, {-0.65f, 2.6f, 0}, true, 6, 1.f},
                 {0.28f, 1.4f, {-1.0f, 3.2f, 0}, false, 6, 0.95f}};
    std::vector<Covering> parts{{Mesh(), underground}};
    for (const auto& l : limbs) {
        const glm::vec3 axis = l.lying ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 half = axis * (l.length * 0.5f - l.radius);
        parts.push_back({MeshBuilder::placed(
                             MeshBuilder::capsule(l.radius, l.length, around(l.segments, coarse)),
                             at(l.at, {0, 0, l.lying ? 90.f : 0.f}), green * l.shade),
                         kit::capsule(l.at - half, l.at + half, l.radius * inner)});
    }
    return faceted(mergeCovering(parts));
}

Flora floraFor(const Palette& look) {
    Flora f;
    for (bool coarse : {false, true}) {
        std::vector<MeshPtr>& kinds = coarse ? f.far : f.kinds;
        if (look.name == "snow") {
            kinds = {pine(glm::vec4(0.16f, 0.30f, 0.22f, 1), true, 0.95f, coarse),
                     pine(glm::vec4(0.18f, 0.33f, 0.24f, 1), true, 1.05f, coarse),
                     bareTree(glm::vec4(0.30f, 0.25f, 0.22f, 1), coarse)};
        } else if (look.name == "desert") {
            kinds = {palm(coarse), cactus(coarse),
                     bareTree(glm::vec4(0.50f, 0.40f, 0.30f, 1), coarse), palm(coarse),
                     cactus(coarse)};
            f.shadow = 1.4f;
        } else {
            kinds = {broadleaf(look.leaf, coarse), pine(look.leaf, false, 0.95f, coarse),
                     pine(look.leaf, false, 1.1f, coarse)};
        }
    }
    return f;
}

void buildCover(GameObject* root, const LevelFile& f, const Palette& look) {
    GameObject* cover = group(root, "Cover");
    // Where nothing may stand: the tracks and trails, and the soldiers' spawn and firing spots.
    std::vector<std::pair<glm::vec2, glm::vec2>> lanes;
    for (const auto& [name, pts] : f.paths)
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            auto a = f.points.find(pts[i]), b = f.points.find(pts[i + 1]);
            if (a != f.points.end() && b != f.points.end())
                lanes.push_back(
                    {{a->second.pos.x, a->second.pos.z}, {b->second.pos.x, b->second.pos.z}});
        }
    std::vector<glm::vec2> spots;
    for (const auto& [name, p] : f.points) spots.push_back({p.pos.x, p.pos.z});
    auto clear = [&](glm::vec2 p, float margin) {
        for (auto& [a, b] : lanes)
            if (distToSegment(p, a, b) < margin + 4.f) return false;
        for (glm::vec2 s : spots)
            if (glm::length(p - s) < margin + 2.5f) return false;
        return true;
    };

    // How far a spot lies from the nearest firing position, where the camera stands.
    std::vector<glm::vec2> eyes;
    for (const FiringPositionRow& row : kFiringPositions) {
        auto it = f.points.find(f.scene.pointOf(row.position));
        if (it != f.points.end()) eyes.push_back({it->second.pos.x, it->second.pos.z});
    }
    auto far = [&](glm::vec2 p) {
        float d = eyes.empty() ? 0.f : std::numeric_limits<float>::max();
        for (glm::vec2 e : eyes) d = std::min(d, glm::length(p - e));
        return d > kFarScenery;
    };

    Scatter sc{1234u};
    auto rockMesh = faceted(MeshBuilder::sphere(1.f, 4, 6));
    auto farRockMesh = faceted(MeshBuilder::sphere(1.f, 3, 5));
    // Grey moor stone, frosted stone in the snow, sandstone in the desert.
    const glm::vec4 rock = look.name == "snow"     ? glm::vec4(0.62f, 0.64f, 0.68f, 1)
                           : look.name == "desert" ? glm::vec4(0.68f, 0.52f, 0.37f, 1)
                                                   : kRock;
    int rocks = 0;
    for (int tries = 0; tries < 600 && rocks < 70; ++tries) {
        glm::vec2 p{sc.range(-110, 110), sc.range(24, 230)};
        float s = sc.range(0.8f, 2.6f);
        if (!clear(p, s)) continue;
        GameObject* r =
            kit::part(cover, "Rock", far(p) ? farRockMesh : rockMesh, rock * sc.range(0.85f, 1.1f),
                      {p.x, s * 0.35f, p.y},
                      {sc.range(-15, 15), sc.range(0, 360), sc.range(-15, 15)}, s * 1.1f);
        r->transform()->setLocalScale({s * sc.range(1.0f, 1.6f), s * 0.8f, s});
        solid(r, {1.8f, 1.6f, 1.8f});
        ++rocks;
    }
    // Sandbag nests out in the field, and the line in front of the compound.
    int nests = 0;
    for (int tries = 0; tries < 200 && nests < 10; ++tries) {
        glm::vec2 p{sc.range(-60, 60), sc.range(50, 150)};
        if (!clear(p, 3.f)) continue;
        sandbagWall(cover, {p.x, 0, p.y}, sc.range(-30, 30) + 180.f, 4 + nests % 3);
        ++nests;
    }
    for (float x : {-26.f, -17.f, -8.f, 8.f, 17.f, 26.f}) sandbagWall(cover, {x, 0, 18.5f}, 0, 6);
    // Burnt-out wrecks of earlier fights.
    auto hull = faceted(MeshBuilder::box({3.2f, 1.1f, 5.f}));
    const glm::vec3 wrecks[] = {{-20, 0, 96}, {38, 0, 140}, {-48, 0, 60}};
    for (const glm::vec3& w : wrecks) {
        if (!clear({w.x, w.z}, 2.f)) continue;
        GameObject* h = kit::part(cover, "Wreck", hull, glm::vec4(0.2f, 0.19f, 0.17f, 1),
                                  w + glm::vec3(0, 0.55f, 0), {4, sc.range(0, 360), 8}, 3);
        kit::part(h, "Turret", faceted(MeshBuilder::box({2, 0.8f, 2.2f})),
                  glm::vec4(0.17f, 0.16f, 0.15f, 1), {0.3f, 0.9f, -0.2f}, {0, 30, 0});
        solid(h, {3.2f, 1.1f, 5.f});
    }
    // Trees: groves on the flanks and beyond the far edge, a few lone ones in the field, of
    // the kinds that grow in the level's look.
    const Flora flora = floraFor(look);
    int trees = 0;
    for (int tries = 0; tries < 900 && trees < 150; ++tries) {
        glm::vec2 p{sc.range(-160, 160), sc.range(-70, 290)};
        const bool flank = std::fabs(p.x) > 85.f || p.y > 225.f || p.y < -35.f;
        if (!flank && sc.next() > 0.08f) continue;
        if (std::fabs(p.x) < 40.f && p.y > -36.f && p.y < 22.f) continue;  // the compound
        if (!clear(p, 2.f)) continue;
        float s = sc.range(0.8f, 1.35f);
        GameObject* t = group(cover, "Tree", {p.x, groundHeight(p.x, p.y), p.y}, sc.range(0, 360));
        t->transform()->setLocalScale({s, s, s});
        const MeshPtr& kind =
            (far(p) ? flora.far : flora.kinds)[size_t(trees) % flora.kinds.size()];
        // Each tree a shade of its own (the draw also keeps the scatter where it was).
        const float shade = sc.range(0.9f, 1.12f);
        kit::part(t, "Crown", kind, glm::vec4(glm::vec3(shade), 1.f), {}, {}, flora.shadow);
        solid(t, {0.8f, 4.f, 0.8f}, {0, 2.f, 0});
        ++trees;
    }
}

void buildCompound(GameObject* root, const LevelFile& f, const std::vector<std::string>& live) {
    GameObject* c = group(root, "Compound");
    for (const auto& [name, def] : f.bases) {
        if (std::find(live.begin(), live.end(), name) != live.end()) continue;  // built live
        GameObject* site = group(c, "Site_" + name, def.pos, def.yaw);
        baseModel(site, def.model, &SceneryMaterials::building);
        solid(site, baseSize(def.model), {0, baseSize(def.model).y * 0.5f, 0});
    }
    auto point = [&](const std::string& n) {
        auto it = f.points.find(n);
        return it == f.points.end() ? glm::vec3(0.f) : it->second.pos;
    };
    // A tower at each firing position, facing the way the position aims; the centre one stands
    // in the compound. By the order of the position table.
    struct Tower {
        const char* name;
        GameObject* parent;
        glm::vec3 bags;  // where its sandbags sit from its foot
    };
    const Tower towers[] = {{"CentreTower", c, {0, 0, 4}},
                            {"LeftTower", root, {4, 0, 0}},
                            {"RightTower", root, {-3.4f, 0, 2.2f}}};
    for (const FiringPositionRow& row : kFiringPositions)
        buildTower(towers[row.limits].parent, towers[row.limits].name,
                   point(f.scene.pointOf(row.position)), row.yaw);
    // Sandbags round the towers' feet and inside the compound.
    for (const FiringPositionRow& row : kFiringPositions) {
        const Tower& t = towers[row.limits];
        sandbagWall(t.parent, point(f.scene.pointOf(row.position)) * glm::vec3(1, 0, 1) + t.bags,
                    row.yaw, 5);
    }
    // Crates and a flagpole.
    auto crate = faceted(MeshBuilder::box({1.2f, 1.2f, 1.2f}));
    const glm::vec3 crates[] = {{-8, 0.6f, 8},
                                {-9.3f, 0.6f, 8.3f},
                                {-8.6f, 1.8f, 8.1f},
                                {9, 0.6f, -8},
                                {10.2f, 0.6f, -8.5f}};
    for (const glm::vec3& p : crates)
        kit::part(c, "Crate", crate, kWood * 1.2f, p, {0, p.x * 7.f, 0}, 0.9f);
    kit::part(c, "FlagPole", faceted(MeshBuilder::cylinder(0.1f, 10, 6)), kMetal, {-6, 5, -10});
    kit::part(c, "Flag", faceted(MeshBuilder::box({2.4f, 1.4f, 0.05f})),
              glm::vec4(0.75f, 0.18f, 0.15f, 1), {-4.75f, 9.2f, -10});
    buildFence(root);
}

// The dome over the compound: a sphere sunk into the ground so that its cap covers the bases
// and the centre tower while the soldiers' firing spots, the tracks' ends and the side towers
// stay outside. Its shell stops enemy fire (the player's own shots fly through it) and wears
// the armour down through ShieldDetection.
GameObject* buildShield(GameObject* root) {
    constexpr float kRadius = 40.f;
    GameObject* s = kit::part(root, "BaseShield", smooth(MeshBuilder::sphere(1.f, 16, 28)),
                              glm::vec4(0.35f, 0.7f, 1.f, 0.22f), {0, -21, -6});
    s->transform()->setLocalScale(glm::vec3(kRadius));
    s->tag = tags::Shield;
    auto* r = s->GetComponent<eng::MeshRenderer>();
    r->material.transparent = true;
    r->material.doubleSided = true;
    r->material.emissive = {0.05f, 0.12f, 0.2f};
    addSolidSphere(s, 1.f);
    s->AddComponent<ShieldDetection>();
    s->SetActive(false);
    return s;
}

// Rolls the cheering soldier forward when the win shows him (a scene event of his own).
class RollOnShow : public eng::Behaviour {
  public:
    void Start() override { gameObject()->SendMessage("PlayRoleAnim"); }
};

// The camera of the win: the player's rig (and its camera) is put away while the soldier
// cheers, so this one shows him from the front, swinging slowly from side to side.
class CircleRound : public eng::Behaviour {
  public:
    glm::vec3 centre{0.f};
    float radius = 5.2f, height = 1.6f, swingDegrees = 12.f, facing = 0.f;
    void Update() override {
        time_ += eng::Time::deltaTime();
        const float a = glm::radians(facing + swingDegrees * std::sin(time_ * 0.5f));
        transform()->setPosition(centre +
                                 glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius));
        transform()->LookAt(centre + glm::vec3(0.f, 1.1f, 0.f));
    }

  private:
    float time_ = 0.f;
};

// The soldier who comes out to cheer when the level is won: he rolls forward, stands with
// his arms up, in a uniform chosen at random.
GameObject* buildCheeringSoldier(GameObject* root, glm::vec3 at) {
    GameObject* p = group(root, "LevelUpPlayer", at, 180.f);
    const glm::vec4 uniform(0.32f, 0.38f, 0.25f, 1), skin(0.85f, 0.68f, 0.52f, 1);
    GameObject* body = kit::node(p, "body", {0, 0.9f, 0});
    kit::part(body, "legs", faceted(MeshBuilder::box({0.5f, 0.9f, 0.3f})), uniform * 0.8f,
              {0, -0.45f, 0});
    GameObject* torso = kit::part(body, "torso", faceted(MeshBuilder::box({0.6f, 0.7f, 0.35f})),
                                  uniform, {0, 0.35f, 0});
    kit::part(body, "head", faceted(MeshBuilder::sphere(0.2f, 4, 7)), skin, {0, 0.9f, 0});
    kit::part(body, "helmet", faceted(MeshBuilder::sphere(0.23f, 3, 7)), uniform * 0.7f,
              {0, 0.98f, 0});
    kit::part(body, "arm_l", faceted(MeshBuilder::box({0.16f, 0.7f, 0.16f})), uniform,
              {-0.42f, 0.85f, 0}, {0, 0, 160});
    kit::part(body, "arm_r", faceted(MeshBuilder::box({0.16f, 0.7f, 0.16f})), uniform,
              {0.42f, 0.85f, 0}, {0, 0, -160});
    auto* looks = torso->AddComponent<ChangeMaterial>();
    for (glm::vec4 c : {uniform, glm::vec4(0.62f, 0.55f, 0.38f, 1), glm::vec4(0.2f, 0.27f, 0.2f, 1),
                        glm::vec4(0.45f, 0.47f, 0.5f, 1)}) {
        eng::Material m;
        m.colour = c;
        looks->body.push_back(m);
    }
    auto* anim = p->AddComponent<eng::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(ProceduralClips::rollForward());
    p->AddComponent<PlayerFakeAnim>();
    p->AddComponent<RollOnShow>();
    p->AddComponent<eng::AudioSource>();
    auto* won = p->AddComponent<PLayGameWonSOund>();
    won->GameWonSounds = {eng::ClipLibrary::get("reward"), eng::ClipLibrary::get("spin_win")};
    won->SecondSound = {eng::ClipLibrary::get("coin")};
    GameObject* cam = kit::node(p, "CelebrationCamera", {0, 0, 0});
    cam->tag = tags::MainCamera;
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = 45.f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 900.f;
    cam->AddComponent<eng::AudioListener>();
    auto* circle = cam->AddComponent<CircleRound>();
    // Start in front of him (he faces along the group's forward) and roll with him.
    circle->centre = p->transform()->position() + p->transform()->forward() * 0.8f;
    const glm::vec3 f = p->transform()->forward();
    circle->facing = glm::degrees(std::atan2(f.x, f.z));
    p->SetActive(false);
    return p;
}

}  // namespace

BaseDamageHandler* Battlefield::buildBase(const std::string& name, const BaseDef& def) {
    GameObject* base = GameObject::Create("Base_" + name);
    base->tag = tags::Player;
    base->transform()->setPosition(def.pos);
    base->transform()->setEulerAngles({0, def.yaw, 0});
    const glm::vec3 size = baseSize(def.model);

    // First child's first child: the health fill the base draws into (and its bar in the world).
    GameObject* bar = group(base, "HealthBar", {0, size.y + 3.2f, 0});
    GameObject* fillHolder = group(bar, "Fill");
    auto* fill = fillHolder->AddComponent<eng::UIImage>();
    fill->fillMethod = eng::UIImage::FillMethod::Horizontal;
    fill->color = {0.25f, 0.85f, 0.3f, 1};
    auto* back = kit::part(bar, "Back", faceted(MeshBuilder::box({4.3f, 0.55f, 0.05f})),
                           glm::vec4(0.1f, 0.1f, 0.1f, 1), {0, 0, 0.02f});
    back->GetComponent<eng::MeshRenderer>()->material.unlit = true;
    GameObject* front = kit::part(fillHolder, "Bar", faceted(MeshBuilder::box({4.f, 0.36f, 0.06f})),
                                  glm::vec4(0.25f, 0.85f, 0.3f, 1), {0, 0, -0.01f});
    front->GetComponent<eng::MeshRenderer>()->material.unlit = true;
    auto* show = bar->AddComponent<BaseHealthBar>();
    show->fill = fill;
    show->bar = front;

    GameObject* intact = group(base, "Intact");
    baseModel(intact, def.model, &SceneryMaterials::base);
    GameObject* wreck = group(base, "Destroyed");
    auto rubble = faceted(MeshBuilder::box({1.6f, 1.f, 1.4f}));
    Scatter sc{uint32_t(name.size() * 97u)};
    for (int i = 0; i < 9; ++i)
        kit::part(wreck, "Rubble", rubble, kConcreteDark * sc.range(0.6f, 1.f),
                  {sc.range(-size.x * 0.45f, size.x * 0.45f), sc.range(0.2f, 0.9f),
                   sc.range(-size.z * 0.4f, size.z * 0.4f)},
                  {sc.range(-30, 30), sc.range(0, 360), sc.range(-30, 30)});
    kit::part(wreck, "Scorch",
              faceted(MeshBuilder::disc(size.x * 0.7f, 10, glm::vec4(0.08f, 0.07f, 0.06f, 1),
                                        glm::vec4(0.2f, 0.18f, 0.15f, 1))),
              glm::vec4(1), {0, 0.06f, 0});
    wreck->SetActive(false);

    GameObject* crack =
        kit::part(base, "Crack", faceted(MeshBuilder::box({size.x * 0.6f, 0.1f, 0.08f})),
                  glm::vec4(0.05f, 0.05f, 0.05f, 1), {0.4f, size.y * 0.55f, size.z * 0.5f + 0.06f},
                  {0, 0, 18});
    crack->SetActive(false);
    GameObject* fire = group(base, "Fire", {0, size.y * 0.8f, 0});
    ParticlePresets::fire(*fire->AddComponent<eng::ParticleSystem>());
    GameObject* smoke = group(fire, "Smoke", {0, 1.5f, 0});
    ParticlePresets::smoke(*smoke->AddComponent<eng::ParticleSystem>());
    fire->SetActive(false);

    auto* src = base->AddComponent<eng::AudioSource>();
    src->spatialBlend = 1.f;
    src->maxDistance = 200.f;
    solid(base, size, {0, size.y * 0.5f, 0});

    auto* handler = base->AddComponent<BaseDamageHandler>();
    handler->health = def.health;
    handler->Explosions = fire;
    handler->baseCrack = crack;
    handler->originalBase = intact;
    handler->destroyedBase = wreck;
    handler->BurningSound = eng::ClipLibrary::get(clips::alarm);
    handler->Off_Burning = eng::ClipLibrary::get(clips::repair);
    return handler;
}

GameObject* Battlefield::siteModel(GameObject* parent, const std::string& kind, glm::vec3 at,
                                   float yaw) {
    GameObject* site = group(parent, "Site_" + kind, at, yaw);
    baseModel(site, kind, &SceneryMaterials::building);
    return site;
}

GameObject* Battlefield::towerModel(GameObject* parent, glm::vec3 at, float deckHeight, float yaw) {
    return buildTower(parent, "Tower", at + glm::vec3(0, deckHeight, 0), yaw, false);
}

GameObject* Battlefield::sandbagRow(GameObject* parent, glm::vec3 at, float yaw, int bags) {
    return sandbagWall(parent, at, yaw, bags, false);
}

std::vector<ObstacleExplosion*> Battlefield::buildObstacles(const LevelFile& file,
                                                            const LevelDef& level) {
    std::vector<ObstacleExplosion*> out;
    if (level.barrels.empty() && level.crates.empty()) return out;
    GameObject* root = GameObject::Create("Obstacles");
    auto barrel = kit::cachedMesh("field/barrel", [] {
        MeshBuilder b;
        b.append(MeshBuilder::cylinder(0.42f, 1.2f, 12), glm::mat4(1.f),
                 glm::vec4(0.72f, 0.16f, 0.1f, 1));
        for (float y : {-0.38f, 0.38f})
            b.append(MeshBuilder::cylinder(0.44f, 0.07f, 12),
                     glm::translate(glm::mat4(1.f), {0, y, 0}), glm::vec4(0.3f, 0.3f, 0.3f, 1));
        b.append(MeshBuilder::cylinder(0.08f, 0.06f, 6),
                 glm::translate(glm::mat4(1.f), {0.2f, 0.62f, 0}), glm::vec4(0.85f, 0.8f, 0.2f, 1));
        return faceted(b.build());
    });
    auto crate = kit::cachedMesh("field/crate", [] {
        MeshBuilder b;
        b.append(MeshBuilder::box({1.1f, 1.1f, 1.1f}), glm::mat4(1.f), kWood * 1.2f);
        for (float z : {-0.56f, 0.56f})
            b.append(MeshBuilder::box({1.12f, 0.12f, 0.02f}),
                     glm::translate(glm::mat4(1.f), {0, 0, z}), kWood * 0.8f);
        return faceted(b.build());
    });
    auto place = [&](const std::string& at, bool explosive) {
        auto it = file.points.find(at);
        if (it == file.points.end()) return;
        const float h = explosive ? 1.2f : 1.1f;
        GameObject* o = kit::part(root, explosive ? "Barrel" : "Crate", explosive ? barrel : crate,
                                  glm::vec4(1), it->second.pos + glm::vec3(0, h * 0.5f, 0),
                                  {0, it->second.yaw, 0}, 0.8f);
        o->tag = tags::Obstacle;
        addSolidBox(o, explosive ? glm::vec3(0.9f, h, 0.9f) : glm::vec3(h), glm::vec3(0.f), false);
        auto* ob = o->AddComponent<ObstacleExplosion>();
        ob->Explosive = explosive;
        ob->particleEffect = explosive ? "explosion_big" : "explosion_small";
        out.push_back(ob);
    };
    for (const std::string& at : level.barrels) place(at, true);
    for (const std::string& at : level.crates) place(at, false);
    return out;
}

BattlefieldParts Battlefield::build(const LevelFile& file,
                                    const std::vector<std::string>& liveBases, int mission,
                                    int level) {
    const Palette look = paletteFor(mission, level);
    BattlefieldParts parts;
    SceneryMaterials& m = parts.materials;
    for (SharedMaterialPtr* p : {&m.building, &m.tant, &m.longBuilding, &m.floor, &m.base})
        *p = std::make_shared<SharedMaterial>();
    struct Wearing {
        explicit Wearing(SceneryMaterials* m) { gWearing = m; }
        ~Wearing() { gWearing = nullptr; }
    } wearing(&m);
    GameObject* root = GameObject::Create("Battlefield");
    root->AddComponent<eng::SceneLighting>()->lighting = battleLighting(mission, look.name);
    root->AddComponent<FarEnemyMarkers>();
    buildGround(root, mission, look);
    buildRoads(root, file, look.ground);
    buildCompound(root, file, liveBases);
    buildCover(root, file, look);
    eng::StaticBatching::markTree(root);  // the scenery so far never moves
    for (const std::string& name : liveBases) {
        auto it = file.bases.find(name);
        if (it == file.bases.end() || parts.bases.count(name)) continue;
        parts.bases[name] = buildBase(name, it->second);
    }
    parts.shield = buildShield(root);
    // Clear of the centre tower: its legs and deck stay out of the win camera's view.
    parts.levelUpPlayer = buildCheeringSoldier(root, {6, 0, 14});
    return parts;
}

void Battlefield::wireEnvironment(EnvironmentHandler& h, const BattlefieldParts& parts,
                                  int mission) {
    const SceneryMaterials& m = parts.materials;
    h.buildingMaterial = m.building;
    h.tantMaterial = m.tant;
    h.longBuildingMaterial = m.longBuilding;
    h.floorMaterial = m.floor;
    h.baseMaterial = m.base;
    // The scene's own (grass) look, snow under a white sky, and the desert's sand and dust.
    h.grassFloorTexture = paletteFor(mission).ground;
    h.snowFloorTexture = {0.86f, 0.88f, 0.9f, 1};
    h.desertFloorTexture = {0.76f, 0.66f, 0.46f, 1};
    h.grassTantTexture = kSand;
    h.snowTantTexture = {0.8f, 0.8f, 0.78f, 1};
    h.desertTantTexture = {0.8f, 0.71f, 0.5f, 1};
    h.grass_L_B_Texture = kWood;
    h.snow_L_B_Texture = {0.5f, 0.43f, 0.37f, 1};
    h.desert_L_B_Texture = {0.56f, 0.43f, 0.29f, 1};
    h.grassBuildingTexture = kConcrete;
    h.snowBuildingTexture = {0.83f, 0.85f, 0.89f, 1};
    h.desertBuildingsTexture = {0.75f, 0.65f, 0.5f, 1};
    h.grassBaseTexture = kConcrete;
    h.snowBaseTexture = {0.8f, 0.82f, 0.87f, 1};
    h.desertBaseTexture = {0.72f, 0.62f, 0.47f, 1};
}

}  // namespace dm
