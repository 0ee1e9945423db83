#include "platform/graphics/Renderer3D.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "platform/graphics/GlUtil.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/os/Log.h"

namespace eng {
namespace {

// What every draw of a camera's view shares, written once per view. Colours are linear.
const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    vec4 uToSun;      // xyz
    vec4 uSun;        // xyz: colour times intensity
    vec4 uAmbient;    // xyz colour, w hemisphere mix
    vec4 uRimColour;  // xyz colour, w strength
    vec4 uCamPos;     // xyz
    vec4 uFogColour;  // xyz
    vec4 uFog;        // x start, y end, z on, w 1 / (end - start)
    mat4 uShadowVP;   // world to the sun's depth map, in 0..1
    vec4 uShadow;     // x on, y strength, z offset along the normal (m)
};
)";

// The mesh shaders are built once per set of options (the #defines below) a draw needs, so
// each pixel runs only the work its material and the view's light ask for:
//   TEXTURED        the material's texture multiplies the colour
//   UNLIT           colour as given, no light
//   VERTEX_COLOURS  the mesh's colours (uploaded linear) multiply the colour
//   FOG             faded into the fog colour with distance
//   SHADOWS         the sun's depth map darkens what it hides
//   RIM             soft light on silhouettes
//   TWO_SIDED       back faces drawn and lit from their own side
//   FLAT_FACES      the mesh's faces are lit whole from their first corner (Mesh::flatFaces)
//   GLOW            the material glows (its emissive colour is added after the light)
// A lit one-sided surface gets its light from the sun's angle, the hemisphere and the rim at
// its corners (exact over a flat face, and within a shade of it over the gentle curves of
// smooth meshes); per pixel are only the shadow lookup, fog and the encode to sRGB. A smooth
// one without a texture knows its colour at the corners too, so they hand on only two
// colours: the surface in the light that shadows leave (ambient, rim, glow) and in the sun's,
// which the depth map scales per pixel. A two-sided surface can only tell which side faces
// the camera per pixel, so it lights there. With flat faces what comes of the normal is the
// face's, from its first corner, and the shadow lookup is the corners' interpolated point
// plus the face's push along its normal.
// The vertex stage is what a software renderer spends the most on, so each corner fetches and
// hands on as little as it can: the instance data are seven vectors, the fog rides with the
// shadow lookup's point, and the glow is handed on only by a material that has one.
const char* kMeshOptionsHead = R"(
#if !defined(UNLIT) && !defined(TWO_SIDED)
#define LIGHT_AT_CORNERS
#endif
#if defined(LIGHT_AT_CORNERS) && !defined(TEXTURED) && !defined(FLAT_FACES)
#define COLOUR_AT_CORNERS
#endif
#if defined(SHADOWS) && !defined(UNLIT)
#define SHADOW_LOOKUP
#endif
#if defined(FOG) && !defined(COLOUR_AT_CORNERS)
#ifdef SHADOW_LOOKUP
#define FOG_WITH_SHADOW
#else
#define FOG_ALONE
#endif
#endif
#ifdef FOG_WITH_SHADOW
#define SHADOW_POINT vec4  // w the fog
#else
#define SHADOW_POINT vec3
#endif
#ifdef FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
)";

const char* kMeshVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;  // linear
// The model matrix's first three rows (the fourth is 0 0 0 1), the normal matrix's rows with
// the glow (linear) in w, and the colour (linear).
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColour;
#ifdef COLOUR_AT_CORNERS
out vec4 vLit;  // rgb the surface in the ambient and rim light with its glow, a its alpha
out vec4 vSun;  // rgb the surface in the whole sun, a the fog
#else
#ifdef VERTEX_COLOURS
out vec4 vColour;
#else
flat out vec4 vColour;
#endif
#ifdef GLOW
flat out vec3 vEmissive;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef FOG_ALONE
out float vFog;  // 0 at the fog's start, 1 at its end; clamped per pixel
#endif
#if defined(TWO_SIDED) && defined(RIM)
out vec3 vToEye;
#endif
#ifdef TWO_SIDED
FACE out vec3 vNormal;
#endif
#ifdef LIGHT_AT_CORNERS
FACE out vec4 vLight;  // xyz ambient and rim light, w the sun's N.L
#endif
#endif
#ifdef SHADOW_LOOKUP
out SHADOW_POINT vShadow;
#ifdef FLAT_FACES
flat out vec3 vShadowPush;
#endif
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p));
#ifdef VERTEX_COLOURS
    vec4 colour = iColour * aColour;
#else
    vec4 colour = iColour;
#endif
#ifdef GLOW
    vec3 glow = vec3(iNormal0.w, iNormal1.w, iNormal2.w);
#else
    vec3 glow = vec3(0.0);
#endif
#ifndef COLOUR_AT_CORNERS
    vColour = colour;
#ifdef GLOW
    vEmissive = glow;
#endif
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    vec3 toEye = uCamPos.xyz - w;
#if defined(FOG) || (defined(RIM) && defined(LIGHT_AT_CORNERS))
    float eyeDistance = length(toEye);
#endif
    float fog = 0.0;
#ifdef FOG
    // Distance is all but linear over a triangle at the distances fog starts at.
    fog = (eyeDistance - uFog.x) * uFog.w;
#ifdef FOG_ALONE
    vFog = fog;
#endif
#endif
#if defined(TWO_SIDED) && defined(RIM)
    vToEye = toEye;
#endif
#ifndef UNLIT
    vec3 nw = vec3(dot(iNormal0.xyz, aNormal), dot(iNormal1.xyz, aNormal),
                   dot(iNormal2.xyz, aNormal));
    float nn = dot(nw, nw);
    vec3 n = nn > 0.0 ? nw * inversesqrt(nn) : vec3(0.0, 1.0, 0.0);
#ifdef TWO_SIDED
    vNormal = nw;
#endif
#ifdef LIGHT_AT_CORNERS
    vec3 light = uAmbient.rgb * mix(1.0 - uAmbient.w, 1.0, n.y * 0.5 + 0.5);
#ifdef RIM
    float edge = 1.0 - max(dot(n, toEye) / max(eyeDistance, 1e-6), 0.0);
    light += uRimColour.rgb * (edge * edge * edge * uRimColour.w);
#endif
    float sunAngle = max(dot(n, uToSun.xyz), 0.0);
#ifdef COLOUR_AT_CORNERS
    vLit = vec4(colour.rgb * light + glow, colour.a);
    vSun = vec4(colour.rgb * (uSun.rgb * sunAngle), fog);
#else
    vLight = vec4(light, sunAngle);
#endif
#endif
#ifdef SHADOW_LOOKUP
    // The depth map's projection is affine, so its coordinates interpolate exactly from the
    // vertices. Pushed out along the normal so a surface never shadows itself.
#ifdef FLAT_FACES
    vec3 shadowAt = (uShadowVP * vec4(w, 1.0)).xyz;
    vShadowPush = mat3(uShadowVP) * (n * uShadow.z);
#else
    vec3 shadowAt = (uShadowVP * vec4(w + n * uShadow.z, 1.0)).xyz;
#endif
#ifdef FOG_WITH_SHADOW
    vShadow = vec4(shadowAt, fog);
#else
    vShadow = shadowAt;
#endif
#endif
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Lighting is done in linear space; colours go out as sRGB.
const char* kMeshFsBody = R"(
#ifdef COLOUR_AT_CORNERS
in vec4 vLit;
in vec4 vSun;
#else
#ifdef VERTEX_COLOURS
in vec4 vColour;
#else
flat in vec4 vColour;
#endif
#ifdef GLOW
flat in vec3 vEmissive;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG_ALONE
in float vFog;
#endif
#if defined(TWO_SIDED) && defined(RIM)
in vec3 vToEye;
#endif
#ifdef TWO_SIDED
FACE in vec3 vNormal;
#endif
#ifdef LIGHT_AT_CORNERS
FACE in vec4 vLight;
#endif
#endif
#ifdef SHADOW_LOOKUP
in SHADOW_POINT vShadow;
#ifdef FLAT_FACES
flat in vec3 vShadowPush;
#endif
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColour;
// Linear light to sRGB (gamma 2.2) over 0..1, within a fifth of an 8-bit step: a polynomial
// in the fourth root, which costs two square roots where a power costs a logarithm and an
// exponential per channel.
vec3 encode(vec3 c) {
    vec3 s = sqrt(clamp(c, 0.0, 1.0));
    vec3 q = sqrt(s);
    return s * (1.5697986 + q * (-1.4193916 + q * (1.3479828 + q * -0.4991856)));
}
void main() {
#ifndef UNLIT
    // Lit fraction from the depth map: its linear filter compares four texels at once.
#ifdef SHADOW_LOOKUP
#ifdef FLAT_FACES
    float sunLit = 1.0 - uShadow.y * (1.0 - texture(uShadowMap, vShadow.xyz + vShadowPush));
#else
    float sunLit = 1.0 - uShadow.y * (1.0 - texture(uShadowMap, vShadow.xyz));
#endif
#else
    float sunLit = 1.0;
#endif
#endif
#ifdef COLOUR_AT_CORNERS
    vec3 col = vLit.rgb + vSun.rgb * sunLit;
    float alpha = vLit.a;
#ifdef FOG
    col = mix(col, uFogColour.rgb, clamp(vSun.a, 0.0, 1.0));
#endif
#else
    vec4 base = vColour;
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    base *= vec4(pow(max(t.rgb, vec3(0.0)), vec3(2.2)), t.a);
#endif
    vec3 col = base.rgb;
    float alpha = base.a;
#ifndef UNLIT
#ifdef LIGHT_AT_CORNERS
    col *= vLight.xyz + uSun.rgb * (vLight.w * sunLit);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient.rgb * mix(1.0 - uAmbient.w, 1.0, n.y * 0.5 + 0.5) +
                 uSun.rgb * (max(dot(n, uToSun.xyz), 0.0) * sunLit);
#ifdef RIM
    float edge = 1.0 - max(dot(n, normalize(vToEye)), 0.0);
    light += uRimColour.rgb * (edge * edge * edge * uRimColour.w);
#endif
    col *= light;
#endif
#endif
#ifdef GLOW
    col += vEmissive;
#endif
#ifdef FOG_WITH_SHADOW
    col = mix(col, uFogColour.rgb, clamp(vShadow.w, 0.0, 1.0));
#elif defined(FOG_ALONE)
    col = mix(col, uFogColour.rgb, clamp(vFog, 0.0, 1.0));
#endif
#endif
    fragColour = vec4(encode(col), alpha);
}
)";

// The std140 layout of the Frame block.
struct FrameBlock {
    float viewProj[16];
    float toSun[4], sun[4], ambient[4], rimColour[4], camPos[4], fogColour[4], fog[4];
    float shadowVP[16];
    float shadow[4];
};

// One instance as the vertex shader reads it: the model matrix's first three rows, the
// normal matrix's rows with the glow in their fourth place, and the colour.
struct Instance {
    float model[12];
    float normal[12];
    float colour[4];
};
static_assert(sizeof(Instance) == 28 * sizeof(float));

// Instance attribute locations: the model rows, the normal rows, the colour.
constexpr GLuint kModelRows = 4, kNormalRows = 7, kInstanceColour = 10;

// Binds a mesh's vertex array with the model matrices of the instance buffer from instance
// `first` on, one per drawn copy (attributes 4 to 6), as the depth-only shaders read them.
void bindInstanceModels(GLuint vertexArray, GLuint instanceVbo, size_t first) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = first * sizeof(Instance);
    for (GLuint r = 0; r < 3; ++r) {
        glEnableVertexAttribArray(kModelRows + r);
        glVertexAttribPointer(kModelRows + r, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + r * 4 * sizeof(float)));
        glVertexAttribDivisor(kModelRows + r, 1);
    }
}

// Row r of a matrix's upper 3x4 part: its first three columns' r-th entries, then w.
void putRow(float* dst, const glm::mat4& m, int r) {
    dst[0] = m[0][r];
    dst[1] = m[1][r];
    dst[2] = m[2][r];
    dst[3] = m[3][r];
}

// sRGB-ish colour to linear, as the shader's lin().
glm::vec3 linear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

void put(float* dst, const glm::vec3& v, float w) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
    dst[3] = w;
}

using DrawKey = Renderer3D::DrawKey;

// The mesh shader's options, as bits; the first four, the flat faces and the glow are a draw
// key's flags (its material's and its mesh's).
enum ShaderOption : int {
    kTextured = 1,
    kUnlit = 2,
    kVertexColours = 4,
    kFog = 8,
    kShadows = 16,
    kRim = 32,
    kTwoSided = 64,
    kFlatFaces = 128,
    kGlow = 256,
    kShaderOptions = 512,  // one past the largest set
};

int drawFlags(const Material& m, const Mesh& mesh) {
    return (m.texture ? kTextured : 0) | (m.unlit ? kUnlit : 0) |
           (m.useVertexColours && !mesh.colours.empty() ? kVertexColours : 0) | (m.fog ? kFog : 0) |
           (mesh.flatFaces && !m.unlit ? kFlatFaces : 0) |
           (m.emissive != glm::vec3(0.0f) ? kGlow : 0);
}

// The #defines that build a set of options into the mesh shader.
std::string shaderDefines(int options) {
    static constexpr std::pair<int, const char*> kNames[] = {{kTextured, "TEXTURED"},
                                                             {kUnlit, "UNLIT"},
                                                             {kVertexColours, "VERTEX_COLOURS"},
                                                             {kFog, "FOG"},
                                                             {kShadows, "SHADOWS"},
                                                             {kRim, "RIM"},
                                                             {kTwoSided, "TWO_SIDED"},
                                                             {kFlatFaces, "FLAT_FACES"},
                                                             {kGlow, "GLOW"}};
    std::string out;
    for (const auto& [bit, name] : kNames)
        if (options & bit) out += std::string("#define ") + name + "\n";
    return out;
}

bool mirrors(const glm::mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0.0f;
}

DrawKey keyOf(const Renderer3D::DrawItem& it) {
    return DrawKey{it.mesh->contentHash(),
                   it.material.texture ? it.material.texture->id() : 0,
                   drawFlags(it.material, *it.mesh),
                   it.material.doubleSided,
                   mirrors(it.model),
                   it.material.transparent && it.material.additive};
}

// The view ray from the near to the far plane is linear over the screen (each plane's points
// share one homogeneous w), so it is worked out at the corners and only normalised per pixel.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 n = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 f = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = f.xyz / f.w - n.xyz / n.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform float uSunSize;
out vec4 fragColour;
void main() {
    vec3 dir = normalize(vDir);
    vec3 col;
    if (dir.y >= 0.0)
        col = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    else
        col = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    // The sun's disc (s to the 900th) and glow (to the 24th), by squaring.
    float s = max(dot(dir, uToSun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s8 = s4 * s4, s16 = s8 * s8, s128 = s16 * s16;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128, s512 = s256 * s256;
    col += uSun * uSunSize * (s512 * s256 * s128 * s4 * 1.5 + s16 * s8 * 0.18);
    fragColour = vec4(col, 1.0);
}
)";

// Depth from the sun: positions only, moved by each instance's model matrix.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;  // the model matrix's first three rows
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
uniform mat4 uLightVP;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uLightVP * vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
}
)";

const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// How far a moving model's shadow is followed from it along the sunlight (a low sun's
// shadows are cut there).
constexpr float kLongestShadow = 60.0f;
// A moving piece narrower than this many texels of its map casts its bounding box.
constexpr float kBoxCasterTexels = 4.0f;
// The moving models' shadows are drawn every this many frames.
constexpr int kMovingShadowEvery = 2;
// Texels a side of the depth map's tiles that moving models dirty and the still map restores.
constexpr int kShadowTile = 32;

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

// World-space box of a local box moved by a model matrix.
void worldBox(const glm::mat4& model, const MeshBounds& b, glm::vec3& lo, glm::vec3& hi) {
    const glm::vec3 c = glm::vec3(model * glm::vec4(b.centre(), 1.0f));
    const glm::vec3 h = b.size() * 0.5f;
    const glm::mat3 m(model);
    const glm::vec3 e = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
    lo = c - e;
    hi = c + e;
}

// Whether a world-space box reaches into the frustum: outside when wholly beyond one plane.
bool boxVisible(const glm::mat4& vp, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::mat4 m = glm::transpose(vp);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                 m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        // The corner farthest along the plane's normal.
        const glm::vec3 far(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y,
                            p.z >= 0.0f ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace

Renderer3D::SunFit Renderer3D::fitSun(const Lighting& L) {
    SunFit fit;
    if (!L.shadows()) return fit;
    const glm::vec3 toSun =
        glm::length(L.sunDirection) > 0.0f ? -glm::normalize(L.sunDirection) : glm::vec3(0, 1, 0);
    const glm::vec3 centre = (L.shadowBoxMin + L.shadowBoxMax) * 0.5f;
    const glm::vec3 up = std::fabs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre + toSun, centre, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? L.shadowBoxMax.x : L.shadowBoxMin.x,
                               (i & 2) ? L.shadowBoxMax.y : L.shadowBoxMin.y,
                               (i & 4) ? L.shadowBoxMax.z : L.shadowBoxMin.z);
        const glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Whatever stands up to 60 m sunward of the box still casts into it.
    const float nearPlane = -hi.z - 60.0f, farPlane = -lo.z + 1.0f;
    fit.viewProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, nearPlane, farPlane) * view;
    const int size = std::clamp(L.shadowMapSize, 256, 4096);
    fit.texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(size);
    fit.valid = true;
    return fit;
}

struct Renderer3D::Gl {
    // The mesh shader per set of options, built when first drawn with; 0 before, and
    // failed[] set when it cannot be built.
    GLuint mesh[kShaderOptions] = {};
    bool failed[kShaderOptions] = {};
    GLuint sky = 0, skyVao = 0, frameUbo = 0, instanceVbo = 0;
    GLuint shadow = 0, shadowFbo = 0, shadowTex = 0, stillFbo = 0, stillTex = 0;
    int shadowSize = 0;  // side of the depth maps, 0 before they are made
    // Tiles of the sampled map that hold moving models' depths since the last frame, to be
    // copied back from the still map; one flag per tile, row by row.
    std::vector<uint8_t> movingTiles, nextMovingTiles;
    int framesSinceMoving = 1 << 20;  // since the moving models were last drawn into the map
    uint64_t stillSignature = 0;      // of what the still map holds
    GLint uLightVP = -1;
    GLint sInvViewProj = -1, sHorizon = -1, sZenith = -1, sGround = -1, sToSun = -1, sSun = -1,
          sSunSize = -1;
    size_t instanceCapacity = 0;  // bytes held by instanceVbo
    std::vector<Instance> instances;
    GLuint movingVao = 0, movingVbo = 0, movingIbo = 0;  // the moving casters, in world space
    std::vector<glm::vec3> movingVertices;               // scratch for them, kept between frames
    std::vector<uint32_t> movingIndices;
    // Coarse copies of the larger moving models for their shadows, by content and texel size.
    std::unordered_map<uint64_t, std::shared_ptr<const Mesh>> shadowOutlines;
    ~Gl() {
        for (GLuint p : mesh)
            if (p) glDeleteProgram(p);
        if (sky) glDeleteProgram(sky);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
        if (frameUbo) glDeleteBuffers(1, &frameUbo);
        if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
        if (shadow) glDeleteProgram(shadow);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (stillFbo) glDeleteFramebuffers(1, &stillFbo);
        if (stillTex) glDeleteTextures(1, &stillTex);
        if (movingVao) glDeleteVertexArrays(1, &movingVao);
        if (movingVbo) glDeleteBuffers(1, &movingVbo);
        if (movingIbo) glDeleteBuffers(1, &movingIbo);
    }
};

Renderer3D::Renderer3D(GpuCache* gpu) : gpu_(gpu) {
    blobDisc_ = std::make_shared<Mesh>(
        MeshBuilder::disc(1.0f, 24, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 0)));
    // The shaders are built when the first view has something to draw (or ahead of it, by
    // prepare()): a picture with no world in it, such as the opening splash, waits for none
    // of them.
}

bool Renderer3D::prepare() {
    if (!gpu_) return false;
    if (gl_) return true;
    gl_ = std::make_unique<Gl>();
    std::string err;
    // The fullest set of options first: what builds there builds in every other set.
    const GLuint mesh = meshProgram(kTextured | kVertexColours | kFog | kShadows | kRim |
                                    kTwoSided | kFlatFaces | kGlow);
    gl_->sky = gl::buildProgram(kSkyVs, kSkyFs, &err);
    if (!gl_->sky) Log::error("sky shader: " + err);
    gl_->shadow = gl::buildProgram(kShadowVs, kShadowFs, &err);
    if (!gl_->shadow) Log::error("shadow shader: " + err);
    if (!mesh || !gl_->sky || !gl_->shadow) {
        gl_.reset();
        gpu_ = nullptr;  // keep running, draw nothing
        return false;
    }
    auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    Gl& g = *gl_;
    g.uLightVP = u(g.shadow, "uLightVP");
    g.sInvViewProj = u(g.sky, "uInvViewProj");
    g.sHorizon = u(g.sky, "uHorizon");
    g.sZenith = u(g.sky, "uZenith");
    g.sGround = u(g.sky, "uGround");
    g.sToSun = u(g.sky, "uToSun");
    g.sSun = u(g.sky, "uSun");
    g.sSunSize = u(g.sky, "uSunSize");
    glGenVertexArrays(1, &g.skyVao);
    glGenBuffers(1, &g.frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, g.frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glGenBuffers(1, &g.instanceVbo);
    return true;
}

Renderer3D::~Renderer3D() = default;

unsigned Renderer3D::meshProgram(int options) {
    Gl& g = *gl_;
    options &= kShaderOptions - 1;
    if (g.mesh[options] || g.failed[options]) return g.mesh[options];
    const std::string head = std::string("#version 330 core\n") + shaderDefines(options) +
                             kFrameBlock + kMeshOptionsHead;
    const std::string vs = head + kMeshVsBody, fs = head + kMeshFsBody;
    std::string err;
    const GLuint p = gl::buildProgram(vs.c_str(), fs.c_str(), &err);
    if (!p) {
        Log::error("3D mesh shader (options " + std::to_string(options) + "): " + err);
        g.failed[options] = true;
        return 0;
    }
    glUniformBlockBinding(p, glGetUniformBlockIndex(p, "Frame"), 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(p);
    // Texture units: the material's on 0, the depth map on 1.
    if (const GLint t = glGetUniformLocation(p, "uTex"); t >= 0) glUniform1i(t, 0);
    if (const GLint t = glGetUniformLocation(p, "uShadowMap"); t >= 0) glUniform1i(t, 1);
    glUseProgram(GLuint(current));
    g.mesh[options] = p;
    return p;
}

void Renderer3D::begin(const CameraParams& camera) {
    if (inFrame_) Log::warn("Renderer3D::begin called twice without end");
    inFrame_ = true;
    skyPending_ = false;
    camera_ = camera;
    queue_.clear();
    stats_ = Stats{};
    shadowCasters_.clear();
    if (!gpu_) return;
    const Viewport& vp = camera_.viewport;
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glDepthMask(GL_TRUE);
    switch (camera_.clear) {
        case ClearMode::Sky:  // drawn after the opaque meshes, only where they left a gap
            glClear(GL_DEPTH_BUFFER_BIT);
            skyPending_ = true;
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

void Renderer3D::submitStill(std::shared_ptr<const Mesh> mesh, const Material& material,
                             const glm::mat4& model) {
    const size_t before = queue_.size();
    submit(std::move(mesh), material, model);
    if (queue_.size() > before) queue_.back().still = true;
}

void Renderer3D::submitBlobShadow(const glm::vec3& groundPoint, float radius, float opacity) {
    Material m;
    m.colour = glm::vec4(0.0f, 0.0f, 0.0f, std::clamp(opacity, 0.0f, 1.0f));
    m.transparent = true;
    m.unlit = true;
    m.fog = false;
    m.groundShadow = true;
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
    // Shadow casters: every opaque lit item the sun's box reaches, in this view or not. The
    // depth map is drawn once a frame (by the first view that asks for it) when frames are
    // announced, else once a view.
    const SunFit sun = fitSun(lighting_);
    const glm::vec3 toSun = glm::length(lighting_.sunDirection) > 0.0f
                                ? -glm::normalize(lighting_.sunDirection)
                                : glm::vec3(0, 1, 0);
    const float toSunY = toSun.y;
    const bool drawShadows = sun.valid && (!oncePerFrame_ || !shadowDrawn_);
    shadowCasters_.clear();
    if (drawShadows) {
        for (const DrawItem& it : queue_) {
            const Material& m = it.material;
            if (m.transparent || m.unlit || !m.castsShadow) continue;
            const MeshBounds& b = it.mesh->bounds;
            const glm::vec3 centre = glm::vec3(it.model * glm::vec4(b.centre(), 1.0f));
            const float scale =
                std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                          glm::length(glm::vec3(it.model[2]))});
            const float radius = b.radius() * scale;
            if (!sphereVisible(sun.viewProj, centre, radius + 1e-3f)) continue;
            if (!it.still) {
                // A moving piece under four texels across (a bullet, a shell) leaves no
                // mark, nor one whose shadow cannot reach the view: the sphere round the piece
                // and its shadow down to the box's floor lies outside the camera's frustum.
                if (radius < sun.texel * 2.0f) continue;
                const float fall = std::clamp(
                    (centre.y + radius - lighting_.shadowBoxMin.y) / std::max(toSunY, 0.05f), 0.0f,
                    kLongestShadow);
                const glm::vec3 mid = centre - toSun * (fall * 0.5f);
                if (!sphereVisible(vp, mid, radius + fall * 0.5f + 1e-3f)) continue;
            }
            shadowCasters_.push_back({it.mesh, it.model, it.mesh->contentHash(), radius, it.still});
        }
        // What never moves first (drawn into its own map once), then by mesh.
        std::stable_sort(shadowCasters_.begin(), shadowCasters_.end(),
                         [](const Caster& a, const Caster& b) {
                             if (a.still != b.still) return a.still;
                             return a.hash < b.hash;
                         });
    }
    stats_.shadowCasters = int(shadowCasters_.size());
    std::vector<DrawItem> transparent;
    for (DrawItem& it : queue_) {
        const MeshBounds& b = it.mesh->bounds;
        const glm::vec3 centre = glm::vec3(it.model * glm::vec4(b.centre(), 1.0f));
        const float scale =
            std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                      glm::length(glm::vec3(it.model[2]))});
        // The sphere first (cheap), then the box, which is much tighter round flat or long
        // pieces such as a square of merged scenery.
        glm::vec3 lo, hi;
        if (!sphereVisible(vp, centre, b.radius() * scale + 1e-3f) ||
            (worldBox(it.model, b, lo, hi), !boxVisible(vp, lo - 1e-3f, hi + 1e-3f))) {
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
    // Opaque: grouped by the state a draw call shares (texture, shading, sides, mesh), so each
    // group is one instanced draw; near first within a group, and the groups by their nearest
    // item, so what lies behind is mostly turned away by the depth test before it is shaded.
    {
        std::vector<std::pair<DrawKey, size_t>> order(drawn_.size());
        for (size_t i = 0; i < drawn_.size(); ++i) order[i] = {keyOf(drawn_[i]), i};
        std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            const DrawKey &ka = a.first, &kb = b.first;
            if (ka.texture != kb.texture) return ka.texture < kb.texture;
            if (ka.flags != kb.flags) return ka.flags < kb.flags;
            if (ka.doubleSided != kb.doubleSided) return kb.doubleSided;
            if (ka.mirrored != kb.mirrored) return kb.mirrored;
            if (ka.mesh != kb.mesh) return ka.mesh < kb.mesh;
            return drawn_[a.second].viewDepth < drawn_[b.second].viewDepth;
        });
        struct Group {
            float depth;
            size_t first, end;
        };
        std::vector<Group> groups;
        for (size_t i = 0; i < order.size();) {
            size_t end = i + 1;
            while (end < order.size() && order[end].first == order[i].first) ++end;
            groups.push_back({drawn_[order[i].second].viewDepth, i, end});
            i = end;
        }
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.depth < b.depth; });
        std::vector<DrawItem> sorted;
        sorted.reserve(drawn_.size());
        keys_.clear();
        for (const Group& g : groups)
            for (size_t k = g.first; k < g.end; ++k) {
                sorted.push_back(std::move(drawn_[order[k].second]));
                keys_.push_back(order[k].first);
            }
        drawn_.swap(sorted);
    }
    // See-through: shadows on the ground first (dark on dark gives the same picture in any
    // order, and nothing see-through lies under them), then the rest back to front.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.material.groundShadow != b.material.groundShadow)
                             return a.material.groundShadow;
                         return a.viewDepth > b.viewDepth;
                     });
    stats_.opaque = int(drawn_.size());
    stats_.transparent = int(transparent.size());
    const size_t opaqueCount = drawn_.size();
    for (DrawItem& it : transparent) {
        keys_.push_back(keyOf(it));
        drawn_.push_back(std::move(it));
    }
    if (!gpu_) return;
    // Until something is drawn the shaders are not needed.
    if (!gl_ && drawn_.empty() && shadowCasters_.empty() && !skyPending_) return;
    if (!prepare()) return;

    Gl& g = *gl_;
    const Lighting& L = lighting_;
    FrameBlock fb{};
    std::memcpy(fb.viewProj, glm::value_ptr(vp), sizeof(fb.viewProj));
    put(fb.toSun, toSun, 0.0f);
    put(fb.sun, linear(L.sunColour * L.sunIntensity), 0.0f);
    put(fb.ambient, linear(L.ambientColour), std::clamp(L.hemisphere, 0.0f, 1.0f));
    put(fb.rimColour, linear(L.skyHorizon), std::max(L.rimStrength, 0.0f));
    put(fb.camPos, camera_.position, 0.0f);
    put(fb.fogColour, linear(L.fogColour), 0.0f);
    fb.fog[0] = L.fogStart;
    fb.fog[1] = L.fogEnd;
    fb.fog[2] = L.fogEnabled ? 1.0f : 0.0f;
    fb.fog[3] = 1.0f / std::max(L.fogEnd - L.fogStart, 0.001f);
    // From the sun's clip space to the depth map's 0..1.
    const glm::mat4 toMap = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * sun.viewProj;
    std::memcpy(fb.shadowVP, glm::value_ptr(toMap), sizeof(fb.shadowVP));
    fb.shadow[1] = std::clamp(L.shadowStrength, 0.0f, 1.0f);
    fb.shadow[2] = sun.texel * 1.5f;
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, g.frameUbo);

    // Every drawn item's instance data, in drawing order, then the shadow casters' (whose
    // model matrix alone is read), in one buffer.
    g.instances.resize(drawn_.size() + shadowCasters_.size());
    for (size_t i = 0; i < shadowCasters_.size(); ++i)
        for (int r = 0; r < 3; ++r)
            putRow(g.instances[drawn_.size() + i].model + 4 * r, shadowCasters_[i].model, r);
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const DrawItem& it = drawn_[i];
        Instance& in = g.instances[i];
        // Linear here, once an item, rather than once a vertex in the shader.
        const glm::vec3 emissive = linear(it.material.emissive);
        const glm::mat4 normalMat(glm::transpose(glm::inverse(glm::mat3(it.model))));
        for (int r = 0; r < 3; ++r) {
            putRow(in.model + 4 * r, it.model, r);
            putRow(in.normal + 4 * r, normalMat, r);
            in.normal[4 * r + 3] = emissive[r];
        }
        const glm::vec4 colour(linear(glm::vec3(it.material.colour)), it.material.colour.w);
        std::memcpy(in.colour, glm::value_ptr(colour), sizeof(in.colour));
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    const size_t bytes = g.instances.size() * sizeof(Instance);
    if (bytes > g.instanceCapacity) g.instanceCapacity = std::max(bytes, g.instanceCapacity * 2);
    // A fresh store each view, so the driver need not wait for the last view's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), g.instances.data());

    if (drawShadows) {
        drawShadowMap(sun.viewProj, sun.texel, drawn_.size());
        shadowDrawn_ = true;
    }
    fb.shadow[0] = sun.valid && g.shadowSize > 0 && shadowDrawn_ ? 1.0f : 0.0f;
    glBindBuffer(GL_UNIFORM_BUFFER, g.frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &fb);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);

    const Viewport& v = camera_.viewport;
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    // What the view's light asks of every lit draw.
    const int viewOptions = (L.fogEnabled ? kFog : 0) | (fb.shadow[0] > 0.5f ? kShadows : 0) |
                            (L.rimStrength > 0.0f ? kRim : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowSize > 0 ? g.shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise fronts in our left-handed world
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (opaqueCount > 0) drawItems(0, opaqueCount, false, viewOptions);
    if (skyPending_) {
        drawSky();
        glEnable(GL_CULL_FACE);
    }
    if (drawn_.size() > opaqueCount)
        drawItems(opaqueCount, drawn_.size() - opaqueCount, true, viewOptions);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    gl::checkError("Renderer3D::end");
}

void Renderer3D::newFrame() {
    oncePerFrame_ = true;
    shadowDrawn_ = false;
}

namespace {

// A depth texture the sun's view is drawn into. The sampled one is compared (with a linear
// filter) on lookup and lit outside its edges; the other is only copied from. False when the
// driver cannot draw into it.
bool makeDepthTarget(GLuint& tex, GLuint& fbo, int size, bool sampled) {
    if (!tex) glGenTextures(1, &tex);
    if (!fbo) glGenFramebuffers(1, &fbo);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                    sampled ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// The sun's depth map. What never moves is drawn into a map of its own only when it, the
// sun or the map's size changes, and copied whole into the sampled map. Each frame the tiles
// where moving models cast last frame get the still depths back, and the moving models are
// drawn over them: one map to look up, and a copy only of the few tiles they cover.
// Instance data start at firstInstance.
void Renderer3D::drawShadowMap(const glm::mat4& lightViewProj, float texel, size_t firstInstance) {
    Gl& g = *gl_;
    const int size = std::clamp(lighting_.shadowMapSize, 256, 4096);
    if (g.shadowSize < 0) return;  // this driver cannot draw depth maps
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    const int tiles = (size + kShadowTile - 1) / kShadowTile;  // a side
    if (g.shadowSize != size) {
        if (!makeDepthTarget(g.shadowTex, g.shadowFbo, size, true) ||
            !makeDepthTarget(g.stillTex, g.stillFbo, size, false)) {
            Log::warn("no sun shadows: the depth map cannot be drawn here");
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
            g.shadowSize = -1;
            return;
        }
        g.shadowSize = size;
        g.stillSignature = 0;
        g.movingTiles.assign(size_t(tiles * tiles), 0);
    }
    size_t stillCount = 0;
    uint64_t sig = 0x51ed270b27a1f3c5ull + uint64_t(size);
    const float* vp = glm::value_ptr(lightViewProj);
    for (int k = 0; k < 16; ++k) {
        uint32_t bits;
        std::memcpy(&bits, vp + k, sizeof(bits));
        sig = mix(sig, bits);
    }
    while (stillCount < shadowCasters_.size() && shadowCasters_[stillCount].still) {
        const Caster& c = shadowCasters_[stillCount++];
        sig = mix(mix(sig, c.mesh->id()), c.mesh->version());
    }
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin pieces (planes, leaves) cast from either side
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(g.shadow);
    glUniformMatrix4fv(g.uLightVP, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    std::vector<uint8_t>& stale = g.movingTiles;
    if (sig != g.stillSignature) {
        g.stillSignature = sig;
        glBindFramebuffer(GL_FRAMEBUFFER, g.stillFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(0, stillCount, firstInstance);
        std::fill(stale.begin(), stale.end(), uint8_t(1));  // all of it copied below
        g.framesSinceMoving = kMovingShadowEvery;
    }
    // The moving models' shadows are drawn every few frames and kept in between: what moves
    // a few centimetres a frame casts the same to the eye, at a fraction of the work.
    if (++g.framesSinceMoving < kMovingShadowEvery) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return;
    }
    g.framesSinceMoving = 0;
    // The tiles this frame's moving models cover: the square round each one's sphere, seen
    // from the sun, a texel wider for the rasteriser's rounding.
    std::vector<uint8_t>& cover = g.nextMovingTiles;
    cover.assign(stale.size(), 0);
    for (size_t i = stillCount; i < shadowCasters_.size(); ++i) {
        const Caster& c = shadowCasters_[i];
        const glm::vec3 centre = glm::vec3(c.model * glm::vec4(c.mesh->bounds.centre(), 1.0f));
        const glm::vec4 clip = lightViewProj * glm::vec4(centre, 1.0f);
        const glm::vec2 at = (glm::vec2(clip) * 0.5f + 0.5f) * float(size);
        const float r = c.radius / texel + 2.0f;
        const int x0 = std::max(int(std::floor((at.x - r) / kShadowTile)), 0);
        const int x1 = std::min(int(std::floor((at.x + r) / kShadowTile)), tiles - 1);
        const int y0 = std::max(int(std::floor((at.y - r) / kShadowTile)), 0);
        const int y1 = std::min(int(std::floor((at.y + r) / kShadowTile)), tiles - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cover[size_t(y * tiles + x)] = 1;
    }
    // Stale tiles back from the still map, in rectangles: runs along a row, grown down over
    // the rows below that have the same run.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.stillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.shadowFbo);
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles;) {
            if (!stale[size_t(y * tiles + x)]) {
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < tiles && stale[size_t(y * tiles + x1)]) ++x1;
            int y1 = y + 1;
            for (; y1 < tiles; ++y1) {
                const uint8_t* row = &stale[size_t(y1 * tiles)];
                if (!std::all_of(row + x, row + x1, [](uint8_t t) { return t != 0; })) break;
            }
            for (int yy = y; yy < y1; ++yy)
                std::fill_n(&stale[size_t(yy * tiles + x)], x1 - x, uint8_t(0));
            const GLint ax = x * kShadowTile, ay = y * kShadowTile;
            const GLint bx = std::min(x1 * kShadowTile, size),
                        by = std::min(y1 * kShadowTile, size);
            glBlitFramebuffer(ax, ay, bx, by, ax, ay, bx, by, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            x = x1;
        }
    stale.swap(cover);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    drawMovingCasters(stillCount, shadowCasters_.size(), texel, firstInstance);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// The moving casters change every frame. A piece that spans only a few texels of the map
// casts its bounding box, which leaves the same mark there as its full shape (a soldier's
// round head is some two hundred triangles, its box twelve): those boxes are put in world space
// here and drawn in one call, where a call per piece costs a software renderer more than the
// triangles do. Larger pieces (vehicles) cast a coarse copy of their mesh, its vertices merged
// a texel apart, instanced per mesh; instance data start at firstInstance.
void Renderer3D::drawMovingCasters(size_t first, size_t end, float texel, size_t firstInstance) {
    Gl& g = *gl_;
    std::vector<glm::vec3>& verts = g.movingVertices;
    std::vector<uint32_t>& idx = g.movingIndices;
    verts.clear();
    idx.clear();
    // The twelve triangles of a box over its corners (bit 0: x, bit 1: y, bit 2: z); drawn
    // from either side, so their winding does not matter.
    static constexpr uint32_t kBox[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                          2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    const float boxBelow = texel * kBoxCasterTexels;
    if (g.shadowOutlines.size() > 512) g.shadowOutlines.clear();
    uint32_t texelBits;
    std::memcpy(&texelBits, &texel, sizeof(texelBits));
    for (size_t i = first; i < end;) {
        size_t last = i + 1;
        while (last < end && shadowCasters_[last].hash == shadowCasters_[i].hash) ++last;
        const size_t runStart = i;
        i = last;
        const Caster& head = shadowCasters_[runStart];
        const Mesh& m = *head.mesh;
        if (head.radius >= boxBelow || m.positions.size() <= 8) {
            std::shared_ptr<const Mesh>& outline = g.shadowOutlines[mix(head.hash, texelBits)];
            if (!outline) {
                const float scale =
                    std::max(head.radius / std::max(m.bounds.radius(), 1e-6f), 1e-6f);
                outline = std::make_shared<const Mesh>(MeshBuilder::clustered(m, texel / scale));
            }
            const GpuCache::MeshHandle h = gpu_->mesh(outline);
            if (!h.vertexArray || !h.indexCount) continue;
            bindInstanceModels(h.vertexArray, g.instanceVbo, firstInstance + runStart);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(h.indexCount), GL_UNSIGNED_INT, nullptr,
                                    GLsizei(last - runStart));
            ++stats_.drawCalls;
            ++stats_.shadowDrawCalls;
            stats_.shadowVertices += (long long)(outline->vertexCount() * (last - runStart));
            stats_.shadowTriangles += (long long)(h.indexCount / 3) * (long long)(last - runStart);
            continue;
        }
        for (size_t k = runStart; k < last; ++k) {
            const Caster& c = shadowCasters_[k];
            const MeshBounds& b = c.mesh->bounds;
            const auto base = uint32_t(verts.size());
            for (int v = 0; v < 8; ++v)
                verts.push_back(glm::vec3(c.model * glm::vec4((v & 1) ? b.max.x : b.min.x,
                                                              (v & 2) ? b.max.y : b.min.y,
                                                              (v & 4) ? b.max.z : b.min.z, 1.0f)));
            for (uint32_t t : kBox) idx.push_back(base + t);
        }
    }
    if (idx.empty()) return;
    if (!g.movingVao) {
        glGenVertexArrays(1, &g.movingVao);
        glGenBuffers(1, &g.movingVbo);
        glGenBuffers(1, &g.movingIbo);
        glBindVertexArray(g.movingVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.movingVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.movingIbo);
    }
    glBindVertexArray(g.movingVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.movingVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(glm::vec3)), verts.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.movingIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STREAM_DRAW);
    // No instance matrix in this array: its rows read as the identity's.
    for (GLuint r = 0; r < 3; ++r)
        glVertexAttrib4f(kModelRows + r, r == 0 ? 1.f : 0.f, r == 1 ? 1.f : 0.f, r == 2 ? 1.f : 0.f,
                         0.f);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.shadowDrawCalls;
    stats_.shadowVertices += (long long)verts.size();
    stats_.shadowTriangles += (long long)(idx.size() / 3);
}

void Renderer3D::drawCasters(size_t first, size_t end, size_t firstInstance) {
    Gl& g = *gl_;
    for (size_t i = first; i < end;) {
        size_t last = i + 1;
        while (last < end && shadowCasters_[last].hash == shadowCasters_[i].hash) ++last;
        const GpuCache::MeshHandle h = gpu_->mesh(shadowCasters_[i].mesh);
        const size_t runStart = i;
        const GLsizei instances = GLsizei(last - i);
        i = last;
        if (!h.vertexArray || !h.indexCount) continue;
        bindInstanceModels(h.vertexArray, g.instanceVbo, firstInstance + runStart);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(h.indexCount), GL_UNSIGNED_INT, nullptr,
                                instances);
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
        stats_.shadowVertices +=
            (long long)shadowCasters_[runStart].mesh->vertexCount() * instances;
        stats_.shadowTriangles += (long long)(h.indexCount / 3) * instances;
    }
}

// Items in [first, first + count) that share a draw key and follow each other go in one
// instanced draw call.
void Renderer3D::drawItems(size_t first, size_t count, bool transparent, int viewOptions) {
    Gl& g = *gl_;
    // Flat faces are lit from their first corner.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    bool cull = true;
    bool frontCcw = false;
    bool additive = false;
    int options = -1;
    GLuint program = 0;
    unsigned boundTexture = ~0u;
    const size_t end = first + count;
    for (size_t i = first; i < end;) {
        const DrawKey& key = keys_[i];
        size_t last = i + 1;
        while (last < end && keys_[last] == key) ++last;
        const DrawItem& it = drawn_[i];
        const size_t runStart = i;
        const GLsizei instances = GLsizei(last - i);
        i = last;
        const GpuCache::MeshHandle h = gpu_->mesh(it.mesh);
        if (!h.vertexArray || !h.indexCount) continue;
        const unsigned tex = gpu_->texture(it.material.texture);
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        if (key.doubleSided == cull) {
            cull = !key.doubleSided;
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (transparent && key.additive != additive) {
            additive = key.additive;
            if (additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
        }
        // Fog only where the material takes it and the view has it; the rest of the view's
        // options only for lit surfaces.
        int want = key.flags & (kTextured | kUnlit | kVertexColours | kFlatFaces | kGlow);
        if (key.flags & viewOptions & kFog) want |= kFog;
        if (!(key.flags & kUnlit))
            want |= (viewOptions & (kShadows | kRim)) | (key.doubleSided ? kTwoSided : 0);
        if (want != options) {
            options = want;
            program = meshProgram(want);
            glUseProgram(program);
        }
        if (!program) continue;
        // A mirroring model matrix flips the winding on screen.
        if (key.mirrored != frontCcw) {
            frontCcw = key.mirrored;
            glFrontFace(frontCcw ? GL_CCW : GL_CW);
        }
        glBindVertexArray(h.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const size_t base = runStart * sizeof(Instance);
        auto attrib = [&](GLuint loc, int size, size_t offsetFloats) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(
                loc, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetFloats * sizeof(float)));
            glVertexAttribDivisor(loc, 1);
        };
        for (GLuint r = 0; r < 3; ++r) {
            attrib(kModelRows + r, 4, offsetof(Instance, model) / 4 + r * 4);
            attrib(kNormalRows + r, 4, offsetof(Instance, normal) / 4 + r * 4);
        }
        attrib(kInstanceColour, 4, offsetof(Instance, colour) / 4);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(h.indexCount), GL_UNSIGNED_INT, nullptr,
                                instances);
        ++stats_.drawCalls;
        stats_.vertices += (long long)it.mesh->vertexCount() * instances;
        stats_.triangles += (long long)(h.indexCount / 3) * instances;
    }
    glFrontFace(GL_CW);
    if (!cull) glEnable(GL_CULL_FACE);
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer3D::drawSky() {
    const Gl& g = *gl_;
    const Lighting& L = lighting_;
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix(camera_));
    const glm::vec3 toSun =
        glm::length(L.sunDirection) > 0.0f ? -glm::normalize(L.sunDirection) : glm::vec3(0, 1, 0);
    // At the far plane, tested against the depth the opaque meshes left: each pixel is shaded
    // once, by a mesh or by the sky.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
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
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace eng
