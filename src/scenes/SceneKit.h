#pragma once
// The pieces every scene and template builder shares: empty nodes, parts that draw a mesh,
// the flat and smooth mesh looks, a cache that builds each named mesh once, the colours more
// than one builder uses, and a click bound to a member of a behaviour.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/graphics/Mesh.h"
#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"

namespace dm::kit {

using MeshPtr = std::shared_ptr<const eng::Mesh>;

// An empty object under parent (or at the top when parent is null) at a local position and
// rotation (Euler degrees).
eng::GameObject* node(eng::GameObject* parent, const std::string& name,
                      glm::vec3 pos = glm::vec3(0.f), glm::vec3 euler = glm::vec3(0.f));

// A node that draws a mesh in a colour, with an optional blob shadow of the given radius.
eng::GameObject* part(eng::GameObject* parent, const std::string& name, MeshPtr mesh,
                      glm::vec4 colour = glm::vec4(1.f), glm::vec3 pos = glm::vec3(0.f),
                      glm::vec3 euler = glm::vec3(0.f), float shadow = 0.f);

// The flat low-poly look (one normal per face) and the smooth one.
MeshPtr faceted(const eng::Mesh& m);
MeshPtr smooth(eng::Mesh m);

// The mesh of this name, built by make the first time it is asked for and shared after.
// Meshes never change once built, so every builder and every battle can share them.
MeshPtr cachedMesh(const std::string& key, const std::function<MeshPtr()>& make);

// Closed shapes for MeshBuilder::withoutInside: whether a point lies inside an ellipsoid of
// these half-axes (a sphere when they are equal), a capsule round the segment ab, or a box
// (a margin inside its faces).
using Solid = std::function<bool(const glm::vec3&)>;
Solid ellipsoid(glm::vec3 centre, glm::vec3 halfAxes);
Solid capsule(glm::vec3 a, glm::vec3 b, float radius);
Solid box(glm::vec3 centre, glm::vec3 size, float margin = 1e-3f);

// Calls target's member on each click while the target exists.
template <class T>
void bindClick(eng::UIButton* button, T* target, void (T::*member)()) {
    eng::Ref<T> weak(target);
    button->addOnClick([weak, member] {
        if (T* t = weak.get()) (t->*member)();
    });
}

}  // namespace dm::kit

namespace dm::palette {

inline constexpr glm::vec4 skin{0.80f, 0.62f, 0.48f, 1.f};  // faces and hands of every soldier

}  // namespace dm::palette
