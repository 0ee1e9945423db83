#include "platform/graphics/Renderer3D.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/GlUtil.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/os/Log.h"

namespace eng {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * w;
}
)";

// Lighting is done in linear space; colours come in and go out as sRGB.
const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform int uFlags;
uniform sampler2D uTex;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform float uHemi;
uniform float uRim;
uniform vec3 uRimColour;
uniform vec3 uCamPos;
uniform vec3 uFogColour;
uniform vec3 uFog;
out vec4 fragColour;
vec3 lin(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    vec4 base = vec4(lin(uColour.rgb), uColour.a);
    if ((uFlags & 4) != 0) base *= vec4(lin(vColour.rgb), vColour.a);
    if ((uFlags & 1) != 0) {
        vec4 t = texture(uTex, vUv);
        base *= vec4(lin(t.rgb), t.a);
    }
    vec3 col = base.rgb;
    if ((uFlags & 2) == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToSun), 0.0);
        float hemi = mix(1.0 - uHemi, 1.0, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCamPos - vWorld);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
        vec3 light = lin(uAmbient) * hemi + lin(uSun) * ndl + lin(uRimColour) * rim;
        col *= light;
    }
    col += lin(uEmissive);
    if ((uFlags & 8) != 0 && uFog.z > 0.5) {
        float d = length(vWorld - uCamPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        col = mix(col, lin(uFogColour), f);
    }
    fragColour = vec4(pow(col, vec3(1.0 / 2.2)), base.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform float uSunSize;
out vec4 fragColour;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 col;
    if (dir.y >= 0.0)
        col = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else
        col = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    float s = max(dot(dir, uToSun), 0.0);
    col += uSun * uSunSize * (pow(s, 900.0) * 1.5 + pow(s, 24.0) * 0.18);
    fragColour = vec4(col, 1.0);
}
)";

// Sphere against the six frustum planes of a view-projection matrix.
bool sphereVisible(const glm::mat4& vp, const glm::vec3& c, float r) {
    const glm::mat4 m = glm::transpose(vp);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                 m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        const float len = glm::length(glm::vec3(p));
        if (len <= 0.0f) continue;
        if ((glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
    }
    return true;
}

}  // namespace

struct Renderer3D::Gl {
    GLuint mesh = 0, sky = 0, skyVao = 0;
    GLint uModel = -1, uViewProj = -1, uNormalMat = -1, uColour = -1, uEmissive = -1, uFlags = -1,
          uTex = -1, uToSun = -1, uSun = -1, uAmbient = -1, uHemi = -1, uRim = -1, uRimColour = -1,
          uCamPos = -1, uFogColour = -1, uFog = -1;
    GLint sInvViewProj = -1, sHorizon = -1, sZenith = -1, sGround = -1, sToSun = -1, sSun = -1,
          sSunSize = -1;
    ~Gl() {
        if (mesh) glDeleteProgram(mesh);
        if (sky) glDeleteProgram(sky);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
    }
};

Renderer3D::Renderer3D(GpuCache* gpu) : gpu_(gpu) {
    blobDisc_ = std::make_shared<Mesh>(
        MeshBuilder::disc(1.0f, 24, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 0)));
    if (!gpu_) return;
    gl_ = std::make_unique<Gl>();
    std::string err;
    gl_->mesh = gl::buildProgram(kMeshVs, kMeshFs, &err);
    if (!gl_->mesh) Log::error("3D mesh shader: " + err);
    gl_->sky = gl::buildProgram(kSkyVs, kSkyFs, &err);
    if (!gl_->sky) Log::error("sky shader: " + err);
    if (!gl_->mesh || !gl_->sky) {
        gl_.reset();
        gpu_ = nullptr;  // keep running, draw nothing
        return;
    }
    auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    Gl& g = *gl_;
    g.uModel = u(g.mesh, "uModel");
    g.uViewProj = u(g.mesh, "uViewProj");
    g.uNormalMat = u(g.mesh, "uNormalMat");
    g.uColour = u(g.mesh, "uColour");
    g.uEmissive = u(g.mesh, "uEmissive");
    g.uFlags = u(g.mesh, "uFlags");
    g.uTex = u(g.mesh, "uTex");
    g.uToSun = u(g.mesh, "uToSun");
    g.uSun = u(g.mesh, "uSun");
    g.uAmbient = u(g.mesh, "uAmbient");
    g.uHemi = u(g.mesh, "uHemi");
    g.uRim = u(g.mesh, "uRim");
    g.uRimColour = u(g.mesh, "uRimColour");
    g.uCamPos = u(g.mesh, "uCamPos");
    g.uFogColour = u(g.mesh, "uFogColour");
    g.uFog = u(g.mesh, "uFog");
    g.sInvViewProj = u(g.sky, "uInvViewProj");
    g.sHorizon = u(g.sky, "uHorizon");
    g.sZenith = u(g.sky, "uZenith");
    g.sGround = u(g.sky, "uGround");
    g.sToSun = u(g.sky, "uToSun");
    g.sSun = u(g.sky, "uSun");
    g.sSunSize = u(g.sky, "uSunSize");
    glGenVertexArrays(1, &g.skyVao);
}

Renderer3D::~Renderer3D() = default;

void Renderer3D::begin(const CameraParams& camera) {
    if (inFrame_) Log::warn("Renderer3D::begin called twice without end");
    inFrame_ = true;
    camera_ = camera;
    queue_.clear();
    stats_ = Stats{};
    if (!gpu_) return;
    const Viewport& vp = camera_.viewport;
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glDepthMask(GL_TRUE);
    switch (camera_.clear) {
        case ClearMode::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky();
            break;
        case ClearMode::SolidColour:
            glClearColor(camera_.clearColour.x, camera_.clearColour.y, camera_.clearColour.z,
                         camera_.clearColour.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer3D::submit(std::shared_ptr<const Mesh> mesh, const Material& material,
                        const glm::mat4& model) {
    if (!inFrame_) {
        Log::warn("Renderer3D::submit outside begin/end ignored");
        return;
    }
    ++stats_.submitted;
    if (!mesh || mesh->empty()) return;
    queue_.push_back(DrawItem{std::move(mesh), material, model, 0.0f});
}

void Renderer3D::submitBlobShadow(const glm::vec3& groundPoint, float radius, float opacity) {
    Material m;
    m.colour = glm::vec4(0.0f, 0.0f, 0.0f, std::clamp(opacity, 0.0f, 1.0f));
    m.transparent = true;
    m.unlit = true;
    m.fog = false;
    // Lifted a little so it never fights the ground for depth.
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), groundPoint + glm::vec3(0.0f, 0.02f, 0.0f)),
                   glm::vec3(radius, 1.0f, radius));
    submit(blobDisc_, m, model);
}

void Renderer3D::end() {
    if (!inFrame_) return;
    inFrame_ = false;
    const glm::mat4 view = viewMatrix(camera_);
    const glm::mat4 vp = projectionMatrix(camera_) * view;
    drawn_.clear();
    std::vector<DrawItem> transparent;
    for (DrawItem& it : queue_) {
        const MeshBounds& b = it.mesh->bounds;
        const glm::vec3 centre = glm::vec3(it.model * glm::vec4(b.centre(), 1.0f));
        const float scale =
            std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                      glm::length(glm::vec3(it.model[2]))});
        if (!sphereVisible(vp, centre, b.radius() * scale + 1e-3f)) {
            ++stats_.culled;
            continue;
        }
        it.viewDepth = (view * glm::vec4(centre, 1.0f)).z;
        if (it.material.transparent)
            transparent.push_back(std::move(it));
        else
            drawn_.push_back(std::move(it));
    }
    queue_.clear();
    // Opaque: group by texture then mesh to save state changes, near first within a group.
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const DrawItem& a, const DrawItem& b) {
        const uint64_t ta = a.material.texture ? a.material.texture->id() : 0;
        const uint64_t tb = b.material.texture ? b.material.texture->id() : 0;
        if (ta != tb) return ta < tb;
        if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
        return a.viewDepth < b.viewDepth;
    });
    std::stable_sort(
        transparent.begin(), transparent.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    stats_.opaque = int(drawn_.size());
    stats_.transparent = int(transparent.size());
    const size_t opaqueCount = drawn_.size();
    for (DrawItem& it : transparent) drawn_.push_back(std::move(it));
    if (!gpu_) return;

    const Viewport& v = camera_.viewport;
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    glUseProgram(gl_->mesh);
    const Gl& g = *gl_;
    const Lighting& L = lighting_;
    const glm::vec3 toSun =
        glm::length(L.sunDirection) > 0.0f ? -glm::normalize(L.sunDirection) : glm::vec3(0, 1, 0);
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(g.uToSun, 1, glm::value_ptr(toSun));
    const glm::vec3 sun = L.sunColour * L.sunIntensity;
    glUniform3fv(g.uSun, 1, glm::value_ptr(sun));
    glUniform3fv(g.uAmbient, 1, glm::value_ptr(L.ambientColour));
    glUniform1f(g.uHemi, std::clamp(L.hemisphere, 0.0f, 1.0f));
    glUniform1f(g.uRim, std::max(L.rimStrength, 0.0f));
    glUniform3fv(g.uRimColour, 1, glm::value_ptr(L.skyHorizon));
    glUniform3fv(g.uCamPos, 1, glm::value_ptr(camera_.position));
    glUniform3fv(g.uFogColour, 1, glm::value_ptr(L.fogColour));
    glUniform3f(g.uFog, L.fogStart, L.fogEnd, L.fogEnabled ? 1.0f : 0.0f);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise fronts in our left-handed world
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (opaqueCount > 0) drawItems(0, opaqueCount, false);
    if (drawn_.size() > opaqueCount) drawItems(opaqueCount, drawn_.size() - opaqueCount, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    gl::checkError("Renderer3D::end");
}

void Renderer3D::drawItems(size_t first, size_t count, bool transparent) {
    const Gl& g = *gl_;
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    bool cull = true;
    unsigned boundTexture = ~0u;
    for (size_t i = first; i < first + count; ++i) {
        const DrawItem& it = drawn_[i];
        const GpuCache::MeshHandle h = gpu_->mesh(it.mesh);
        if (!h.vertexArray || !h.indexCount) continue;
        const Material& m = it.material;
        const unsigned tex = gpu_->texture(m.texture);
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        if (m.doubleSided == cull) {
            cull = !m.doubleSided;
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        const int flags = (m.texture ? 1 : 0) | (m.unlit ? 2 : 0) |
                          (m.useVertexColours && !it.mesh->colours.empty() ? 4 : 0) |
                          (m.fog ? 8 : 0);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix4fv(g.uModel, 1, GL_FALSE, glm::value_ptr(it.model));
        glUniformMatrix3fv(g.uNormalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform4fv(g.uColour, 1, glm::value_ptr(m.colour));
        glUniform3fv(g.uEmissive, 1, glm::value_ptr(m.emissive));
        glUniform1i(g.uFlags, flags);
        // A mirroring model matrix flips the winding on screen.
        glFrontFace(glm::determinant(glm::mat3(it.model)) < 0.0f ? GL_CCW : GL_CW);
        glBindVertexArray(h.vertexArray);
        glDrawElements(GL_TRIANGLES, GLsizei(h.indexCount), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glFrontFace(GL_CW);
    if (!cull) glEnable(GL_CULL_FACE);
}

void Renderer3D::drawSky() {
    const Gl& g = *gl_;
    const Lighting& L = lighting_;
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix(camera_));
    const glm::vec3 toSun =
        glm::length(L.sunDirection) > 0.0f ? -glm::normalize(L.sunDirection) : glm::vec3(0, 1, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(g.sky);
    glUniformMatrix4fv(g.sInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(g.sHorizon, 1, glm::value_ptr(L.skyHorizon));
    glUniform3fv(g.sZenith, 1, glm::value_ptr(L.skyZenith));
    glUniform3fv(g.sGround, 1, glm::value_ptr(L.skyGround));
    glUniform3fv(g.sToSun, 1, glm::value_ptr(toSun));
    glUniform3fv(g.sSun, 1, glm::value_ptr(L.sunColour));
    glUniform1f(g.sSunSize, std::max(L.sunDiscSize, 0.0f));
    glBindVertexArray(g.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
}

}  // namespace eng
