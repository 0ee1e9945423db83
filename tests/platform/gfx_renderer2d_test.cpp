// 2D command recording (batches, clips, geometry) and 3D draw ordering, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/Renderer2D.h"
#include "platform/graphics/Renderer3D.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/os/Log.h"

namespace {

using eng::Rect2D;
using eng::Renderer2D;

class GfxRenderer2D : public ::testing::Test {
  protected:
    void SetUp() override { r.begin(800, 600); }
    Renderer2D r{nullptr};
    std::shared_ptr<eng::Texture> texA = eng::Texture::white();
    std::shared_ptr<eng::Texture> texB = eng::Texture::white();
    const glm::vec4 red{1, 0, 0, 1};
};

TEST_F(GfxRenderer2D, SolidAndSameTextureQuadsShareOneBatch) {
    r.fillRect({0, 0, 10, 10}, red);
    r.drawTexture(texA, {20, 0, 10, 10});
    r.fillRect({40, 0, 10, 10}, red);
    r.drawTexture(texA, {60, 0, 10, 10});
    ASSERT_EQ(r.batches().size(), 1u);
    EXPECT_EQ(r.batches()[0].quadCount, 4u);
    EXPECT_EQ(r.batches()[0].texture, texA);
    EXPECT_EQ(r.vertices()[0].textured, 0.0f);
    EXPECT_EQ(r.vertices()[4].textured, 1.0f);
}

TEST_F(GfxRenderer2D, TextureSwitchesStartBatchesInSubmissionOrder) {
    r.drawTexture(texA, {0, 0, 10, 10});
    r.drawTexture(texB, {0, 0, 10, 10});
    r.fillRect({0, 0, 5, 5}, red);  // solid joins whatever is current
    r.drawTexture(texA, {0, 0, 10, 10});
    ASSERT_EQ(r.batches().size(), 3u);
    EXPECT_EQ(r.batches()[0].texture, texA);
    EXPECT_EQ(r.batches()[1].texture, texB);
    EXPECT_EQ(r.batches()[1].quadCount, 2u);
    EXPECT_EQ(r.batches()[2].texture, texA);
    EXPECT_EQ(r.batches()[2].firstQuad, 3u);
}

TEST_F(GfxRenderer2D, NestedClipsIntersectAndOnlyCutQuadsNeedAScissor) {
    r.fillRect({0, 0, 10, 10}, red);
    r.pushClip({100, 100, 200, 200});
    r.fillRect({150, 150, 20, 20}, red);  // wholly inside: no scissor needed, joins batch 0
    EXPECT_EQ(r.batches().size(), 1u);
    r.fillRect({250, 250, 100, 100}, red);  // crosses the clip edge
    ASSERT_EQ(r.batches().size(), 2u);
    EXPECT_TRUE(r.batches()[1].clipped);
    EXPECT_EQ(r.batches()[1].clip, (Rect2D{100, 100, 200, 200}));

    r.pushClip({250, 50, 200, 100});
    EXPECT_EQ(r.currentClip(), (Rect2D{250, 100, 50, 50}));
    r.fillRect({200, 90, 80, 80}, red);
    ASSERT_EQ(r.batches().size(), 3u);
    EXPECT_EQ(r.batches()[2].clip, (Rect2D{250, 100, 50, 50}));
    r.fillRect({0, 0, 50, 50}, red);  // outside the clip: dropped
    EXPECT_EQ(r.culledQuads(), 1u);

    r.popClip();
    r.popClip();
    EXPECT_EQ(r.clipDepth(), 0);
    r.fillRect({0, 0, 10, 10}, red);
    EXPECT_FALSE(r.batches().back().clipped);
    EXPECT_EQ(r.quadCount(), 5u);
    r.end();
    r.begin(800, 600);
    EXPECT_EQ(r.quadCount(), 0u);
    EXPECT_TRUE(r.batches().empty());
}

TEST_F(GfxRenderer2D, QuadsRotateClockwiseAroundTheirPivot) {
    Renderer2D::Quad q;
    q.rect = {100, 100, 40, 20};
    q.rotationDegrees = 90.0f;
    q.pivot = {0.0f, 0.0f};  // top-left corner
    r.drawQuad(q);
    const auto& v = r.vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].position.x, 100, 1e-4f);
    EXPECT_NEAR(v[0].position.y, 100, 1e-4f);
    // The top-right corner swings down (y grows downward): clockwise on screen.
    EXPECT_NEAR(v[1].position.x, 100, 1e-4f);
    EXPECT_NEAR(v[1].position.y, 140, 1e-4f);
    EXPECT_NEAR(v[3].position.x, 80, 1e-4f);
}

TEST_F(GfxRenderer2D, NineSliceKeepsCornersAndStretchesTheMiddle) {
    auto atlas = eng::SpriteAtlas::createDefault();
    const eng::SpriteRect& panel = atlas->get("panel");
    ASSERT_TRUE(panel.valid);
    const float border = panel.border.x;
    r.drawNineSlice(*atlas, "panel", {10, 20, 300, 100});
    ASSERT_EQ(r.quadCount(), 9u);
    ASSERT_EQ(r.batches().size(), 1u);
    const auto& v = r.vertices();
    // Quad 0 is the top-left corner, quad 4 the stretched centre.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, border, 1e-4f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, border, 1e-4f);
    EXPECT_NEAR(v[4 * 4 + 2].position.x - v[4 * 4].position.x, 300 - 2 * border, 1e-4f);
    EXPECT_NEAR(v[8 * 4 + 2].position.x, 310, 1e-4f);
    EXPECT_NEAR(v[8 * 4 + 2].position.y, 120, 1e-4f);
    // Too small for its borders: the corners shrink together and nothing is inverted.
    r.begin(800, 600);
    r.drawNineSlice(*atlas, "panel", {0, 0, 20, 20});
    for (size_t i = 0; i < r.quadCount(); ++i)
        EXPECT_LE(r.vertices()[i * 4].position.x, r.vertices()[i * 4 + 2].position.x);
    EXPECT_EQ(r.quadCount(), 4u) << "only the four half-size corners remain";
    const glm::vec2 farCorner = r.vertices()[r.vertices().size() - 2].position;
    EXPECT_NEAR(farCorner.x, 20.0f, 1e-4f);
    EXPECT_NEAR(farCorner.y, 20.0f, 1e-4f);
}

TEST_F(GfxRenderer2D, UnknownSpritesDrawNothing) {
    auto atlas = eng::SpriteAtlas::createDefault();
    eng::Log::setQuiet(true);
    r.drawSprite(*atlas, "no-such-sprite", {0, 0, 10, 10});
    eng::Log::setQuiet(false);
    EXPECT_EQ(r.quadCount(), 0u);
}

// --- 3D, headless: culling and the order things would be drawn in ---

TEST(GfxRenderer3DHeadless, OpaqueFirstThenGroundShadowsThenTransparentBackToFront) {
    eng::Renderer3D r3(nullptr);
    eng::CameraParams cam;  // at the origin looking along +Z
    auto box = std::make_shared<const eng::Mesh>(eng::MeshBuilder::box());
    eng::Material glass;
    glass.transparent = true;
    glass.colour.w = 0.5f;
    auto at = [](float z) { return glm::translate(glm::mat4(1.0f), {0, 0, z}); };
    r3.begin(cam);
    r3.submit(box, glass, at(10));
    r3.submit(box, eng::Material{}, at(20));
    r3.submit(box, glass, at(30));
    r3.submit(box, glass, at(-10));  // behind the camera
    r3.submit(box, glass, at(5));
    r3.submit(nullptr, glass, at(5));
    r3.submitBlobShadow({0, 0, 15}, 1.0f);
    r3.end();
    const auto& order = r3.drawOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_FALSE(order[0].material.transparent);
    // The shadow lies on the ground under everything see-through, so it goes first.
    const float expected[] = {15, 30, 10, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(order[size_t(i) + 1].material.transparent);
        EXPECT_EQ(order[size_t(i) + 1].material.groundShadow, i == 0);
        EXPECT_NEAR(order[size_t(i) + 1].viewDepth, expected[i], 1e-3f);
    }
    EXPECT_EQ(r3.stats().culled, 1);
    EXPECT_EQ(r3.stats().submitted, 7);
    EXPECT_EQ(r3.stats().drawCalls, 0);
}

// A wide flat piece behind the camera (a square of merged scenery) has a sphere that reaches
// into the view; its box does not, and it is culled. The same piece ahead is drawn.
TEST(GfxRenderer3DHeadless, FlatPiecesAreCulledByTheirBoxNotTheirSphere) {
    eng::Renderer3D r3(nullptr);
    eng::CameraParams cam;  // at the origin looking along +Z
    auto slab = std::make_shared<const eng::Mesh>(eng::MeshBuilder::box({100, 0.2f, 60}));
    r3.begin(cam);
    r3.submit(slab, eng::Material{}, glm::translate(glm::mat4(1.0f), {0, -2, -32}));
    r3.submit(slab, eng::Material{}, glm::translate(glm::mat4(1.0f), {0, -2, 32}));
    r3.end();
    EXPECT_EQ(r3.stats().culled, 1);
    ASSERT_EQ(r3.drawOrder().size(), 1u);
    EXPECT_GT(r3.drawOrder()[0].viewDepth, 0.0f);
}

// The sun's depth map takes every opaque lit model in the shadowed box, in the camera's view
// or not (a tower behind the player still darkens the ground before him), and leaves out
// see-through and unlit ones, those marked as casting none and those outside the box. Of the
// moving models it takes those whose shadow can fall into the view: one high over the view
// casts, one behind the camera does not.
TEST(GfxRenderer3DHeadless, ShadowCastersAreTheOpaqueLitModelsOfTheSunsBox) {
    eng::Renderer3D r3(nullptr);
    eng::Lighting& L = r3.lighting();
    EXPECT_FALSE(L.shadows()) << "shadows are the scene's choice";
    L.sunDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));
    L.shadowBoxMin = {-50, 0, -50};
    L.shadowBoxMax = {50, 10, 50};
    eng::CameraParams cam;  // at the origin looking along +Z
    auto box = std::make_shared<const eng::Mesh>(eng::MeshBuilder::box());
    auto at = [](float x, float z, float y = 0.f) {
        return glm::translate(glm::mat4(1.0f), {x, y, z});
    };
    eng::Material glass, unlit, none;
    glass.transparent = true;
    unlit.unlit = true;
    none.castsShadow = false;
    r3.begin(cam);
    r3.submit(box, eng::Material{}, at(0, 10));
    r3.submitStill(box, eng::Material{}, at(0, -20));  // behind the camera
    r3.submit(box, eng::Material{}, at(3, -20));       // moving, behind the camera
    r3.submit(box, eng::Material{}, at(0, 3, 9));      // moving, over the view
    r3.submit(box, eng::Material{}, at(400, 10));      // outside the box
    r3.submit(box, glass, at(2, 10));
    r3.submit(box, unlit, at(4, 10));
    r3.submit(box, none, at(6, 10));
    r3.submitBlobShadow({0, 0, 12}, 1.0f);
    r3.end();
    EXPECT_EQ(r3.stats().shadowCasters, 3);
    EXPECT_EQ(r3.stats().culled, 4) << "the ones behind, over and far aside are out of view";
    L.shadowBoxMax = L.shadowBoxMin;  // an empty box: no depth map at all
    r3.begin(cam);
    r3.submit(box, eng::Material{}, at(0, 10));
    r3.end();
    EXPECT_EQ(r3.stats().shadowCasters, 0);
}

// The sun's view holds the whole box, whatever the sun's height: every corner lands inside
// its clip space, and a texel is the box's width over the map's size or more.
TEST(GfxRenderer3DHeadless, TheSunsViewHoldsTheShadowedBox) {
    eng::Lighting L;
    L.shadowBoxMin = {-100, 0, -40};
    L.shadowBoxMax = {100, 12, 220};
    L.shadowMapSize = 1024;
    for (glm::vec3 sun :
         {glm::vec3(0, -1, 0), glm::vec3(0.4f, -0.75f, 0.5f), glm::vec3(-0.6f, -0.35f, 0.7f)}) {
        SCOPED_TRACE(sun.y);
        L.sunDirection = glm::normalize(sun);
        const eng::Renderer3D::SunFit fit = eng::Renderer3D::fitSun(L);
        ASSERT_TRUE(fit.valid);
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 c((i & 1) ? 100.f : -100.f, (i & 2) ? 12.f : 0.f,
                              (i & 4) ? 220.f : -40.f, 1.f);
            const glm::vec4 p = fit.viewProj * c;
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(std::fabs(p[k] / p.w), 1.0001f) << "corner " << i << " axis " << k;
            }
        }
        EXPECT_GE(fit.texel, 200.f / 1024.f - 1e-3f);
        EXPECT_LT(fit.texel, 400.f / 1024.f);
    }
}

}  // namespace
