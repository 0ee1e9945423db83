// Static scenery merged for drawing: what goes into which merged mesh, how each piece's look
// and placement are baked in, and when the render service makes the merged meshes again.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/StaticBatch.h"
#include "platform/scene/World.h"

namespace {

using namespace eng;

std::shared_ptr<const Mesh> boxMesh() {
    return std::make_shared<const Mesh>(MeshBuilder::faceted(MeshBuilder::box()));
}

Material coloured(glm::vec4 c) {
    Material m;
    m.colour = c;
    return m;
}

TEST(GfxStaticBatch, PiecesGoInOneMeshPerLookAndGridSquare) {
    auto box = boxMesh();
    Material unlit = coloured({1, 0, 0, 1});
    unlit.unlit = true;
    Material glass = coloured({1, 1, 1, 0.5f});
    glass.transparent = true;
    auto at = [](float x, float z) { return glm::translate(glm::mat4(1.f), {x, 0, z}); };
    const std::vector<StaticPiece> pieces = {
        {box, coloured({1, 0, 0, 1}), at(1, 1)},
        {box, coloured({0, 1, 0, 1}), at(10, 5)},     // same look, same square, other colour
        {box, coloured({0, 0, 1, 1}), at(-10, 5)},    // the square west of it
        {box, unlit, at(2, 2)},                       // another look
        {box, glass, at(3, 3)},                       // see-through: left to be sorted
        {nullptr, coloured({1, 1, 1, 1}), at(0, 0)},  // nothing to draw
    };
    const std::vector<StaticBatch> b = StaticBatching::merge(pieces, 64.f);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].pieces, 2);
    EXPECT_EQ(b[1].pieces, 1);
    EXPECT_EQ(b[2].pieces, 1);
    EXPECT_TRUE(b[2].material.unlit);
    EXPECT_FALSE(b[0].material.unlit);
    EXPECT_EQ(b[0].mesh->vertexCount(), 2 * box->vertexCount());
    EXPECT_EQ(b[0].mesh->triangleCount(), 2 * box->triangleCount());
    // World space, bounds covering both pieces.
    EXPECT_NEAR(b[0].mesh->bounds.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b[0].mesh->bounds.max.x, 10.5f, 1e-5f);
    EXPECT_NEAR(b[1].mesh->bounds.max.x, -9.5f, 1e-5f);
    for (const StaticBatch& s : b) {
        EXPECT_EQ(s.material.colour, glm::vec4(1.f));
        EXPECT_TRUE(s.material.useVertexColours);
        std::string why;
        EXPECT_TRUE(s.mesh->validate(&why)) << why;
    }
}

TEST(GfxStaticBatch, ColoursAndWindingAreBakedAsTheShaderWouldDrawThem) {
    // A disc with its own vertex colours, a piece that ignores them, and a mirrored piece.
    auto disc = std::make_shared<const Mesh>(
        MeshBuilder::disc(1.f, 6, glm::vec4(0.5f, 0.5f, 0.5f, 1), glm::vec4(1, 1, 1, 1)));
    Material plain = coloured({0.2f, 0.4f, 0.8f, 1});
    Material noVertexColours = plain;
    noVertexColours.useVertexColours = false;
    const glm::mat4 mirror = glm::scale(glm::mat4(1.f), {-2.f, 1.f, 1.f});
    for (const auto& [material, model, centre] :
         {std::tuple{plain, glm::mat4(1.f), glm::vec4(0.1f, 0.2f, 0.4f, 1)},
          std::tuple{noVertexColours, glm::mat4(1.f), glm::vec4(0.2f, 0.4f, 0.8f, 1)},
          std::tuple{plain, mirror, glm::vec4(0.1f, 0.2f, 0.4f, 1)}}) {
        const auto b = StaticBatching::merge({{disc, material, model}});
        ASSERT_EQ(b.size(), 1u);
        const Mesh& m = *b[0].mesh;
        EXPECT_EQ(m.colours.front(), centre);  // the disc's first vertex is its centre
        // Every triangle still faces up, the way its normals say.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], p = m.positions[m.indices[i + 1]],
                            c = m.positions[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(p - a, c - a);
            EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.f) << "triangle " << i / 3;
        }
    }
}

// The render service draws the merged meshes, and makes them again when the set changes.
TEST(GfxStaticBatch, RenderServiceRemergesWhenAStaticRendererStopsDrawing) {
    World world;
    RenderModule& rm = RenderModule::install(nullptr);
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->setPosition({0, 5, -20});
    GameObject* field = GameObject::Create("Field");
    auto box = boxMesh();
    std::vector<GameObject*> props;
    for (int i = 0; i < 6; ++i) {
        GameObject* p = GameObject::Create("Prop");
        p->transform()->SetParent(field->transform(), false);
        p->transform()->setPosition({float(i) * 2.f + 1.f, 0.5f, 2.f});  // one grid square
        auto* r = p->AddComponent<MeshRenderer>();
        r->mesh = box;
        r->material.colour = glm::vec4(0.1f * float(i), 0.5f, 0.5f, 1);
        props.push_back(p);
    }
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<MeshRenderer>()->mesh = boxMesh();
    StaticBatching::markTree(field);
    EXPECT_FALSE(mover->GetComponent<MeshRenderer>()->isStatic);

    world.frame(1.f / 60.f);
    ASSERT_EQ(rm.staticBatches().size(), 1u);
    EXPECT_EQ(rm.staticBatches()[0].pieces, 6);
    EXPECT_EQ(rm.renderer3D().drawOrder().size(), 2u) << "one merged mesh and the mover";
    const auto merged = rm.staticBatches()[0].mesh;
    world.frame(1.f / 60.f);
    EXPECT_EQ(rm.staticBatches()[0].mesh, merged) << "kept while nothing changes";

    props[2]->SetActive(false);
    world.frame(1.f / 60.f);
    ASSERT_EQ(rm.staticBatches().size(), 1u);
    EXPECT_EQ(rm.staticBatches()[0].pieces, 5);
    Destroy(props[3]);
    world.frame(1.f / 60.f);
    world.frame(1.f / 60.f);
    EXPECT_EQ(rm.staticBatches()[0].pieces, 4);
    props[2]->SetActive(true);
    world.frame(1.f / 60.f);
    EXPECT_EQ(rm.staticBatches()[0].pieces, 5);
}

}  // namespace
