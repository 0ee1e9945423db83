/*
 * Makes the objects, meshes and shape tests that scene builders put together. node and part create
 * placed objects, faceted and smooth turn a mesh into a shared read-only one, and cachedMesh keeps
 * such meshes by name. The Solid functions return tests that hold their own copies of the shape's
 * numbers, so they can outlive the call.
 */
#include "scenes/SceneKit.h"

#include <map>

#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"

namespace dm::kit {

eng::GameObject* node(eng::GameObject* parent, const std::string& name, glm::vec3 pos,
                      glm::vec3 euler) {
    eng::GameObject* go = eng::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    return go;
}

// The mesh pointer is taken over, not copied, so many parts can share one mesh, each with its own
// colour.
eng::GameObject* part(eng::GameObject* parent, const std::string& name, MeshPtr mesh,
                      glm::vec4 colour, glm::vec3 pos, glm::vec3 euler, float shadow) {
    eng::GameObject* go = eng::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material.colour = colour;
    r->blobShadowRadius = shadow;
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    return go;
}

MeshPtr faceted(const eng::Mesh& m) {
    return std::make_shared<const eng::Mesh>(eng::MeshBuilder::faceted(m));
}

MeshPtr smooth(eng::Mesh m) {
    return std::make_shared<const eng::Mesh>(std::move(m));
}

// Scales the offset so the surface lies at length 1: half-axis 2 and offset 1 along it give 0.5,
// squared 0.25, inside. Each half-axis must be non-zero.
Solid ellipsoid(glm::vec3 centre, glm::vec3 halfAxes) {
    return [centre, halfAxes](const glm::vec3& p) {
        const glm::vec3 q = (p - centre) / halfAxes;
        return glm::dot(q, q) < 1.f;
    };
}

Solid capsule(glm::vec3 a, glm::vec3 b, float radius) {
    return [a, b, radius](const glm::vec3& p) {
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Nearest point on the segment, as a fraction held to 0..1 so the ends are round. When a
        // equals b, t is 0 and the shape is a sphere.
        const float t = len2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        return glm::length(p - (a + ab * t)) < radius;
    };
}

Solid box(glm::vec3 centre, glm::vec3 size, float margin) {
    // A size of 2 with margin 0.001 gives 0.999, so points on the faces count as outside.
    const glm::vec3 half = size * 0.5f - glm::vec3(margin);
    return [centre, half](const glm::vec3& p) {
        const glm::vec3 d = glm::abs(p - centre);
        return d.x < half.x && d.y < half.y && d.z < half.z;
    };
}

// The key alone decides: a later call with the same key ignores its make, so different shapes need
// different keys.
MeshPtr cachedMesh(const std::string& key, const std::function<MeshPtr()>& make) {
    static std::map<std::string, MeshPtr> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

}  // namespace dm::kit
