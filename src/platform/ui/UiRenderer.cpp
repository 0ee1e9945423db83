/*
 * Replays the interface's finished draw commands as 2D renderer calls and, in the other direction,
 * gives the interface real font measurements and sprite proportions to lay out with.
 * connectUiToRenderer() joins the two sides: it hands over the measurer and the aspects, then
 * registers an overlay that fetches the current list and passes it to drawUiList(). The fonts and
 * the render service may each be missing; measuring, drawing and hooking up then fall back or are
 * skipped.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/graphics/RenderModule.h"
#include "platform/ui/UiSystem.h"

namespace eng {

// bold_ falls back to the member regular_, not to the parameter, which has been moved from by
// then. That needs regular_ to stay declared before bold_ in the class.
FontTextMeasurer::FontTextMeasurer(std::shared_ptr<const Font> regular,
                                   std::shared_ptr<const Font> bold)
    : regular_(std::move(regular)), bold_(bold ? std::move(bold) : regular_) {}

// Without a font the size is estimated as one line from the byte count: "Play" at size 20 gives 44
// by 24.
glm::vec2 FontTextMeasurer::measure(const std::string& text, float size, bool bold) const {
    const Font* f = bold ? bold_.get() : regular_.get();
    return f ? f->measure(text, size) : glm::vec2(0.55f * size * float(text.size()), 1.2f * size);
}

namespace {
Rect2D toRect(const glm::vec4& r) {
    return Rect2D{r.x, r.y, r.z, r.w};
}

bool isPanelSprite(const std::string& s) {
    return s == "panel" || s == "button";
}
}  // namespace

void drawUiList(const UiDrawList& list, Renderer2D& r, const SpriteAtlas& atlas,
                const Font* regular, const Font* bold) {
    for (const UiDrawCommand& c : list.commands()) {
        if (c.clipped()) r.pushClip(toRect(c.clip));
        switch (c.kind) {
            case UiDrawCommand::Rect:
            case UiDrawCommand::Sprite: {
                // Horizontal and vertical fills shrink the box itself; radial fills keep the whole
                // rect here.
                glm::vec4 box = c.fill < 1.f && c.fillMethod <= UiDrawCommand::kFillVertical
                                    ? c.filledRect()
                                    : c.rect;
                // This break leaves only the switch, so a clip pushed above is still popped below.
                if (c.fill <= 0.f || box.z <= 0.f || box.w <= 0.f) break;
                if (c.texture) {
                    r.drawTexture(c.texture, toRect(box), Rect2D{c.uv.x, c.uv.y, c.uv.z, c.uv.w},
                                  c.color);
                    break;
                }
                // A sprite the atlas does not know is drawn as a plain coloured box.
                if (c.sprite.empty() || !atlas.has(c.sprite)) {
                    if (c.rotationDeg != 0.f) {
                        Renderer2D::Quad q;
                        q.rect = toRect(box);
                        q.colour = c.color;
                        // The angle changes sign here and for drawSprite below: commands and
                        // renderer turn in opposite directions.
                        q.rotationDegrees = -c.rotationDeg;
                        r.drawQuad(q);
                    } else {
                        r.fillRect(toRect(box), c.color);
                    }
                } else if (c.fill < 1.f && c.fillMethod == UiDrawCommand::kFillRadial360) {
                    // Origins 0 bottom, 1 left, 2 top, 3 right.
                    static const float kStart[4] = {180.f, 270.f, 0.f, 90.f};
                    // The mask keeps the origin inside the table: 5 reads entry 1 and starts at
                    // 270 degrees.
                    r.drawSpriteRadial(atlas, c.sprite, toRect(box), c.color, c.fill,
                                       kStart[c.fillOrigin & 3], c.fillClockwise);
                } else if (isPanelSprite(c.sprite)) {
                    r.drawNineSlice(atlas, c.sprite, toRect(box), c.color);
                } else {
                    r.drawSprite(atlas, c.sprite, toRect(box), c.color, -c.rotationDeg);
                }
                break;
            }
            case UiDrawCommand::Text: {
                const Font* f = c.bold && bold ? bold : regular;
                if (!f || c.text.empty()) break;
                TextStyle st;
                st.size = c.fontSize;
                st.colour = c.color;
                st.alignH = c.hAlign == 1   ? TextAlignH::Centre
                            : c.hAlign == 2 ? TextAlignH::Right
                                            : TextAlignH::Left;
                st.alignV = c.vAlign == 1   ? TextAlignV::Middle
                            : c.vAlign == 2 ? TextAlignV::Bottom
                                            : TextAlignV::Top;
                // Glyphs may run past the text's rect; the cut comes from the clip pushed above,
                // if there is one.
                st.clip = false;
                f->draw(r, c.text, toRect(c.rect), st);
                break;
            }
        }
        if (c.clipped()) r.popClip();
    }
}

void connectUiToRenderer() {
    UiSystem& ui = UiSystem::get();
    std::shared_ptr<const Font> regular = Font::loadDejaVuSans(false, nullptr);
    std::shared_ptr<const Font> bold = Font::loadDejaVuSans(true, nullptr);
    // Set before the render service is looked up, so real text sizes apply without one too.
    if (regular) ui.setTextMeasurer(std::make_shared<FontTextMeasurer>(regular, bold));
    RenderModule* rm = RenderModule::get();
    if (!rm) return;
    SpriteAtlas& atlas = rm->atlas();
    for (const std::string& n : atlas.names()) {
        SpriteRect s = atlas.get(n);
        // The height test avoids dividing by zero; a 64 by 32 sprite gets aspect 2.
        if (s.valid && s.size.y > 0) UiSystem::setSpriteAspect(n, s.size.x / s.size.y);
    }
    rm->addOverlay("ui", [rm](Renderer2D& r) {
        if (UiSystem* u = UiSystem::find())
            drawUiList(u->drawList(), r, rm->atlas(), rm->font(false), rm->font(true));
    });
}

}  // namespace eng
