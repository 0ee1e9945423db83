// The procedural sprite atlas: every sprite exists, is drawn, has soft edges, and the
// sheet can be written out for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/Screenshot.h"
#include "platform/graphics/SpriteAtlas.h"

namespace {

TEST(GfxSprites, EverySpriteIsDrawnWithAntiAliasedEdges) {
    auto atlas = eng::SpriteAtlas::createDefault();
    const auto& tex = *atlas->texture();
    const char* names[] = {"panel",   "circle",    "ring",     "button", "coin",
                           "missile", "airstrike", "medipack", "armour", "grenade",
                           "lock",    "star",      "heart",    "arrow",  "crosshair",
                           "pause",   "gear",      "home",     "replay", "play"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const eng::SpriteRect& s = atlas->get(name);
        ASSERT_TRUE(s.valid);
        const int x0 = int(s.uv.x * float(tex.width()) + 0.5f);
        const int y0 = int(s.uv.y * float(tex.height()) + 0.5f);
        EXPECT_EQ(int(s.uv.w * float(tex.width()) + 0.5f), int(s.size.x));
        int opaque = 0, partial = 0, empty = 0;
        for (int y = y0; y < y0 + int(s.size.y); ++y)
            for (int x = x0; x < x0 + int(s.size.x); ++x) {
                const uint8_t a =
                    tex.pixels()[(size_t(y) * size_t(tex.width()) + size_t(x)) * 4 + 3];
                (a == 255 ? opaque : a == 0 ? empty : partial)++;
            }
        const int area = int(s.size.x * s.size.y);
        EXPECT_GT(opaque, area / 10) << "shape is filled";
        EXPECT_GT(partial, 20) << "edges are smoothed";
        if (std::string(name) != "panel" && std::string(name) != "button") {
            EXPECT_GT(empty, area / 20) << "icons leave a transparent margin";
        }
    }
    const eng::SpriteRect& panel = atlas->get("panel");
    EXPECT_GT(panel.border.x, 0.0f);
    EXPECT_LT(panel.border.x + panel.border.z, panel.size.x);
}

TEST(GfxSprites, SheetWritesAsPng) {
    auto atlas = eng::SpriteAtlas::createDefault();
    const auto& tex = *atlas->texture();
    // Composite over a mid-grey so a PNG viewer shows white icons and soft shadows.
    eng::Image img{tex.width(), tex.height(), tex.pixels()};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const float a = float(img.rgba[i + 3]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            img.rgba[i + size_t(c)] = uint8_t(float(img.rgba[i + size_t(c)]) * a + 96.0f * (1 - a));
        img.rgba[i + 3] = 255;
    }
    const char* outDir = std::getenv("DM_GFX_OUTPUT_DIR");
    const std::filesystem::path dir = outDir ? std::filesystem::path(outDir)
                                             : std::filesystem::temp_directory_path() /
                                                   ("drenmoor_gfx_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "sprite_atlas.png").string();
    std::string err;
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
    EXPECT_FALSE(eng::Texture::fromRgba(2, 2, std::vector<uint8_t>(15, 255),
                                        eng::Texture::Filter::Nearest, eng::Texture::Wrap::Repeat,
                                        &err));
    EXPECT_NE(err.find("16 bytes"), std::string::npos) << err;
    EXPECT_FALSE(eng::Texture::fromRgba(0, 4, {}, eng::Texture::Filter::Linear,
                                        eng::Texture::Wrap::Clamp, &err));
    EXPECT_NE(err.find("0x4"), std::string::npos) << err;
}

}  // namespace
