#pragma once
// Sprites drawn in software into one RGBA texture (no image files): the interface's own
// panels, buttons and circles, and whatever sprites the game adds before the atlas is made.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Rect2D.h"
#include "platform/graphics/SpriteCanvas.h"
#include "platform/graphics/Texture.h"

namespace eng {

// Where a sprite sits in its atlas.
struct SpriteRect {
    Rect2D uv;               // texture rectangle, 0..1, top-left origin
    glm::vec2 size{0.0f};    // size in texels
    glm::vec4 border{0.0f};  // 9-slice border in texels: left, top, right, bottom
    bool valid = false;      // false for unknown names
};

class SpriteAtlas {
  public:
    // Adds a sprite to every atlas made from now on (replaces an earlier one of that name);
    // added sprites follow the built-in ones, in the order they were first added.
    static void addSprite(sprite::SpriteDef def);
    // Draws the built-in sprites and every added one (see names()) into a fresh atlas.
    static std::shared_ptr<SpriteAtlas> createDefault();

    // Looks a sprite up; unknown names give an invalid rect (and one warning per name).
    const SpriteRect& get(const std::string& name) const;
    // Whether a sprite of that name exists.
    bool has(const std::string& name) const;
    // All sprite names, sorted.
    std::vector<std::string> names() const;
    // The atlas texture (linear filtering with mipmaps).
    const std::shared_ptr<Texture>& texture() const { return texture_; }

  private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, SpriteRect> sprites_;
    mutable std::map<std::string, bool> warned_;
};

}  // namespace eng
