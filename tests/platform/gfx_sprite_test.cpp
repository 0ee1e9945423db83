// The procedural sprite atlas: the built-in sprites and added ones are drawn with soft edges,
// and the sheet can be written out for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics/Screenshot.h"
#include "platform/graphics/SpriteAtlas.h"

namespace {

// Counts of opaque, soft-edged and empty texels inside one sprite.
struct Coverage {
    // After a full count of a whole-sized sprite, opaque, partial and empty add up to area; a name
    // the atlas does not hold leaves all four at zero.
    int opaque = 0, partial = 0, empty = 0, area = 0;
};

// Reads the alpha of each texel in the named sprite's rectangle straight from the sheet's pixels,
// so no GPU is needed.
Coverage coverageOf(const eng::SpriteAtlas& atlas, const std::string& name) {
    const auto& tex = *atlas.texture();
    const eng::SpriteRect& s = atlas.get(name);
    Coverage c;
    // Zero counts make the callers' greater-than checks fail, so a missing sprite cannot pass as a
    // drawn one.
    if (!s.valid) return c;
    // The uv rectangle is a fraction of the sheet. Adding a half before the cast rounds to the
    // nearest texel, so a product of 63.9999 gives 64 and not 63.
    const int x0 = int(s.uv.x * float(tex.width()) + 0.5f);
    const int y0 = int(s.uv.y * float(tex.height()) + 0.5f);
    // uv.w and size.x give the same width in two units; if they disagreed, the loops below would
    // count a neighbour's texels.
    EXPECT_EQ(int(s.uv.w * float(tex.width()) + 0.5f), int(s.size.x)) << name;
    for (int y = y0; y < y0 + int(s.size.y); ++y)
        for (int x = x0; x < x0 + int(s.size.x); ++x) {
            // Four bytes per texel, row by row, with alpha last: on a 256-wide sheet, texel (2, 1)
            // has its alpha at (256 + 2) * 4 + 3 = 1035.
            const uint8_t a = tex.pixels()[(size_t(y) * size_t(tex.width()) + size_t(x)) * 4 + 3];
            (a == 255 ? c.opaque : a == 0 ? c.empty : c.partial)++;
        }
    c.area = int(s.size.x * s.size.y);
    return c;
}

TEST(GfxSprites, EveryBuiltInSpriteIsDrawnWithAntiAliasedEdges) {
    auto atlas = eng::SpriteAtlas::createDefault();
    for (const char* name : {"panel", "circle", "ring", "button", "soft_circle"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(atlas->get(name).valid);
        const Coverage c = coverageOf(*atlas, name);
        // soft_circle is excused from having a solid middle, but it must still pass the partial
        // count below.
        if (std::string(name) != "soft_circle") {
            EXPECT_GT(c.opaque, c.area / 10) << "filled";
        }
        // A hard-edged drawing would have only alpha 0 and 255, which makes partial 0.
        EXPECT_GT(c.partial, 20) << "edges are smoothed";
    }
    const eng::SpriteRect& panel = atlas->get("panel");
    EXPECT_GT(panel.border.x, 0.0f);
    // The two borders across the width must leave a middle strip, which is the part a nine-slice
    // stretches.
    EXPECT_LT(panel.border.x + panel.border.z, panel.size.x);
}

TEST(GfxSprites, AddedSpritesAreDrawnAfterTheBuiltInOnesAndReplaceByName) {
    using namespace eng::sprite;
    // Both lambdas take r by value, because the drawing function outlives the call to disc that
    // made it.
    auto disc = [](float r) {
        return [r](Canvas& c) {
            c.fill([r](glm::vec2 p) { return circle(p, {0, 0}, r); }, solid(rgb(1, 1, 1)));
        };
    };
    // Added sprites are kept outside any one atlas: they appear in sheets that createDefault makes
    // afterwards, also in later tests of the same process.
    eng::SpriteAtlas::addSprite({"test_disc", 32, 32, glm::vec4(0.0f), disc(0.9f)});
    eng::SpriteAtlas::addSprite({"test_dot", 16, 16, glm::vec4(0.0f), disc(0.5f)});
    // Counted before the name is added again below, since that changes what the next sheet shows.
    const Coverage big = coverageOf(*eng::SpriteAtlas::createDefault(), "test_disc");
    // The same name again replaces the drawing but keeps its place.
    eng::SpriteAtlas::addSprite({"test_disc", 32, 32, glm::vec4(2.0f), disc(0.4f)});
    auto atlas = eng::SpriteAtlas::createDefault();
    const Coverage small = coverageOf(*atlas, "test_disc");
    // Area goes with the square of the radius: (0.9 / 0.4) squared is about 5, so a factor of 3
    // leaves room for edge texels.
    EXPECT_GT(big.opaque, small.opaque * 3);
    EXPECT_EQ(atlas->get("test_disc").border, glm::vec4(2.0f));
    EXPECT_TRUE(atlas->get("panel").valid);
    // Shelves fill left to right: an added sprite sits after the built-in ones.
    EXPECT_GT(atlas->get("test_disc").uv.x, atlas->get("soft_circle").uv.x);
    // test_dot was added once, after the first test_disc. Had the second test_disc been appended
    // instead of taking the old place, this order would be reversed.
    EXPECT_GT(atlas->get("test_dot").uv.x, atlas->get("test_disc").uv.x);
}

TEST(GfxSprites, SheetWritesAsPng) {
    auto atlas = eng::SpriteAtlas::createDefault();
    const auto& tex = *atlas->texture();
    // Composite over a mid-grey so a PNG viewer shows white icons and soft shadows.
    eng::Image img{tex.width(), tex.height(), tex.pixels()};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const float a = float(img.rgba[i + 3]) / 255.0f;
        // Each channel becomes colour * a + 96 * (1 - a): white at alpha 128 gives 128 + 47.8,
        // stored as 175.
        for (int c = 0; c < 3; ++c)
            img.rgba[i + size_t(c)] = uint8_t(float(img.rgba[i + size_t(c)]) * a + 96.0f * (1 - a));
        // The blend has used up the alpha; leaving it in would make a viewer fade the picture a
        // second time.
        img.rgba[i + 3] = 255;
    }
    // With the variable set, the sheet stays in that directory for viewing; otherwise it goes to a
    // temporary one whose process id keeps parallel runs apart.
    const char* outDir = std::getenv("DM_GFX_OUTPUT_DIR");
    const std::filesystem::path dir = outDir ? std::filesystem::path(outDir)
                                             : std::filesystem::temp_directory_path() /
                                                   ("drenmoor_gfx_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "sprite_atlas.png").string();
    std::string err;
    // Must stop the test on failure, because file_size throws when the file does not exist.
    ASSERT_TRUE(eng::writePng(img, path, &err)) << err;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (!outDir) std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(GfxTexture, FromMemoryRejectsSizesThatDoNotMatchTheBytes) {
    std::string err;
    EXPECT_TRUE(eng::Texture::fromRgba(2, 2, std::vector<uint8_t>(16, 255),
                                       eng::Texture::Filter::Nearest, eng::Texture::Wrap::Repeat,
                                       &err));
    // 2 x 2 texels of four bytes need 16 bytes, so 15 is one short, and the message has to name
    // the size that was needed.
    EXPECT_FALSE(eng::Texture::fromRgba(2, 2, std::vector<uint8_t>(15, 255),
                                        eng::Texture::Filter::Nearest, eng::Texture::Wrap::Repeat,
                                        &err));
    EXPECT_NE(err.find("16 bytes"), std::string::npos) << err;
    // Zero width needs zero bytes, so the empty vector matches the byte count; the size itself has
    // to be the reason for refusal.
    EXPECT_FALSE(eng::Texture::fromRgba(0, 4, {}, eng::Texture::Filter::Linear,
                                        eng::Texture::Wrap::Clamp, &err));
    EXPECT_NE(err.find("0x4"), std::string::npos) << err;
}

}  // namespace
