/*
 * Projects world positions onto the ground plane as points of a unit circle, then draws them as
 * marks. mapPoint drops the height, turns the offset by the target's yaw if asked and divides by
 * range; draw scales the result to the rect and skips points outside the circle. The background is
 * added first and the centre arrow last.
 */
#include "platform/kits/Minimap.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace eng {

glm::vec2 Minimap::mapPoint(const glm::vec3& world, bool* inside) const {
    Transform* t = follow.get();
    // Without a followed transform the map centres on the world origin and is not turned.
    glm::vec3 centre = t ? t->position() : glm::vec3(0.f);
    glm::vec2 d(world.x - centre.x, world.z - centre.z);
    if (t && rotateWithTarget) {
        // Turn the offset so the followed transform's forward points up the map.
        float yaw = glm::radians(t->eulerAngles().y);
        // With a yaw of 90 degrees, an offset of (10, 0) becomes (0, 10), the top of the map.
        float c = std::cos(yaw), s = std::sin(yaw);
        d = glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // With a range of 150, a point 75 away lands at 0.5. A range of zero or less puts every point
    // at the centre, where it counts as inside.
    glm::vec2 p = range > 0 ? d / range : glm::vec2(0.f);
    if (inside) *inside = glm::length(p) <= 1.f;
    return p;
}

void Minimap::draw(const UiDrawContext& ctx) const {
    glm::vec4 r = ctx.frame.localRect;
    glm::vec4 tint = finalColor();
    UiDrawCommand bg = ctx.make(UiDrawCommand::Sprite, r, background * tint);
    bg.sprite = "circle";
    ctx.add(bg);
    UiDrawCommand ring =
        ctx.make(UiDrawCommand::Sprite, r, glm::vec4(0.8f, 0.9f, 0.8f, 0.8f) * tint);
    ring.sprite = "ring";
    ctx.add(ring);
    glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    glm::vec2 half(r.z * 0.5f, r.w * 0.5f);
    for (GameObject* g : GameObject::FindGameObjectsWithTag(markTag)) {
        bool inside = false;
        glm::vec2 p = mapPoint(g->transform()->position(), &inside);
        if (!inside) continue;
        glm::vec2 at = centre + p * half;
        UiDrawCommand m =
            ctx.make(UiDrawCommand::Sprite,
                     glm::vec4(at.x - markSize * 0.5f, at.y - markSize * 0.5f, markSize, markSize),
                     markColour * tint);
        m.sprite = "circle";
        ctx.add(m);
    }
    float s = markSize * 1.6f;
    UiDrawCommand me =
        ctx.make(UiDrawCommand::Sprite, glm::vec4(centre.x - s * 0.5f, centre.y - s * 0.5f, s, s),
                 glm::vec4(1.f) * tint);
    me.sprite = "arrow";
    me.rotationDeg += 90.f;  // the arrow is drawn pointing right; forward is up the map
    ctx.add(me);
}

}  // namespace eng
