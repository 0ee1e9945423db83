#include "platform/graphics/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/kits/ParticleRegistry.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/os/Log.h"

namespace eng {

RenderModule::RenderModule(GpuCache* gpu)
    : gpu_(gpu), r3d_(std::make_unique<Renderer3D>(gpu)), r2d_(std::make_unique<Renderer2D>(gpu)) {}

RenderModule::~RenderModule() = default;

RenderModule* RenderModule::get() {
    return World::exists() ? World::current().module<RenderModule>() : nullptr;
}

RenderModule& RenderModule::install(GpuCache* gpu) {
    if (RenderModule* r = get()) return *r;
    return *static_cast<RenderModule*>(
        World::current().addModule(std::make_unique<RenderModule>(gpu)));
}

void RenderModule::addWorldPass(const std::string& name, WorldPass pass) {
    for (auto& [n, p] : worldPasses_)
        if (n == name) {
            p = std::move(pass);
            return;
        }
    worldPasses_.emplace_back(name, std::move(pass));
}

void RenderModule::addOverlay(const std::string& name, Overlay overlay) {
    for (auto& [n, o] : overlays_)
        if (n == name) {
            o = std::move(overlay);
            return;
        }
    overlays_.emplace_back(name, std::move(overlay));
}

Font* RenderModule::font(bool bold) {
    if (!fontTried_) {
        fontTried_ = true;
        std::string err;
        font_ = Font::loadDejaVuSans(false, &err);
        if (!font_) Log::warn("no interface font: " + err);
        bold_ = Font::loadDejaVuSans(true, &err);
        if (!bold_) bold_ = font_;
    }
    return bold ? bold_.get() : font_.get();
}

void RenderModule::useArt(std::shared_ptr<SpriteAtlas> atlas, std::shared_ptr<Font> regular,
                          std::shared_ptr<Font> bold) {
    if (atlas) atlas_ = std::move(atlas);
    if (regular) {
        font_ = std::move(regular);
        bold_ = bold ? std::move(bold) : font_;
        fontTried_ = true;
    }
}

SpriteAtlas& RenderModule::atlas() {
    if (!atlas_) atlas_ = SpriteAtlas::createDefault();
    return *atlas_;
}

// Every live particle as one camera-facing quad, in two meshes drawn see-through and unlit:
// glowing systems (fire, flashes, sparks) add their light to the picture and keep it at any
// distance, the rest (smoke, dust) are blended over it and fade into the fog. Quads of a system
// with a velocity stretch lie along the particle's motion on screen. At most kMaxDrawnParticles are
// drawn a frame.
void RenderModule::submitParticles(const CameraParams& cam) {
    if (ParticleRegistry::totalParticles() == 0) return;
    SpriteRect soft = atlas().get("soft_circle");
    Rect2D uv = soft.valid ? soft.uv : Rect2D{0, 0, 1, 1};
    glm::vec2 uv00(uv.x, uv.y + uv.h), uv01(uv.x, uv.y), uv11(uv.x + uv.w, uv.y),
        uv10(uv.x + uv.w, uv.y + uv.h);
    glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0);
    glm::vec3 up = cam.rotation * glm::vec3(0, 1, 0);
    glm::vec3 back = -(cam.rotation * glm::vec3(0, 0, 1));
    for (auto& m : particleMeshes_) {
        if (!m) m = std::make_shared<Mesh>();
        m->positions.clear();
        m->normals.clear();
        m->uvs.clear();
        m->colours.clear();
        m->indices.clear();
    }
    int drawn = 0;
    for (ParticleSystem* ps : ParticleRegistry::systems()) {
        if (!ps->isActiveAndEnabled()) continue;
        Mesh& m = *particleMeshes_[ps->additive ? 1 : 0];
        const float stretch = ps->velocityStretch;
        for (const Particle& p : ps->particles()) {
            if (drawn++ >= kMaxDrawnParticles) break;
            // One that passes right by the eye would fill the view with a blot: it fades out
            // within a couple of metres of the camera.
            const float nearFade =
                std::clamp((glm::length(p.position - cam.position) - 0.8f) / 1.6f, 0.f, 1.f);
            if (nearFade <= 0.f) continue;
            const float h = p.size * 0.5f;
            glm::vec3 ax, ay;
            const glm::vec3 flat = p.velocity - glm::dot(p.velocity, back) * back;
            const float speed = glm::length(flat);
            if (stretch > 0.f && speed > 1e-3f) {
                // A streak: long along the motion, the particle's size across it.
                const glm::vec3 dir = flat / speed;
                ax = dir * (h + 0.5f * speed * stretch);
                ay = glm::cross(back, dir) * h;
            } else {
                const float a = glm::radians(p.rotation);
                ax = (right * std::cos(a) + up * std::sin(a)) * h;
                ay = (-right * std::sin(a) + up * std::cos(a)) * h;
            }
            auto base = uint32_t(m.positions.size());
            // Clockwise seen from the camera, as the renderer expects of front faces.
            m.positions.push_back(p.position - ax - ay);
            m.positions.push_back(p.position - ax + ay);
            m.positions.push_back(p.position + ax + ay);
            m.positions.push_back(p.position + ax - ay);
            const glm::vec4 colour(glm::vec3(p.color), p.color.w * nearFade);
            for (int k = 0; k < 4; ++k) {
                m.normals.push_back(back);
                m.colours.push_back(colour);
            }
            m.uvs.insert(m.uvs.end(), {uv00, uv01, uv11, uv10});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    for (size_t i = 0; i < particleMeshes_.size(); ++i) {
        Mesh& m = *particleMeshes_[i];
        if (m.positions.empty()) continue;
        m.recalculateBounds();
        m.markChanged();
        Material mat;
        mat.transparent = true;
        mat.unlit = true;
        mat.doubleSided = true;
        mat.useVertexColours = true;
        mat.fog = i == 0;
        mat.additive = i == 1;
        if (soft.valid) mat.texture = atlas().texture();
        r3d_->submit(particleMeshes_[i], mat, glm::mat4(1.f));
    }
}

void RenderModule::submitRenderer(const MeshRenderer& m, const glm::vec3& eye) {
    const glm::mat4 model = m.transform()->localToWorldMatrix();
    const float d = glm::length(glm::vec3(model[3]) - eye);
    r3d_->submit(m.distantMesh && d > m.distantDistance ? m.distantMesh
                 : m.farMesh && d > m.farDistance       ? m.farMesh
                                                        : m.mesh,
                 m.material, model);
    if (m.blobShadowRadius > 0) {
        glm::vec3 p = m.transform()->position();
        r3d_->submitBlobShadow(glm::vec3(p.x, m.blobShadowHeight + 0.02f, p.z), m.blobShadowRadius);
    }
}

// The merged meshes are made again only when a static renderer starts or stops drawing or
// gets another mesh: scene loads and the odd prop turned off, never every frame.
void RenderModule::refreshStatic() {
    uint64_t sig = 0x9e3779b97f4a7c15ull + staticNow_.size();
    for (MeshRenderer* m : staticNow_) {  // the same set in any order gives the same value
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(m)) * 0x100000001b3ull;
        h ^= m->mesh->id() * 0xff51afd7ed558ccdull + m->mesh->version();
        h ^= h >> 29;
        sig += h * 0xc4ceb9fe1a85ec53ull;
    }
    if (sig == staticSignature_) return;
    staticSignature_ = sig;
    std::vector<StaticPiece> pieces;
    staticLoose_.clear();
    staticShadows_.clear();
    for (MeshRenderer* m : staticNow_) {
        if (StaticBatching::mergeable(m->material))
            pieces.push_back({m->mesh, m->material, m->transform()->localToWorldMatrix()});
        else
            staticLoose_.push_back(m);
        if (m->blobShadowRadius > 0 && StaticBatching::mergeable(m->material)) {
            glm::vec3 p = m->transform()->position();
            staticShadows_.push_back(
                {glm::vec3(p.x, m->blobShadowHeight + 0.02f, p.z), m->blobShadowRadius});
        }
    }
    staticBatches_ = StaticBatching::merge(pieces);
    // The last scene's meshes have no owner left now: free their GPU copies.
    if (gpu_) gpu_->collectGarbage();
}

void RenderModule::render() {
    World& w = World::current();
    FrameStats fs;
    auto count3D = [&] {
        const Renderer3D::Stats& st = r3d_->stats();
        fs.drawCalls3D += st.drawCalls;
        fs.submitted += st.submitted;
        fs.culled += st.culled;
        fs.vertices += st.vertices;
        fs.triangles += st.triangles;
        fs.shadowVertices += st.shadowVertices;
        fs.shadowTriangles += st.shadowTriangles;
    };
    r3d_->newFrame();
    std::vector<Camera*> cams = Camera::allCameras();
    std::vector<MeshRenderer*> meshes = w.findObjectsOfType<MeshRenderer>();
    if (cams.empty()) {  // nothing looks at the world: clear to the background colour
        CameraParams p;
        p.viewport = Viewport{0.f, 0.f, float(Input::screenWidth()), float(Input::screenHeight())};
        p.clear = ClearMode::SolidColour;
        p.clearColour = glm::vec4(0.07f, 0.09f, 0.12f, 1.f);
        r3d_->begin(p);
        r3d_->end();
        count3D();
    }
    staticNow_.clear();
    dynamic_.clear();
    for (MeshRenderer* m : meshes) {
        if (!m->isActiveAndEnabled() || !m->mesh) continue;
        (m->isStatic ? staticNow_ : dynamic_).push_back(m);
    }
    refreshStatic();
    for (Camera* cam : cams) {
        r3d_->begin(cam->params());
        for (const StaticBatch& b : staticBatches_)
            r3d_->submitStill(b.mesh, b.material, glm::mat4(1.f));
        const glm::vec3 eye = cam->params().position;
        for (MeshRenderer* m : staticLoose_) submitRenderer(*m, eye);
        for (const StaticShadow& sh : staticShadows_)
            r3d_->submitBlobShadow(sh.groundPoint, sh.radius);
        for (MeshRenderer* m : dynamic_) submitRenderer(*m, eye);
        submitParticles(cam->params());
        for (auto& [n, pass] : worldPasses_) pass(*r3d_);
        r3d_->end();
        count3D();
    }
    r2d_->begin(Input::screenWidth(), Input::screenHeight());
    for (auto& [n, o] : overlays_) o(*r2d_);
    r2d_->end();
    fs.drawCalls2D = r2d_->drawCalls();
    fs.drawCalls = fs.drawCalls3D + fs.drawCalls2D;
    frameStats_ = fs;
    // The first frame of a new scene has replaced the old scene's draw lists, so whatever the
    // old scene alone used has no owner left now; spawned things bring meshes of their own, so
    // the gone ones are freed now and then too rather than kept to the end.
    if (gpu_ && (collectAfterDraw_ || ++framesSinceCollect_ >= 120)) {
        gpu_->collectGarbage();
        framesSinceCollect_ = 0;
    }
    collectAfterDraw_ = false;
}

void RenderModule::sceneLoaded() {
    collectAfterDraw_ = true;
}

// Light, fog and sky belong to the scene: the next one starts from the plain daylight and
// sets its own.
void RenderModule::sceneUnloading() {
    r3d_->lighting() = Lighting{};
}

}  // namespace eng
