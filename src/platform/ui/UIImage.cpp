#include "platform/ui/UIImage.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace eng {

void UIImage::setFillAmount(float f) {
    fill_ = std::clamp(f, 0.f, 1.f);
}

void UIImage::draw(const UiDrawContext& ctx) const {
    glm::vec4 r = ctx.frame.localRect;
    if (preserveAspect && !sprite.empty() && r.z > 0 && r.w > 0) {
        float aspect = UiSystem::spriteAspect(sprite);  // width / height
        float w = r.z, h = r.w;
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {r.x + (r.z - w) * 0.5f, r.y + (r.w - h) * 0.5f, w, h};
    }
    UiDrawCommand c =
        ctx.make(sprite.empty() ? UiDrawCommand::Rect : UiDrawCommand::Sprite, r, finalColor());
    c.sprite = sprite;
    c.fill = fill_;
    c.fillMethod = int(fillMethod);
    c.fillOrigin = fillOrigin;
    c.fillClockwise = fillClockwise;
    if (fill_ <= 0.f) return;  // nothing of it shows
    ctx.add(std::move(c));
}

}  // namespace eng
