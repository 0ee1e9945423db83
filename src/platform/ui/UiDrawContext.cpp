/*
 * Builds commands from an element's frame, turning its bottom-up screen coordinates into top-left
 * boxes and applying the inherited tint and clip.
 */
#include "platform/ui/UiDrawContext.h"

#include "platform/ui/UiDrawList.h"

namespace eng {

UiDrawCommand UiDrawContext::make(UiDrawCommand::Kind kind, const glm::vec4& localRect,
                                  const glm::vec4& color) const {
    UiFrame f = frame;
    f.localRect = localRect;
    UiDrawCommand c;
    c.kind = kind;
    c.rect = f.topLeftBox(screenHeight);
    c.rotationDeg = f.rotationDeg();
    c.color = color * tint;
    c.clip = clip;
    c.objectName = objectName;
    return c;
}

void UiDrawContext::add(UiDrawCommand cmd) const {
    if (!out || cmd.color.w <= 0.f) return;
    out->add(std::move(cmd));
}

glm::vec4 UiDrawContext::clipToOwnRect() const {
    // A rotated element is clipped to its upright bounding box; it is flipped first because clip
    // already has a top-left origin.
    glm::vec4 own = flipBox(frame.screenBounds(), screenHeight);
    return clip.z < 0.f ? own : intersectBoxes(clip, own);
}

}  // namespace eng
