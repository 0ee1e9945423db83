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

MeshPtr cachedMesh(const std::string& key, const std::function<MeshPtr()>& make) {
    static std::map<std::string, MeshPtr> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

}  // namespace dm::kit
