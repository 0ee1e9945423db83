// The game's icons: each one is in the atlas, filled, soft-edged and with a clear margin.
#include <gtest/gtest.h>

#include "content/GameIcons.h"
#include "platform/graphics/SpriteAtlas.h"

namespace {

// The icons are registered before the default atlas is created, and their names are then looked up
// in that atlas.
TEST(GameIcons, EveryIconIsDrawnWithAntiAliasedEdgesAndAMargin) {
    dm::registerGameIcons();
    auto atlas = eng::SpriteAtlas::createDefault();
    const auto& tex = *atlas->texture();
    const char* names[] = {"coin", "missile", "airstrike", "medipack", "armour",    "grenade",
                           "lock", "star",    "heart",     "arrow",    "crosshair", "pause",
                           "gear", "home",    "replay",    "play"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const eng::SpriteRect& s = atlas->get(name);
        ASSERT_TRUE(s.valid);
        // The uv origin is a fraction of the texture; adding half before the cast turns a product
        // such as 63.9999 into 64, not 63.
        const int x0 = int(s.uv.x * float(tex.width()) + 0.5f);
        const int y0 = int(s.uv.y * float(tex.height()) + 0.5f);
        int opaque = 0, partial = 0, empty = 0;
        for (int y = y0; y < y0 + int(s.size.y); ++y)
            for (int x = x0; x < x0 + int(s.size.x); ++x) {
                // Four bytes per pixel, the fourth being alpha: at width 256, pixel (2, 1) has its
                // alpha at (256 + 2) * 4 + 3 = 1035.
                const uint8_t a =
                    tex.pixels()[(size_t(y) * size_t(tex.width()) + size_t(x)) * 4 + 3];
                (a == 255 ? opaque : a == 0 ? empty : partial)++;
            }
        // The limits scale with the icon: at 64 by 64, more than 409 pixels must be opaque and
        // more than 204 empty.
        const int area = int(s.size.x * s.size.y);
        EXPECT_GT(opaque, area / 10) << "shape is filled";
        EXPECT_GT(partial, 20) << "edges are smoothed";
        EXPECT_GT(empty, area / 20) << "icons leave a transparent margin";
    }
}

}  // namespace
