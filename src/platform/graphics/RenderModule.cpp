#include "platform/graphics/RenderModule.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/os/Log.h"
#include "platform/input/Input.h"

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

SpriteAtlas& RenderModule::atlas() {
    if (!atlas_) atlas_ = SpriteAtlas::createDefault();
    return *atlas_;
}

void RenderModule::render() {
    World& w = World::current();
    std::vector<Camera*> cams = Camera::allCameras();
    std::vector<MeshRenderer*> meshes = w.findObjectsOfType<MeshRenderer>();
    if (cams.empty()) {  // nothing looks at the world: clear to the background colour
        CameraParams p;
        p.viewport = Viewport{0.f, 0.f, float(Input::screenWidth()), float(Input::screenHeight())};
        p.clear = ClearMode::SolidColour;
        p.clearColour = glm::vec4(0.07f, 0.09f, 0.12f, 1.f);
        r3d_->begin(p);
        r3d_->end();
    }
    for (Camera* cam : cams) {
        r3d_->begin(cam->params());
        for (MeshRenderer* m : meshes) {
            if (!m->isActiveAndEnabled() || !m->mesh) continue;
            r3d_->submit(m->mesh, m->material, m->transform()->localToWorldMatrix());
            if (m->blobShadowRadius > 0) {
                glm::vec3 p = m->transform()->position();
                r3d_->submitBlobShadow(glm::vec3(p.x, m->blobShadowHeight + 0.02f, p.z),
                                       m->blobShadowRadius);
            }
        }
        for (auto& [n, pass] : worldPasses_) pass(*r3d_);
        r3d_->end();
    }
    r2d_->begin(Input::screenWidth(), Input::screenHeight());
    for (auto& [n, o] : overlays_) o(*r2d_);
    r2d_->end();
}

}  // namespace eng
