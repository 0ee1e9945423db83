/*
 * Keeps one process-wide list of added sprite definitions and draws them, together with the
 * built-in ones, into a single texture. createDefault merges the two lists by name, places the
 * sprites on shelves, draws each on its own canvas, copies the pixels into the atlas buffer and
 * records the rectangle that get later returns. A mutex guards the shared list. An atlas is a
 * snapshot: sprites added afterwards show up only in atlases made later.
 */
#include "platform/graphics/SpriteAtlas.h"

#include <algorithm>
#include <mutex>

#include "platform/os/Log.h"

namespace eng {
namespace {

using namespace sprite;

// Built on first use, so sprites can be added even while other files' globals are being
// initialised. Hold registryMutex while using the list.
std::vector<SpriteDef>& registered() {
    static std::vector<SpriteDef> list;
    return list;
}

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// The interface's own shapes: panels and buttons for 9-slice scaling, and circles.
std::vector<SpriteDef> basicSprites() {
    std::vector<SpriteDef> d;
    const float kPanelR = 0.5f;  // corner radius of a 64 px panel, in units (16 px)
    // A distance of -10 everywhere puts every pixel deep inside the shape, so the whole square is
    // filled with no soft edge.
    d.push_back({"white", 8, 8, glm::vec4(0.0f),
                 [](Canvas& c) { c.fill([](glm::vec2) { return -10.0f; }, solid(rgb(1, 1, 1))); }});
    d.push_back({"panel", 64, 64, glm::vec4(20.0f), [=](Canvas& c) {
                     auto box = [=](glm::vec2 p) {
                         return roundBox(p, {0, 0}, {0.97f, 0.97f}, kPanelR);
                     };
                     c.fill(box, solid(rgb(0.62f, 0.66f, 0.72f)));  // rim
                     // Adding to a distance shrinks the shape: 0.07 units at 32 pixels per unit
                     // leaves about 2 pixels of rim showing round the face.
                     c.fill([=](glm::vec2 p) { return box(p) + 0.07f; },
                            vgrad(rgb(1, 1, 1), rgb(0.90f, 0.92f, 0.95f), 0.9f, -0.9f));
                 }});
    // The short side sets the scale, so on this 128 x 64 canvas x runs from -2 to 2 while y runs
    // from -1 to 1.
    d.push_back({"button", 128, 64, glm::vec4(24.0f, 20.0f, 24.0f, 24.0f), [](Canvas& c) {
                     // A face sitting on a darker lip: reads as a raised key.
                     const float r = 0.6f;
                     c.fill(
                         [=](glm::vec2 p) {
                             return roundBox(p, {0, -0.06f}, {1.95f, 0.92f}, r);
                         },
                         solid(rgb(0.58f, 0.61f, 0.66f)));
                     c.fill(
                         [=](glm::vec2 p) {
                             // The face ends at y = 0.08 - 0.82 = -0.74 and the lip at -0.06 -
                             // 0.92 = -0.98, so about 0.24 units (some 8 pixels) of lip show
                             // below.
                             return roundBox(p, {0, 0.08f}, {1.92f, 0.82f}, r - 0.03f);
                         },
                         vgrad(rgb(1, 1, 1), rgb(0.86f, 0.88f, 0.92f), 0.9f, -0.7f));
                     c.fill(
                         [=](glm::vec2 p) {
                             // The larger of two distances is the overlap of the shapes: here a
                             // smaller box and the half plane above y = 0.25, giving a highlight
                             // on the upper part only.
                             return std::max(roundBox(p, {0, 0.08f}, {1.80f, 0.70f}, r - 0.1f),
                                             -p.y + 0.25f);
                         },
                         solid(rgb(1, 1, 1, 0.35f)));
                 }});
    d.push_back({"circle", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             return circle(p, {0, 0}, 0.96f);
                         },
                         vgrad(rgb(1, 1, 1), rgb(0.88f, 0.90f, 0.93f)));
                 }});
    d.push_back({"ring", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             // Taking the absolute distance turns the circle's edge into a band:
                             // 0.1 to either side of 0.86, so from radius 0.76 to 0.96.
                             return std::fabs(circle(p, {0, 0}, 0.86f)) - 0.1f;
                         },
                         solid(rgb(1, 1, 1)));
                 }});
    d.push_back({"soft_circle", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             // The radius is 14.4 pixels, and a softness of 16 fades over 8 pixels
                             // to either side, from full at 6.4 to nothing at 22.4, well within
                             // the 32 pixels to the border.
                             return circle(p, {0, 0}, 0.45f);
                         },
                         solid(rgb(1, 1, 1)), 16.0f);
                 }});
    return d;
}

}  // namespace

void SpriteAtlas::addSprite(SpriteDef def) {
    std::lock_guard lock(registryMutex());
    std::vector<SpriteDef>& list = registered();
    for (SpriteDef& d : list)
        if (d.name == def.name) {
            // Replacing in place keeps the sprite's position in the list, and so its order in
            // later atlases.
            d = std::move(def);
            return;
        }
    list.push_back(std::move(def));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::createDefault() {
    // The lock is held until the atlas is finished, drawing included, so a draw function must not
    // call addSprite: the mutex is not recursive.
    std::lock_guard lock(registryMutex());
    std::vector<SpriteDef> defs = basicSprites();
    for (const SpriteDef& extra : registered()) {
        auto same = std::find_if(defs.begin(), defs.end(),
                                 [&](const SpriteDef& d) { return d.name == extra.name; });
        // An added sprite with a built-in name takes over the built-in one's slot, so names stay
        // unique in the atlas.
        if (same != defs.end())
            *same = extra;
        else
            defs.push_back(extra);
    }
    // Shelf packing with transparent padding so filtering never bleeds between sprites.
    const int pad = 4, atlasW = 1024;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = pad, y = pad, shelf = 0;
    for (const SpriteDef& d : defs) {
        // A sprite that would cross the right edge starts a new shelf below the tallest sprite of
        // the current one. Widths must stay within 1016 pixels, as 4 + 1016 + 4 fills the atlas.
        if (x + d.w + pad > atlasW) {
            x = pad;
            y += shelf + pad * 2;
            shelf = 0;
        }
        places.push_back({x, y});
        x += d.w + pad * 2;
        shelf = std::max(shelf, d.h);
    }
    // The height is the first power of two that holds the last shelf and its padding. The built-in
    // sprites alone fit on one shelf: 4 + 64 + 4 = 72, giving 128.
    int atlasH = 1;
    while (atlasH < y + shelf + pad) atlasH *= 2;
    std::vector<uint8_t> pixels(size_t(atlasW) * size_t(atlasH) * 4, 0);
    auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    for (size_t i = 0; i < defs.size(); ++i) {
        const SpriteDef& d = defs[i];
        Canvas canvas(d.w, d.h);
        d.draw(canvas);
        canvas.blitInto(pixels, atlasW, places[i].x, places[i].y);
        SpriteRect r;
        r.uv = {float(places[i].x) / float(atlasW), float(places[i].y) / float(atlasH),
                float(d.w) / float(atlasW), float(d.h) / float(atlasH)};
        r.size = glm::vec2(float(d.w), float(d.h));
        r.border = d.border;
        r.valid = true;
        atlas->sprites_[d.name] = r;
    }
    atlas->texture_ = std::make_shared<Texture>(atlasW, atlasH, pixels.data(),
                                                Texture::Filter::Linear, Texture::Wrap::Clamp);
    atlas->texture_->setMipmaps(true);
    return atlas;
}

// The reference points into the atlas's own map, so it must not outlive the atlas. A miss returns
// one shared rect whose valid flag is false, and notes the name in warned_ even though the method
// is const.
const SpriteRect& SpriteAtlas::get(const std::string& name) const {
    static const SpriteRect kMissing;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    if (!warned_[name]) {
        warned_[name] = true;
        Log::warn("sprite '" + name + "' is not in the atlas");
    }
    return kMissing;
}

bool SpriteAtlas::has(const std::string& name) const {
    return sprites_.count(name) != 0;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    // The map iterates in key order, which is what makes the result sorted.
    for (const auto& [name, r] : sprites_) out.push_back(name);
    return out;
}

}  // namespace eng
