// Real window drawing (skipped without a display): colours land where the camera maths says,
// back faces are culled, fog fades, text and clips show, screenshots are not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/graphics/Font.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/Renderer2D.h"
#include "platform/graphics/Renderer3D.h"
#include "platform/graphics/Screenshot.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/graphics/StaticBatch.h"
#include "platform/graphics/Window.h"

namespace {

using namespace eng;

// SetUp gives this colour to horizon, zenith and ground alike, so a sky pixel reads about (89,
// 140, 217) whichever way the camera looks.
const glm::vec3 kSky{0.35f, 0.55f, 0.85f};

// The matrices multiply as translate * rotate * scale, so a point is scaled first, then turned
// about Y, then moved. In another order the scale would stretch the turned shape or the offset.
glm::mat4 trs(glm::vec3 pos, float yawDeg = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// The window, GPU cache, renderers, font and atlas are static, because gtest makes a new fixture
// object for each test and these are to be created once. What a test changes on them therefore
// lasts into the next one unless SetUp or the test itself puts it back.
class GfxWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Returning early leaves window_ null, and SetUp reads that as the order to skip, giving
        // the reason stored here.
        if (!std::getenv("DISPLAY")) {
            skipReason_ = "DISPLAY is not set";
            return;
        }
        std::string err;
        window_ = Window::create(1280, 720, "Drenmoor", &err);
        if (!window_) {
            skipReason_ = "no window: " + err;
            return;
        }
        // The events are read and dropped; no test here looks at them.
        std::vector<WindowEvent> events;
        window_->pollEvents(events);
        // The cache comes first because both renderers are handed a plain pointer to it and do not
        // own it.
        gpu_ = std::make_unique<GpuCache>();
        r3_ = std::make_unique<Renderer3D>(gpu_.get());
        r2_ = std::make_unique<Renderer2D>(gpu_.get());
        font_ = Font::loadDejaVuSans(true, &err);
        // Stand-ins for a game's icons: the engine draws whatever sprites it is given.
        using namespace sprite;
        // Has to be added before createDefault below, which draws the sheet from the sprites known
        // at that moment. The shadow is drawn before the star so that the star covers it.
        SpriteAtlas::addSprite({"test_badge", 96, 96, glm::vec4(0.0f), [](sprite::Canvas& c) {
                                    auto star = [](glm::vec2 p) { return star5(p, 0.85f, 0.45f); };
                                    c.shadow(star, {0.0f, -0.06f}, 3.0f, 0.3f);
                                    c.outlined(star,
                                               vgrad(rgb(1, 0.9f, 0.3f), rgb(0.9f, 0.5f, 0.1f)),
                                               2.5f, rgb(0.1f, 0.1f, 0.1f, 0.6f));
                                }});
        atlas_ = SpriteAtlas::createDefault();
        const char* out = std::getenv("DM_GFX_OUTPUT_DIR");
        // Remembered so that teardown knows whether the directory was chosen from outside and has
        // to stay.
        keepOutput_ = out != nullptr;
        outDir_ = out ? std::filesystem::path(out)
                      : std::filesystem::temp_directory_path() /
                            ("drenmoor_gfx_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(outDir_);
    }
    static void TearDownTestSuite() {
        font_.reset();
        atlas_.reset();
        // The renderers go before the cache they point to, and the window goes last, since freeing
        // GL objects needs its context to be alive still.
        r2_.reset();
        r3_.reset();
        gpu_.reset();
        window_.reset();
        // outDir_ is still empty when setup gave up before a window existed, and then there is
        // nothing to delete.
        if (!keepOutput_ && !outDir_.empty()) std::filesystem::remove_all(outDir_);
    }
    void SetUp() override {
        // Must come before the next line: without a window r3_ and r2_ are null. GTEST_SKIP
        // returns from SetUp and the test body does not run.
        if (!window_) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(font_ && r3_->drawsToScreen() && r2_->drawsToScreen());
        // The renderer is shared, so the lighting is replaced whole before each test; otherwise
        // fog or sun settings from the previous test would colour this one. With no fog and no sun
        // disc, background pixels are exactly kSky.
        Lighting plain;
        plain.skyHorizon = plain.skyZenith = plain.skyGround = kSky;
        plain.sunDiscSize = 0.0f;
        plain.fogEnabled = false;
        r3_->lighting() = plain;
    }

    // Builds a camera looking from pos towards target. The two must differ, because their
    // difference is the viewing direction.
    static CameraParams camera(glm::vec3 pos, glm::vec3 target) {
        CameraParams c;
        c.position = pos;
        c.rotation = lookRotation(target - pos);
        c.fovDegrees = 55.0f;
        c.nearClip = 0.3f;
        c.farClip = 600.0f;
        // The viewport uses the drawable size in pixels, which can be larger than the window size
        // on a dense display. That way worldToScreenPoint answers in the same pixels as the
        // screenshot.
        const glm::ivec2 px = window_->drawableSize();
        c.viewport = {0.0f, 0.0f, float(px.x), float(px.y)};
        return c;
    }

    // Draws one frame and reads it back before it is shown.
    static Image frame(const CameraParams& cam, const std::function<void(Renderer3D&)>& scene,
                       const std::function<void(Renderer2D&)>& hud = nullptr) {
        // The 3D pass comes first and the 2D pass is laid over it, so HUD colours are not hidden
        // by the scene.
        r3_->begin(cam);
        scene(*r3_);
        r3_->end();
        const glm::ivec2 px = window_->drawableSize();
        r2_->begin(px.x, px.y);
        // An empty std::function throws when called, and tests without a HUD pass none.
        if (hud) hud(*r2_);
        r2_->end();
        Image img;
        std::string err;
        // The read has to come before swap, as GL leaves the back buffer's contents undefined
        // afterwards.
        EXPECT_TRUE(captureFramebuffer(img, &err)) << err;
        window_->swap();
        return img;
    }

    // Pixel under a bottom-left-origin screen point.
    static glm::ivec3 at(const Image& img, glm::vec2 screen) {
        // Image rows run from the top and screen points from the bottom: in a picture 720 high, y
        // = 0 is row 719. The point must lie inside the picture.
        const glm::u8vec4 p = img.pixel(int(screen.x), img.height - 1 - int(screen.y));
        return {p.x, p.y, p.z};
    }
    static bool near(glm::ivec3 a, glm::vec3 expected, int tol = 4) {
        // expected is in 0 to 1 and is rounded to bytes first: 0.5 becomes 128, so a tolerance of
        // 4 accepts 124 to 132, for each channel on its own.
        const glm::ivec3 e = glm::ivec3(glm::round(expected * 255.0f));
        return std::abs(a.x - e.x) <= tol && std::abs(a.y - e.y) <= tol &&
               std::abs(a.z - e.z) <= tol;
    }

    static std::unique_ptr<Window> window_;
    static std::unique_ptr<GpuCache> gpu_;
    static std::unique_ptr<Renderer3D> r3_;
    static std::unique_ptr<Renderer2D> r2_;
    static std::shared_ptr<Font> font_;
    static std::shared_ptr<SpriteAtlas> atlas_;
    // Filled only when there is no window; SetUp shows it as the reason for the skip.
    static std::string skipReason_;
    static std::filesystem::path outDir_;
    static bool keepOutput_;
};
std::unique_ptr<Window> GfxWindow::window_;
std::unique_ptr<GpuCache> GfxWindow::gpu_;
std::unique_ptr<Renderer3D> GfxWindow::r3_;
std::unique_ptr<Renderer2D> GfxWindow::r2_;
std::shared_ptr<Font> GfxWindow::font_;
std::shared_ptr<SpriteAtlas> GfxWindow::atlas_;
std::string GfxWindow::skipReason_;
std::filesystem::path GfxWindow::outDir_;
bool GfxWindow::keepOutput_ = false;

TEST_F(GfxWindow, BoxesSkyTextAndClipLandWherePlaced) {
    auto box = std::make_shared<const Mesh>(MeshBuilder::box({1.5f, 1.5f, 1.5f}));
    Material red, blue;
    red.colour = {0.9f, 0.1f, 0.1f, 1.0f};
    blue.colour = {0.1f, 0.2f, 0.95f, 1.0f};
    // Half the box height, so both boxes stand on y = 0.
    const glm::vec3 redPos{-2.2f, 0.75f, 0.0f}, bluePos{2.2f, 0.75f, 0.0f};
    const CameraParams cam = camera({0, 2, -8}, {0, 0.75f, 0});
    const Rect2D label{40, 40, 420, 80};
    const Rect2D clip{900, 500, 100, 60};
    const Image img = frame(
        cam,
        [&](Renderer3D& r) {
            r.submit(box, red, trs(redPos, 20));
            r.submit(box, blue, trs(bluePos, -20));
        },
        [&](Renderer2D& r) {
            r.fillRect(label, {0.06f, 0.08f, 0.12f, 1.0f});
            TextStyle st;
            st.size = 44;
            st.alignH = TextAlignH::Centre;
            st.alignV = TextAlignV::Middle;
            font_->draw(r, "DRENMOOR", label, st);
            r.pushClip(clip);
            // The fill covers x 850 to 1150 and y 450 to 750, of which the clip leaves 900 to 1000
            // by 500 to 560. Pixel (950, 530) is therefore in both, and (870, 470) is in the fill
            // but outside the clip.
            r.fillRect({850, 450, 300, 300}, {1, 0, 1, 1});
            r.popClip();
        });
    // The lookups below use viewport coordinates as pixel positions, which holds only if the two
    // sizes agree.
    ASSERT_EQ(img.width, int(cam.viewport.width));

    const glm::ivec3 r = at(img, glm::vec2(worldToScreenPoint(cam, redPos)));
    const glm::ivec3 b = at(img, glm::vec2(worldToScreenPoint(cam, bluePos)));
    EXPECT_GT(r.x, 120);
    // Lighting changes how bright the face is, so the test is that red clearly leads the other
    // channels, not that it has an exact value.
    EXPECT_GT(r.x, 3 * std::max(r.y, r.z)) << r.x << "," << r.y << "," << r.z;
    EXPECT_GT(b.z, 120);
    EXPECT_GT(b.z, 2 * std::max(b.x, b.y)) << b.x << "," << b.y << "," << b.z;
    EXPECT_LT(worldToScreenPoint(cam, redPos).x, cam.viewport.width / 2) << "red on the left";
    // Turned by 20 degrees, each box reaches about 0.96 from its centre, so their inner edges stay
    // near x = -1.24 and 1.24 and the middle column shows sky.
    EXPECT_TRUE(near(at(img, {cam.viewport.width / 2, worldToScreenPoint(cam, redPos).y}), kSky))
        << "sky between the boxes";
    EXPECT_TRUE(near(at(img, {20, 20}), kSky));

    // The label: dark background with many white text pixels, nothing outside its rectangle.
    int white = 0, dark = 0;
    // The 2D renderer and Image both count from the top left, so the label's rectangle is used as
    // it is, without the flip that at() makes.
    for (int y = int(label.y); y < int(label.bottom()); ++y)
        for (int x = int(label.x); x < int(label.right()); ++x) {
            const glm::u8vec4 p = img.pixel(x, y);
            // The label's background is about (15, 20, 31) and falls under the dark limits, while
            // the text is white. Blended pixels on letter edges count as neither.
            if (p.x > 230 && p.y > 230 && p.z > 230) ++white;
            if (p.x < 40 && p.y < 40 && p.z < 50) ++dark;
        }
    EXPECT_GT(white, 800);
    EXPECT_GT(dark, 10000);
    // Scissor in top-left coordinates: magenta only inside the clip.
    const glm::u8vec4 inside = img.pixel(950, 530), outside = img.pixel(870, 470);
    EXPECT_EQ(glm::ivec3(inside.x, inside.y, inside.z), glm::ivec3(255, 0, 255));
    EXPECT_FALSE(outside.x == 255 && outside.y == 0 && outside.z == 255);

    // The PNG is the same picture, top row first.
    const std::string path = (outDir_ / "boxes.png").string();
    std::string err;
    ASSERT_TRUE(writePng(img, path, &err)) << err;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, so the buffer is w * h
    // * 4 bytes and can be compared directly with the capture.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    Image loaded{w, h, std::vector<uint8_t>(png, png + size_t(w) * size_t(h) * 4)};
    stbi_image_free(png);
    // PNG is lossless, so the bytes must match exactly; swapped rows or channels would show up
    // here.
    EXPECT_EQ(loaded.rgba, img.rgba);
    EXPECT_GT(loaded.distinctColours(), 50);
}

// The same quad is drawn from its front, from its back, and from its back with culling turned off.
// Unlit green makes the centre pixel either exactly the quad or exactly the sky.
TEST_F(GfxWindow, BackFacesAreCulled) {
    auto quad = std::make_shared<const Mesh>(MeshBuilder::plane(4, 4, 1));
    Material green;
    green.colour = {0, 1, 0, 1};
    green.unlit = true;
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    const glm::vec2 centre(cam.viewport.width / 2, cam.viewport.height / 2);
    // Tipping the +Y plane by -90 degrees about X makes it face the camera (-Z).
    const glm::mat4 facing = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                         glm::radians(-90.0f), glm::vec3(1, 0, 0));
    // Turning the other way points the plane's +Y side along +Z, away from the camera, so only its
    // back could be seen.
    const glm::mat4 away = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                       glm::radians(90.0f), glm::vec3(1, 0, 0));
    EXPECT_TRUE(near(at(frame(cam, [&](Renderer3D& r) { r.submit(quad, green, facing); }), centre),
                     {0, 1, 0}));
    EXPECT_TRUE(
        near(at(frame(cam, [&](Renderer3D& r) { r.submit(quad, green, away); }), centre), kSky));
    // The matrix stays as it was and only this flag changes, so a green centre now shows that
    // culling alone had hidden the quad.
    green.doubleSided = true;
    EXPECT_TRUE(near(at(frame(cam, [&](Renderer3D& r) { r.submit(quad, green, away); }), centre),
                     {0, 1, 0}));
}

TEST_F(GfxWindow, FogFadesDistantObjectsIntoTheFogColour) {
    // Changes the shared renderer's lighting in place; SetUp replaces it before the next test.
    Lighting& L = r3_->lighting();
    L.fogEnabled = true;
    L.fogColour = kSky;
    L.fogStart = 10;
    L.fogEnd = 60;
    auto box = std::make_shared<const Mesh>(MeshBuilder::box({3, 3, 3}));
    Material white;
    white.unlit = true;
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    // The boxes are 3 deep, so their front faces are at depths 10.5 and 50.5: just inside the
    // start of the fog and about four fifths of the way to its end.
    const glm::vec3 nearPos{-3, 0, 12}, farPos{12, 0, 52};
    const Image img = frame(cam, [&](Renderer3D& r) {
        r.submit(box, white, trs(nearPos));
        r.submit(box, white, trs(farPos));
    });
    // Half the depth is taken off so that the point projected is the middle of the front face. The
    // centre of a box off to the side could project onto its side face, which lies at another
    // depth.
    const glm::ivec3 n =
        at(img, glm::vec2(worldToScreenPoint(cam, nearPos - glm::vec3(0, 0, 1.5f))));
    const glm::ivec3 f =
        at(img, glm::vec2(worldToScreenPoint(cam, farPos - glm::vec3(0, 0, 1.5f))));
    const glm::ivec3 sky = glm::ivec3(glm::round(kSky * 255.0f));
    // Distance from the sky in byte units. Unfogged white is about 205 away, so staying under 60
    // means that most of the white has gone, and over 3 means that the box can still be told from
    // the sky.
    auto dist = [&](glm::ivec3 p) { return glm::length(glm::vec3(p - sky)); };
    EXPECT_GT(n.x, 230) << "near box barely fogged";
    EXPECT_LT(dist(f), 60.0f) << "far box mostly fog";
    EXPECT_GT(dist(f), 3.0f) << "but not invisible";
}

// A see-through glow adds its light to what lies behind it (a green glow over red reads
// yellow); a plain see-through pane covers part of it instead.
TEST_F(GfxWindow, AdditiveGlowAddsItsLightWhereAPlainPaneCoversWhatIsBehind) {
    auto wall = std::make_shared<const Mesh>(MeshBuilder::box({12, 6, 0.2f}));
    auto pane = std::make_shared<const Mesh>(MeshBuilder::box({2, 2, 0.05f}));
    Material red;
    red.unlit = true;
    red.colour = {1, 0, 0, 1};
    Material glow;
    glow.unlit = true;
    glow.transparent = true;
    glow.fog = false;
    glow.colour = {0, 1, 0, 0.7f};
    // Copied before additive is set, so the two panes differ in that flag and nothing else.
    Material plain = glow;
    glow.additive = true;
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    // Both panes hang in front of the wall, whose near face is at 9.9, so each has red behind it.
    const glm::vec3 left{-2.5f, 0, 9}, right{2.5f, 0, 9};
    const Image img = frame(cam, [&](Renderer3D& r) {
        r.submit(wall, red, trs({0, 0, 10}));
        r.submit(pane, glow, trs(left));
        r.submit(pane, plain, trs(right));
    });
    const glm::ivec3 g = at(img, glm::vec2(worldToScreenPoint(cam, left)));
    const glm::ivec3 p = at(img, glm::vec2(worldToScreenPoint(cam, right)));
    EXPECT_GT(g.x, 240) << "the red behind the glow is kept";
    EXPECT_GT(g.y, 150) << "and the glow's green added";
    // At alpha 0.7 a covering pane leaves 0.3 of the red, whereas the glow leaves all of it.
    EXPECT_LT(p.x, 200) << "a plain pane covers part of the red";
    EXPECT_GT(p.y, 150);
}

TEST_F(GfxWindow, MeshesAndTexturesUploadOnceUntilChanged) {
    auto mesh = std::make_shared<Mesh>(MeshBuilder::sphere(1, 8, 12));
    Material m;
    m.texture = Texture::white();
    const CameraParams cam = camera({0, 0, -6}, {0, 0, 0});
    // The cache is shared with the other tests, so the counters are compared with their values
    // here and not with zero.
    const size_t meshes = gpu_->meshUploads(), textures = gpu_->textureUploads();
    // Two frames with two copies each make four submits, which together may cost one mesh upload
    // and one texture upload.
    for (int i = 0; i < 2; ++i)
        frame(cam, [&](Renderer3D& r) {
            r.submit(mesh, m, trs({-1, 0, 0}));
            r.submit(mesh, m, trs({1, 0, 0}));
        });
    EXPECT_EQ(gpu_->meshUploads(), meshes + 1);
    EXPECT_EQ(gpu_->textureUploads(), textures + 1);
    // The mesh is still the same object, so the mark has to be what makes the cache upload it
    // again.
    mesh->markChanged();
    frame(cam, [&](Renderer3D& r) { r.submit(mesh, m, trs({0, 0, 0})); });
    EXPECT_EQ(gpu_->meshUploads(), meshes + 2);
    gpu_->collectGarbage();  // earlier tests' meshes are gone by now
    // Counted after the collection, so that meshes left by earlier tests cannot drop out later and
    // upset the difference of one.
    const size_t resident = gpu_->residentMeshes();
    mesh.reset();
    m.texture.reset();
    frame(cam, [](Renderer3D&) {});  // the last frame's draw list let go of it
    gpu_->collectGarbage();
    EXPECT_EQ(gpu_->residentMeshes(), resident - 1);
}

// The sun straight above: a slab held over the ground darkens the ground under it, not the
// ground beside it, and a caster out of the camera's view still casts into it.
TEST_F(GfxWindow, TheSunsShadowFallsUnderAHeldSlabAndNowhereElse) {
    Lighting& L = r3_->lighting();
    // With the light straight down, the shadow lies exactly below the 4 x 4 slab, over x -2 to 2
    // and z 2 to 6. That holds the point under and leaves out the point beside.
    L.sunDirection = {0.0f, -1.0f, 0.0f};
    L.ambientColour = glm::vec3(0.2f);
    // With no hemisphere or rim light, nothing varies across the flat ground, so the pixels below
    // can be compared for equality.
    L.hemisphere = 0.0f;
    L.rimStrength = 0.0f;
    auto ground = std::make_shared<const Mesh>(MeshBuilder::plane(60, 60, 1));
    auto slab = std::make_shared<const Mesh>(MeshBuilder::box({4, 0.3f, 4}));
    Material grey, floor;
    floor.castsShadow = false;
    // Looking down at the ground from above and behind; the slab hangs above the camera.
    const CameraParams cam = camera({0, 6, -8}, {0, 0, 4});
    const glm::vec3 under{0, 0, 4}, beside{7, 0, 4};
    auto draw = [&] {
        return frame(cam, [&](Renderer3D& r) {
            r.submit(ground, floor, trs({0, 0, 4}));
            r.submit(slab, grey, trs({0, 20, 4}));
        });
    };
    // The reference picture, taken before the shadow box and strength are set.
    const Image plain = draw();
    // The box has to hold both the caster and the ground that receives: the slab's top is at 20.15
    // and the ground at 0, and the sides match the ground plane's own extent.
    L.shadowBoxMin = {-30, 0, -26};
    L.shadowBoxMax = {30, 25, 34};
    L.shadowStrength = 0.8f;
    const Image shadowed = draw();
    EXPECT_GT(r3_->stats().shadowDrawCalls, 0);
    auto px = [&](const Image& img, glm::vec3 p) {
        return at(img, glm::vec2(worldToScreenPoint(cam, p)));
    };
    // Screen points count upwards, so a y above the viewport height is past the top edge. The slab
    // is thus out of the picture, and its shadow proves that casters are not dropped along with
    // what the camera cannot see.
    ASSERT_GT(worldToScreenPoint(cam, {0, 19.8f, 4}).y, cam.viewport.height) << "slab in view";
    EXPECT_EQ(px(plain, under), px(plain, beside)) << "the ground is one colour unshadowed";
    EXPECT_EQ(px(shadowed, beside), px(plain, beside)) << "beside the slab the sun still shines";
    // A drop of more than 40 levels of 255 cannot be mistaken for rounding.
    EXPECT_LT(px(shadowed, under).x + 40, px(plain, under).x) << "no shadow under the slab";
    // Moved aside, the slab's shadow follows it within two frames and leaves no trace behind.
    glm::vec3 slabAt{0, 20, 4};
    auto drawAt = [&] {
        return frame(cam, [&](Renderer3D& r) {
            r.submit(ground, floor, trs({0, 0, 4}));
            r.submit(slab, grey, trs(slabAt));
        });
    };
    slabAt = {7, 20, 4};
    // This frame's picture is dropped, since the shadow is allowed a second frame to follow the
    // slab.
    drawAt();
    const Image moved = drawAt();
    // Equality with the unshadowed picture means that no remnant of the old shadow is left. At x =
    // 7 the slab covers 5 to 9, so the point beside is now the dark one.
    EXPECT_EQ(px(moved, under), px(plain, under)) << "the old shadow stayed";
    EXPECT_LT(px(moved, beside).x + 40, px(plain, beside).x) << "the shadow did not follow";
}

// A small battlefield with the HUD on top: the picture to look at when changing the look.
TEST_F(GfxWindow, BattlefieldShowcaseRendersARichPicture) {
    // The plain lighting from SetUp is swapped for the engine's defaults, because this picture is
    // meant to show the usual look.
    r3_->lighting() = Lighting{};
    auto shared = [](Mesh m) { return std::make_shared<const Mesh>(std::move(m)); };
    auto flat = [](Mesh m) { return MeshBuilder::faceted(m); };
    const glm::vec4 olive{0.42f, 0.47f, 0.26f, 1}, darkOlive{0.28f, 0.31f, 0.18f, 1},
        steel{0.25f, 0.26f, 0.28f, 1}, sand{0.80f, 0.72f, 0.52f, 1}, roof{0.55f, 0.45f, 0.32f, 1};

    // One builder serves for all the models, which relies on build() leaving it empty; otherwise
    // the soldier would contain the tank, and so on down the list.
    MeshBuilder b;
    b.append(MeshBuilder::box({2.2f, 0.7f, 3.4f}), trs({0, 0.75f, 0}), olive);
    b.append(MeshBuilder::box({0.5f, 0.6f, 3.6f}), trs({-1.2f, 0.4f, 0}), steel);
    b.append(MeshBuilder::box({0.5f, 0.6f, 3.6f}), trs({1.2f, 0.4f, 0}), steel);
    b.append(flat(MeshBuilder::cylinder(0.75f, 0.5f, 8)), trs({0, 1.35f, -0.2f}), darkOlive);
    // The rotation is multiplied on the right, so the cylinder is first laid down from Y to Z
    // about its own centre and then moved to the turret.
    b.append(MeshBuilder::cylinder(0.1f, 2.0f, 8),
             glm::rotate(trs({0, 1.4f, 1.4f}), glm::radians(90.0f), glm::vec3(1, 0, 0)), steel);
    auto tank = shared(b.build());

    b.append(MeshBuilder::capsule(0.28f, 1.2f, 10), trs({0, 0.6f, 0}),
             glm::vec4(0.55f, 0.5f, 0.33f, 1));
    b.append(MeshBuilder::sphere(0.2f, 6, 8), trs({0, 1.38f, 0}), glm::vec4(0.9f, 0.72f, 0.58f, 1));
    b.append(MeshBuilder::sphere(0.23f, 6, 8), trs({0, 1.45f, 0}, 0, {1, 0.6f, 1}), darkOlive);
    b.append(MeshBuilder::box({0.08f, 0.08f, 0.8f}), trs({0.25f, 0.9f, 0.3f}), steel);
    auto soldier = shared(b.build());

    b.append(flat(MeshBuilder::sphere(1.0f, 6, 8)), trs({0, 0, 0}, 0, {1.1f, 0.9f, 1.8f}),
             glm::vec4(0.35f, 0.42f, 0.3f, 1));
    b.append(MeshBuilder::cylinder(0.18f, 3.2f, 6),
             glm::rotate(trs({0, 0.2f, -2.6f}), glm::radians(90.0f), glm::vec3(1, 0, 0)),
             darkOlive);
    b.append(MeshBuilder::box({0.1f, 1.0f, 0.6f}), trs({0, 0.6f, -4.1f}), darkOlive);
    // The two blades are turned to 30 and 120 degrees, a right angle apart, and make a cross.
    b.append(MeshBuilder::box({5.5f, 0.05f, 0.3f}), trs({0, 1.05f, 0}, 30), steel);
    b.append(MeshBuilder::box({5.5f, 0.05f, 0.3f}), trs({0, 1.05f, 0}, 120), steel);
    b.append(MeshBuilder::box({0.12f, 0.6f, 0.12f}), trs({0, 0.8f, 0}), steel);
    b.append(MeshBuilder::box({1.6f, 0.1f, 0.1f}), trs({0, -0.9f, 0.2f}), steel);
    auto heli = shared(b.build());

    b.append(MeshBuilder::box({7, 2.4f, 6}), trs({0, 1.2f, 0}), sand);
    b.append(MeshBuilder::box({7.6f, 0.4f, 6.6f}), trs({0, 2.6f, 0}), roof);
    b.append(MeshBuilder::box({1.6f, 1.6f, 0.2f}), trs({0, 0.8f, 3.0f}),
             glm::vec4(0.3f, 0.25f, 0.2f, 1));
    b.append(MeshBuilder::cylinder(0.08f, 4, 6), trs({3, 4.8f, 2.5f}), steel);
    b.append(MeshBuilder::box({1.4f, 0.8f, 0.05f}), trs({3.7f, 6.3f, 2.5f}),
             glm::vec4(0.85f, 0.15f, 0.12f, 1));
    auto base = shared(b.build());

    b.append(flat(MeshBuilder::cone(1.4f, 3.2f, 7)), trs({0, 2.6f, 0}),
             glm::vec4(0.22f, 0.45f, 0.22f, 1));
    b.append(flat(MeshBuilder::cone(1.1f, 2.4f, 7)), trs({0, 3.8f, 0}),
             glm::vec4(0.26f, 0.52f, 0.25f, 1));
    b.append(MeshBuilder::cylinder(0.22f, 1.2f, 6), trs({0, 0.6f, 0}),
             glm::vec4(0.42f, 0.3f, 0.2f, 1));
    auto tree = shared(b.build());
    auto rock = shared(flat(MeshBuilder::sphere(1.0f, 4, 6)));
    auto ground = shared(MeshBuilder::plane(600, 600, 1));
    auto road = shared(MeshBuilder::plane(6, 200, 1));
    auto dome = shared(MeshBuilder::sphere(1.0f, 16, 24));

    // The material's colour is left alone, so what shows is the colour given to each part in
    // append.
    Material vc;  // vertex-coloured parts
    Material grass;
    grass.colour = {0.42f, 0.6f, 0.3f, 1};
    Material dirt;
    dirt.colour = {0.6f, 0.5f, 0.36f, 1};
    Material rockMat;
    rockMat.colour = {0.55f, 0.55f, 0.53f, 1};
    Material shield;
    shield.colour = {0.4f, 0.7f, 1.0f, 0.22f};
    shield.transparent = true;
    shield.emissive = {0.05f, 0.1f, 0.15f};

    CameraParams cam = camera({0, 12, -34}, {0, 0, 10});
    const Image img = frame(
        cam,
        [&](Renderer3D& r) {
            r.submit(ground, grass, trs({0, 0, 0}));
            // Raised by 0.01, because two surfaces at the same height would flicker through each
            // other in the depth test.
            r.submit(road, dirt, trs({0, 0.01f, 60}));
            r.submit(base, vc, trs({0, 0, -14}));
            // Turned half round so that its door, on the model's +Z side, faces the other base.
            r.submit(base, vc, trs({0, 0, 70}, 180));
            // A unit sphere scaled to radius 6 and centred at ground level, so the ground hides
            // its lower half.
            r.submit(dome, shield, trs({0, 0, -14}, 0, glm::vec3(6.0f)));
            const glm::vec3 tanks[] = {{-5, 0, 6}, {6, 0, 14}, {-2, 0, 26}};
            const float yaw[] = {160, 200, 180};
            for (int i = 0; i < 3; ++i) {
                r.submitBlobShadow(tanks[i], 2.4f, 0.35f);
                r.submit(tank, vc, trs(tanks[i], yaw[i]));
            }
            for (int i = 0; i < 9; ++i) {
                const glm::vec3 p{-8.0f + float(i) * 2.1f, 0, -4.0f + float(i % 3) * 1.5f};
                r.submitBlobShadow(p, 0.5f, 0.3f);
                r.submit(soldier, vc, trs(p, float(i * 17)));
            }
            // The shadow lies on the ground directly below the helicopter, which flies at height
            // 7.
            r.submitBlobShadow({5, 0, 2}, 3.0f, 0.25f);
            r.submit(heli, vc, trs({5, 7, 2}, -25));
            // Plain arithmetic in place of random numbers scatters the trees the same way on each
            // run. For i = 3 the side is +1 and the distance 14 + 3 * 2.5 = 21.5, at z = -2; the
            // nearest stand 14 from the road's middle.
            for (int i = 0; i < 40; ++i) {
                const float side = i % 2 ? 1.0f : -1.0f;
                const glm::vec3 p{side * (14.0f + float((i * 7) % 9) * 2.5f), 0,
                                  -20.0f + float(i) * 6.0f};
                r.submit(tree, vc, trs(p, float(i * 31), glm::vec3(0.8f + float(i % 4) * 0.15f)));
            }
            for (int i = 0; i < 12; ++i)
                r.submit(rock, rockMat,
                         trs({float((i * 13) % 24) - 12.0f, 0.2f, float(i) * 7.0f - 8.0f},
                             float(i * 40), glm::vec3(0.6f + float(i % 3) * 0.4f, 0.5f, 0.7f)));
        },
        [&](Renderer2D& r) {
            // Positions are worked out from the viewport's size, so the HUD keeps to its edges and
            // centre at any resolution.
            const float W = cam.viewport.width, H = cam.viewport.height;
            const glm::vec4 panelTint{0.10f, 0.13f, 0.18f, 0.78f};
            TextStyle st;
            st.size = 30;
            st.alignV = TextAlignV::Middle;
            r.drawNineSlice(*atlas_, "panel", {20, 20, 230, 64}, panelTint, 0.8f);
            r.drawSprite(*atlas_, "test_badge", {28, 24, 56, 56});
            font_->draw(r, "1 250", {92, 20, 150, 64}, st);
            r.drawNineSlice(*atlas_, "panel", {270, 20, 230, 64}, panelTint, 0.8f);
            r.drawSprite(*atlas_, "circle", {280, 28, 48, 48}, {0.9f, 0.2f, 0.25f, 1});
            r.fillRect({338, 42, 146, 20}, {0.05f, 0.05f, 0.07f, 0.8f});
            r.fillRectGradient({340, 44, 100, 16}, {0.45f, 0.95f, 0.4f, 1},
                               {0.15f, 0.6f, 0.15f, 1});
            r.drawSprite(*atlas_, "button", {W - 92, 20, 72, 64}, {0.95f, 0.75f, 0.25f, 1});
            r.drawSprite(*atlas_, "ring", {W - 80, 28, 48, 48}, {0.2f, 0.2f, 0.25f, 1});
            TextStyle wave = st;
            wave.alignH = TextAlignH::Centre;
            wave.size = 34;
            const Rect2D waveBox{W / 2 - 120, 24, 300, 56};
            // The same words are drawn twice, first in half-clear black moved by 2 pixels and then
            // in the text colour. The order matters, as the later draw lies on top.
            TextStyle shadow = wave;
            shadow.colour = {0, 0, 0, 0.5f};
            font_->draw(r, "WAVE 3 / 10", {waveBox.x + 2, waveBox.y + 2, waveBox.w, waveBox.h},
                        shadow);
            font_->draw(r, "WAVE 3 / 10", waveBox, wave);
            r.drawSprite(*atlas_, "ring", {W / 2 - 32, H / 2 - 32, 64, 64}, {1, 1, 1, 0.9f});
            const char* icons[] = {"test_badge", "circle", "test_badge", "ring", "test_badge"};
            const char* counts[] = {"x3", "x1", "x2", "x0", "x5"};
            for (int i = 0; i < 5; ++i) {
                // Five buttons 124 wide at steps of 134 span 4 * 134 + 124 = 660, so starting 330
                // left of the middle centres the row, with gaps of 10.
                const Rect2D btn{W / 2 - 330 + float(i) * 134, H - 124, 124, 104};
                r.drawNineSlice(*atlas_, "button", btn, {0.30f, 0.36f, 0.44f, 0.95f}, 0.8f);
                r.drawSprite(*atlas_, icons[i], {btn.x + 28, btn.y + 6, 68, 68});
                TextStyle cs;
                cs.size = 20;
                cs.alignH = TextAlignH::Centre;
                cs.alignV = TextAlignV::Bottom;
                font_->draw(r, counts[i], {btn.x, btn.y, btn.w, btn.h - 10}, cs);
                // The entry whose count is "x0" gets a dark copy of its button on top, so it has
                // to be drawn after the icon and the number.
                if (i == 3) {
                    r.drawNineSlice(*atlas_, "button", btn, {0, 0, 0, 0.45f}, 0.8f);
                    r.drawSprite(*atlas_, "soft_circle", {btn.x + 38, btn.y + 20, 48, 48});
                }
            }
            TextStyle tip;
            tip.size = 18;
            // Without wrapping the tip would stay on one line; its box is narrower than the panel,
            // which leaves a margin.
            tip.wrap = true;
            tip.colour = {1, 1, 1, 0.9f};
            r.drawNineSlice(*atlas_, "panel", {W - 300, 110, 280, 120}, panelTint, 0.6f);
            font_->draw(r, "Hold the line: destroy every tank before it reaches the base.",
                        {W - 285, 122, 250, 100}, tip);
        });
    // An empty or flat picture would have very few colours; shading, fog and smooth text edges
    // yield many.
    EXPECT_GT(img.distinctColours(), 1000);
    // Batches break only where the texture or the scissor changes.
    EXPECT_EQ(r2_->drawCalls(), int(r2_->batches().size()));
    // An average of more than five quads to a batch shows that drawing in HUD order has not split
    // the work into a call for each item.
    EXPECT_GT(r2_->quadCount(), 5 * r2_->batches().size());
    std::string err;
    ASSERT_TRUE(writePng(img, (outDir_ / "battlefield.png").string(), &err)) << err;
    std::printf("graphics: %s, %d x %d, 3D draw calls %d, 2D draw calls %d\n",
                window_->glDescription().c_str(), img.width, img.height, r3_->stats().drawCalls,
                r2_->drawCalls());
}

}  // namespace

// Uses no fixture, because the name check is a static function and runs without a window.
TEST(GfxRendererName, SoftwareRasterisersAreRecognised) {
    // The names overlap on purpose: "LLVM" and "Mesa" each appear in software and in hardware
    // entries, so neither word may decide the answer alone. An empty name counts as hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(Window::isSoftwareRenderer(name), software) << name;
}

TEST_F(GfxWindow, SoftwareRendererGetsNoMultisampling) {
    const std::string r = window_->rendererName();
    ASSERT_FALSE(r.empty());
    if (Window::isSoftwareRenderer(r)) {
        EXPECT_EQ(window_->samples(), 0) << r;
    }
    // Holds for both kinds of renderer: the description must give the sample count followed by
    // "x", which is "0x" when there is no multisampling.
    EXPECT_NE(window_->glDescription().find(std::to_string(window_->samples()) + "x"),
              std::string::npos);
}

// A field of props each with a mesh of its own, in many colours, sizes and turns (one of them
// mirrored, some smooth and scaled unevenly), seen in sunlight and fog.
TEST_F(GfxWindow, MergedStaticSetDrawsInFewerCallsWithTheSamePixels) {
    Lighting lit;
    lit.fogStart = 10.0f;
    lit.fogEnd = 60.0f;
    r3_->lighting() = lit;
    std::vector<StaticPiece> pieces;
    for (int i = 0; i < 40; ++i) {
        // Eight columns by five rows: piece 9 is in column 1 of row 1, at x = -7.5 and z = 8.
        const float x = float(i % 8) * 3.0f - 10.5f, z = float(i / 8) * 6.0f + 2.0f;
        // The two remainders repeat together only after 35 pieces, so nearly all the meshes
        // differ. The renderer draws equal meshes in one call, and that would shrink the count
        // this test compares against.
        const glm::vec3 size{0.6f + 0.05f * float(i % 5), 0.8f + 0.1f * float(i % 7), 1.0f};
        Mesh m = i % 3 == 0 ? MeshBuilder::sphere(0.6f + 0.01f * float(i), 6, 9)
                            : MeshBuilder::faceted(MeshBuilder::box(size));
        Material look;
        look.colour = {0.2f + 0.02f * float(i), 0.9f - 0.02f * float(i), 0.3f + 0.1f * float(i % 5),
                       1.0f};
        // The spheres are scaled unevenly, so their merged normals come out right only if they are
        // corrected for the scale and not just turned by the matrix.
        glm::mat4 model = trs({x, 0.6f, z}, float(i) * 23.0f,
                              i % 3 == 0 ? glm::vec3(1.5f, 0.7f, 1.0f) : glm::vec3(1.0f));
        // Mirroring reverses the winding, so the merge has to turn these triangles back or they
        // would be culled as back faces.
        if (i == 9) model = glm::scale(model, {-1.0f, 1.0f, 1.0f});
        pieces.push_back({std::make_shared<const Mesh>(std::move(m)), look, model});
    }
    pieces.push_back({std::make_shared<const Mesh>(MeshBuilder::plane(80, 80, 1)),
                      Material{.colour = {0.4f, 0.5f, 0.3f, 1.0f}}, trs({0, 0, 20})});
    const CameraParams cam = camera({0, 6, -10}, {0, 0, 12});

    const Image apart = frame(cam, [&](Renderer3D& r) {
        for (const StaticPiece& p : pieces) r.submit(p.mesh, p.material, p.model);
    });
    // Read at once, because the next frame replaces these figures.
    const int apartCalls = r3_->stats().drawCalls;
    const std::vector<StaticBatch> batches = StaticBatching::merge(pieces);
    const Image merged = frame(cam, [&](Renderer3D& r) {
        // The merged vertices are already in world space, so the model matrix is the identity;
        // using a piece's own would place it twice.
        for (const StaticBatch& b : batches) r.submit(b.mesh, b.material, glm::mat4(1.0f));
    });
    const int mergedCalls = r3_->stats().drawCalls;

    EXPECT_GE(apartCalls, 40);
    EXPECT_LE(mergedCalls, 5)
        << "the sky and, per grid square, one merged mesh of flat faces and one of smooth";
    ASSERT_EQ(apart.width, merged.width);
    int differ = 0, worst = 0;
    for (int y = 0; y < apart.height; ++y)
        for (int x = 0; x < apart.width; ++x) {
            const glm::u8vec4 a = apart.pixel(x, y), b = merged.pixel(x, y);
            // A pixel's difference is that of its worst channel, and up to 2 levels pass as
            // rounding, since the positions were worked out on the CPU in one picture and on the
            // GPU in the other.
            const int d = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
            worst = std::max(worst, d);
            if (d > 2) ++differ;
        }
    // For 1280 x 720 this allows 460 pixels, enough for edges that fall on the other side of a
    // pixel centre but not for a wrongly lit piece.
    EXPECT_LE(differ, apart.width * apart.height / 2000) << "worst difference " << worst;
}

// Faceted meshes share their corners between faces and light each face from its first one:
// the picture is the one their faces drew with corners of their own (sun, hemisphere, shadow,
// a mirrored copy, two-sided and vertex-coloured looks), from fewer vertices.
TEST_F(GfxWindow, FlatFacesDrawAsFacesWithCornersOfTheirOwn) {
    Lighting& L = r3_->lighting();
    L.rimStrength = 0.0f;  // the rim is worked out per face from its first corner
    L.shadowBoxMin = {-12, 0, -4};
    L.shadowBoxMax = {12, 10, 20};
    L.shadowStrength = 0.8f;
    Mesh tinted = MeshBuilder::cylinder(0.7f, 1.6f, 9);
    // One colour for each position, in the same order, as the mesh matches the two lists by index.
    for (const glm::vec3& p : tinted.positions)
        tinted.colours.push_back(p.y > 0.f ? glm::vec4(0.9f, 0.5f, 0.2f, 1)
                                           : glm::vec4(0.3f, 0.6f, 0.9f, 1));
    struct Piece {
        Mesh mesh;
        Material look;
        glm::mat4 model;
    };
    Material plain, twoSided, coloured;
    plain.colour = {0.7f, 0.65f, 0.5f, 1};
    twoSided.colour = {0.5f, 0.7f, 0.4f, 1};
    twoSided.doubleSided = true;
    coloured.useVertexColours = true;
    // Between them the pieces cover plain, mirrored, two-sided and vertex-coloured faces, so a
    // fault in one way of lighting from the first corner shows in the picture.
    std::vector<Piece> pieces = {
        {MeshBuilder::faceted(MeshBuilder::sphere(1.2f, 5, 7)), plain, trs({-3, 1.3f, 6}, 20)},
        {MeshBuilder::faceted(MeshBuilder::box({1.5f, 1, 2})), plain,
         glm::scale(trs({0, 0.6f, 4}, 35), {-1, 1, 1})},
        {MeshBuilder::faceted(MeshBuilder::cone(1.0f, 1.8f, 7)), twoSided, trs({3, 0.9f, 6}, 10)},
        {MeshBuilder::faceted(tinted), coloured, trs({0, 0.8f, 9}, 50)},
        // A slab above casts its shadow over part of the scene.
        {MeshBuilder::faceted(MeshBuilder::box({3, 0.2f, 3})), plain, trs({-1.5f, 4, 5})},
        {MeshBuilder::plane(30, 30, 1), plain, trs({0, 0, 8})},
    };
    const CameraParams cam = camera({1, 4, -4}, {0, 1, 6});
    // Draws the same scene either with the corners shared or, when own is true, with each face
    // given its own; nothing else differs between the pictures.
    auto draw = [&](bool own) {
        return frame(cam, [&](Renderer3D& r) {
            for (const Piece& p : pieces)
                r.submit(std::make_shared<const Mesh>(own ? MeshBuilder::unshared(p.mesh) : p.mesh),
                         p.look, p.model);
        });
    };
    draw(false);  // the shadow map is drawn once; both pictures then see the same one
    const Image flat = draw(false);
    const long long flatVertices = r3_->stats().vertices;
    const Image own = draw(true);
    const long long ownVertices = r3_->stats().vertices;
    // Sharing has to save more than half of the vertices, not merely a few.
    EXPECT_LT(flatVertices * 2, ownVertices);
    ASSERT_EQ(flat.width, own.width);
    int differ = 0, worst = 0;
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) {
            const glm::u8vec4 a = flat.pixel(x, y), b = own.pixel(x, y);
            const int d = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
            worst = std::max(worst, d);
            if (d > 2) ++differ;
        }
    // Stricter than the merged scene above: 184 pixels at 1280 x 720, as the positions are the
    // same and only the corner data differs.
    EXPECT_LE(differ, flat.width * flat.height / 5000) << "worst difference " << worst;
    // The picture is written only when an output directory was chosen, since a temporary one is
    // deleted at the end.
    if (keepOutput_) {
        std::string err;
        EXPECT_TRUE(writePng(flat, (outDir_ / "flat_faces.png").string(), &err)) << err;
    }
}

// Meshes built alike one by one (a projectile each) are drawn together, each in its colour.
TEST_F(GfxWindow, CopiesOfOneMeshDrawInOneCallEachInItsOwnColour) {
    const glm::vec4 colours[] = {
        {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.1f, 1}, {0.1f, 0.1f, 0.9f, 1}};
    const glm::vec3 spots[] = {{-3, 1, 0}, {0, 1, 0}, {3, 1, 0}};
    const CameraParams cam = camera({0, 2, -8}, {0, 1, 0});
    const Image img = frame(cam, [&](Renderer3D& r) {
        for (int i = 0; i < 3; ++i) {
            Material m;
            m.colour = colours[i];
            // Unlit, so each box shows its material colour as given and can be compared directly.
            m.unlit = true;
            // A new mesh object is made for each box, so the renderer has to recognise them as
            // alike by their contents and not by their address. The turns differ too, so each copy
            // needs its own matrix as well as its own colour.
            r.submit(std::make_shared<const Mesh>(MeshBuilder::box({1.5f, 1.5f, 1.5f})), m,
                     trs(spots[i], 15.0f * float(i)));
        }
    });
    // One call for the sky leaves a single call for all three boxes.
    EXPECT_EQ(r3_->stats().drawCalls, 2) << "the sky and the three boxes";
    for (int i = 0; i < 3; ++i) {
        const glm::ivec3 p = at(img, glm::vec2(worldToScreenPoint(cam, spots[i])));
        EXPECT_TRUE(near(p, glm::vec3(colours[i]))) << i << ": " << p.x << "," << p.y << "," << p.z;
    }
}

// A new renderer builds its shaders only when a view first needs them: frames that only clear
// come out right without them, and the first view that clears to the sky, or the first mesh,
// still draws on that very frame.
TEST_F(GfxWindow, ANewRendererDrawsTheSkyAndTheFirstMeshOnTheFrameThatFirstNeedsThem) {
    // frame() draws with r3_, so the suite's renderer is set aside while new ones take its place,
    // and it is put back at the end for the tests that follow.
    std::unique_ptr<Renderer3D> shared = std::move(r3_);
    r3_ = std::make_unique<Renderer3D>(gpu_.get());
    // SetUp prepared the old renderer, so the new one needs the same lighting for the sky to read
    // as kSky.
    r3_->lighting() = shared->lighting();
    CameraParams cam = camera({0, 2, -8}, {0, 0.75f, 0});
    const glm::vec3 grey{0.5f, 0.5f, 0.5f};
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = glm::vec4(grey, 1.0f);
    Image img = frame(cam, [](Renderer3D&) {});
    EXPECT_TRUE(near(at(img, {20, 20}), grey)) << "a plain clear needs no shader";
    cam.clear = ClearMode::Sky;
    // Still the same renderer: its first sky comes after a frame that did not need one.
    img = frame(cam, [](Renderer3D&) {});
    EXPECT_TRUE(near(at(img, {20, 20}), kSky)) << "the sky alone builds the shaders";

    // A second new renderer, because the sky frame has already made the first one build its
    // shaders. With a solid clear, the box here is the first thing to need them.
    r3_ = std::make_unique<Renderer3D>(gpu_.get());
    r3_->lighting() = shared->lighting();
    cam.clear = ClearMode::SolidColour;
    auto box = std::make_shared<const Mesh>(MeshBuilder::box({1.5f, 1.5f, 1.5f}));
    Material red;
    red.colour = {0.9f, 0.1f, 0.1f, 1.0f};
    img = frame(cam, [&](Renderer3D& r) { r.submit(box, red, trs({0, 0.75f, 0})); });
    const glm::ivec3 p = at(img, glm::vec2(worldToScreenPoint(cam, {0, 0.75f, 0})));
    EXPECT_GT(p.x, 120);
    EXPECT_GT(p.x, 3 * std::max(p.y, p.z)) << p.x << "," << p.y << "," << p.z;
    // The clear colour must survive around the box on the frame where the shaders are built.
    EXPECT_TRUE(near(at(img, {20, 20}), grey));
    // Moving the old renderer back also destroys the temporary one here, while the window's
    // context still exists.
    r3_ = std::move(shared);
}

// A surface's colour is its material's times its vertex colours times its texture, each
// turned to linear light exactly once (twice would darken it), and the product turned back:
// two of 188 make 139. Lit by a sun straight at it and nothing else, a lit surface shows its
// colour as given.
TEST_F(GfxWindow, MaterialVertexAndTextureColoursMultiplyInLinearLight) {
    Lighting& L = r3_->lighting();
    L.sunDirection = {0, 0, 1};  // along the view: square onto the quad's face
    L.sunColour = glm::vec3(1.0f);
    L.ambientColour = glm::vec3(0.0f);
    L.hemisphere = 0.0f;
    L.rimStrength = 0.0f;
    const float h = 188.0f / 255.0f;  // about half the light
    const uint8_t halfRgba[4] = {188, 188, 188, 255};
    // A single texel, so the colour is the same whatever texture coordinates the quad has.
    auto half = std::make_shared<Texture>(1, 1, halfRgba, Texture::Filter::Nearest);
    Mesh tinted = MeshBuilder::plane(4, 4, 1);
    // The list must be as long as the positions, or some corners would have no colour.
    tinted.colours.assign(tinted.positions.size(), glm::vec4(glm::vec3(h), 1.0f));
    auto plain = std::make_shared<const Mesh>(MeshBuilder::plane(4, 4, 1));
    auto coloured = std::make_shared<const Mesh>(std::move(tinted));
    struct Case {
        const char* what;
        bool unlit, vertexColours, textured;
        float materialGrey, expected;  // sRGB
    };
    // The expected values are plain products because, with a power curve, multiplying in linear
    // light and turning back equals multiplying the display values. So h * h gives 139 and h * h *
    // h gives 102.
    const Case cases[] = {
        {"unlit material colour", true, false, false, 0.6f, 0.6f},
        {"unlit vertex colours", true, true, false, 1.0f, h},
        {"unlit texture", true, false, true, 1.0f, h},
        {"unlit vertex colours and texture", true, true, true, 1.0f, h * h},
        {"lit material colour", false, false, false, 0.6f, 0.6f},
        {"lit vertex colours", false, true, false, 1.0f, h},
        {"lit vertex colours, texture and material", false, true, true, h, h * h * h},
    };
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    const glm::vec2 centre(cam.viewport.width / 2, cam.viewport.height / 2);
    // Turns the plane's +Y face to the camera and so straight at the sun, which makes the lit
    // cases come out at full strength.
    const glm::mat4 facing = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                         glm::radians(-90.0f), glm::vec3(1, 0, 0));
    for (const Case& c : cases) {
        Material m;
        m.colour = glm::vec4(glm::vec3(c.materialGrey), 1.0f);
        m.unlit = c.unlit;
        if (c.textured) m.texture = half;
        const glm::ivec3 p = at(
            frame(cam,
                  [&](Renderer3D& r) { r.submit(c.vertexColours ? coloured : plain, m, facing); }),
            centre);
        // Turning 188 to linear light once too often would show about 130, far outside the
        // tolerance of 3.
        EXPECT_TRUE(near(p, glm::vec3(c.expected), 3))
            << c.what << ": " << p.x << "," << p.y << "," << p.z << " for "
            << std::lround(c.expected * 255.0f);
    }
}

// A two-sided sheet in the sun is lit on its sunny side and only by the ambient light on the
// other, whichever of them faces the camera.
TEST_F(GfxWindow, ATwoSidedSheetIsLitOnTheSideTheSunShinesOn) {
    Lighting& L = r3_->lighting();
    L.sunColour = glm::vec3(1.0f);
    // Bright enough to tell from black; the unlit side is expected to show this value as given,
    // about 64.
    L.ambientColour = glm::vec3(0.25f);
    L.hemisphere = 0.0f;
    L.rimStrength = 0.0f;
    auto sheet = std::make_shared<const Mesh>(MeshBuilder::plane(4, 4, 1));
    Material leaf;
    leaf.doubleSided = true;
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    const glm::vec2 centre(cam.viewport.width / 2, cam.viewport.height / 2);
    // The sheet's front (+Y) turned towards the camera, or away from it.
    const glm::mat4 front = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                        glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const glm::mat4 back = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}),
                                       glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Draws the sheet alone and returns the centre pixel, reading the sun direction as set at the
    // time of the call.
    auto seen = [&](const glm::mat4& model) {
        return at(frame(cam, [&](Renderer3D& r) { r.submit(sheet, leaf, model); }), centre);
    };
    // The sunny side gets the full sun as well as the ambient light, which is more than white, so
    // it is cut off at 255.
    const glm::vec3 sunny(1.0f), shaded(0.25f);
    L.sunDirection = {0, 0, 1};  // shining on the side that faces the camera
    EXPECT_TRUE(near(seen(front), sunny)) << "front towards the sun and the camera";
    // The mesh's own normal points away from the sun here, so the renderer has to flip it for the
    // back face, or this side would show only the ambient light.
    EXPECT_TRUE(near(seen(back), sunny)) << "back towards the sun and the camera";
    L.sunDirection = {0, 0, -1};  // shining on the far side
    EXPECT_TRUE(near(seen(front), shaded)) << "front towards the camera, sun behind";
    // The opposite slip would show here: lit by the mesh's unflipped normal, the side in shade
    // would come out white.
    EXPECT_TRUE(near(seen(back), shaded)) << "back towards the camera, sun behind";
}

// A surface stretched across its tilt is lit by its true normal (the model matrix's inverse
// transpose, not the matrix itself: that would tip the face towards the stretch and take most
// of the sun away from it), mirrored or not, and its glow is added in its own channels.
TEST_F(GfxWindow, StretchedAndMirroredSurfacesAreLitByTheirTrueNormalsAndGlowInTheirOwnColour) {
    Lighting& L = r3_->lighting();
    L.sunDirection = {0, 0, 1};  // along the view
    L.sunColour = glm::vec3(1.0f);
    L.ambientColour = glm::vec3(0.0f);
    L.hemisphere = 0.0f;
    L.rimStrength = 0.0f;
    auto sheet = std::make_shared<const Mesh>(MeshBuilder::plane(1.2f, 1.2f, 1));
    const CameraParams cam = camera({0, 0, 0}, {0, 0, 1});
    // Facing the camera half-way up, then stretched three times upwards: the face's true
    // normal turns towards the camera (the sun), N.L = 0.963; the stretched normal would
    // turn up, N.L = 0.369.
    auto placed = [](glm::vec3 at, float flipX) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        // Tilting +Y by -50 degrees gives (0, 0.643, -0.766). The inverse transpose divides y by
        // 3, giving (0, 0.214, -0.766), whose unit length form has z = -0.963. Multiplying y by 3
        // instead leads to the wrong 0.369.
        m = glm::scale(m, {flipX, 3.0f, 1.0f});
        return glm::rotate(m, glm::radians(-50.0f), glm::vec3(1, 0, 0));
    };
    const glm::vec3 spots[] = {{-1.6f, 0, 6}, {0, 0, 6}, {1.6f, 0, 6}};
    // The middle sheet is mirrored in x, which reverses its winding; it must still count as facing
    // the camera and be lit like its unmirrored neighbour.
    const float flips[] = {1.0f, -1.0f, 1.0f};
    const glm::vec3 glows[] = {glm::vec3(0.0f), glm::vec3(0.0f), {0.3f, 0.0f, 0.0f}};
    const Image img = frame(cam, [&](Renderer3D& r) {
        for (int i = 0; i < 3; ++i) {
            Material m;
            m.colour = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
            m.emissive = glows[i];
            r.submit(sheet, m, placed(spots[i], flips[i]));
        }
    });
    auto srgb = [](float linear) { return std::pow(linear, 1.0f / 2.2f); };
    // About 0.21 in linear light, shown as 125. The wrongly stretched normal would give about 81,
    // so a tolerance of 4 tells the two apart.
    const float lit = std::pow(0.5f, 2.2f) * 0.963f;  // linear
    // Light is added before turning back to display values: the glow lifts red from 125 to about
    // 143 and must leave green and blue where they were.
    const glm::vec3 expected[] = {glm::vec3(srgb(lit)),
                                  glm::vec3(srgb(lit)),
                                  {srgb(lit + std::pow(0.3f, 2.2f)), srgb(lit), srgb(lit)}};
    const char* what[] = {"stretched", "stretched and mirrored", "stretched, glowing red"};
    for (int i = 0; i < 3; ++i) {
        const glm::ivec3 p = at(img, glm::vec2(worldToScreenPoint(cam, spots[i])));
        EXPECT_TRUE(near(p, expected[i]))
            << what[i] << ": " << p.x << "," << p.y << "," << p.z << " for "
            << std::lround(expected[i].x * 255.0f) << "," << std::lround(expected[i].y * 255.0f);
    }
}
