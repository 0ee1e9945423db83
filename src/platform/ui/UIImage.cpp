/*
 * Prepares a texture region or named sprite and records it as one draw command with its fill
 * settings.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace eng {

void UIImage::setFillAmount(float f) {
    fill_ = std::clamp(f, 0.f, 1.f);
}

void UIImage::setTextureSprite(std::shared_ptr<const Texture> tex, glm::vec4 fromLowerLeft) {
    texture = std::move(tex);
    // Reset first, so a null or empty texture leaves no old region behind.
    uv = {0.f, 0.f, 1.f, 1.f};
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    float tw = float(texture->width()), th = float(texture->height());
    float x = std::clamp(fromLowerLeft.x, 0.f, tw), y = std::clamp(fromLowerLeft.y, 0.f, th);
    // The size is limited to what remains beyond the clamped origin, so it cannot go negative.
    float w = std::clamp(fromLowerLeft.z, 0.f, tw - x),
          h = std::clamp(fromLowerLeft.w, 0.f, th - y);
    // Rows are stored top first: the lower-left origin turns into a top offset.
    uv = {x / tw, (th - y - h) / th, w / tw, h / th};
}

void UIImage::draw(const UiDrawContext& ctx) const {
    glm::vec4 r = ctx.frame.localRect;
    // Fits only when a sprite name is set. An aspect of 1 in a 200 by 100 rect gives 100 by 100,
    // moved right by 50.
    if (preserveAspect && !sprite.empty() && r.z > 0 && r.w > 0) {
        float aspect = UiSystem::spriteAspect(sprite);  // width / height
        float w = r.z, h = r.w;
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {r.x + (r.z - w) * 0.5f, r.y + (r.w - h) * 0.5f, w, h};
    }
    bool sprited = !sprite.empty() || texture;
    UiDrawCommand c =
        ctx.make(sprited ? UiDrawCommand::Sprite : UiDrawCommand::Rect, r, finalColor());
    c.sprite = sprite;
    c.texture = texture;
    c.uv = uv;
    c.fill = fill_;
    c.fillMethod = int(fillMethod);
    c.fillOrigin = fillOrigin;
    c.fillClockwise = fillClockwise;
    if (fill_ <= 0.f) return;  // nothing of it shows
    ctx.add(std::move(c));
}

}  // namespace eng
