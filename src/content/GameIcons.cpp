/*
 * Describes each icon as signed distance functions and paints them in layers on a 96 by 96 canvas.
 * icons() builds a list of sprite definitions, each pairing a name with a drawing callback, and
 * registerGameIcons() moves them one by one into the atlas. A callback works from back to front,
 * because a later fill covers an earlier one, so the order of its calls is part of the picture.
 * Distances are negative inside a shape: min joins shapes, max with a negated shape cuts a hole,
 * and subtracting a constant grows the outline. The callbacks share nothing but the paint helpers
 * and the rim colour, so one icon can change without touching another.
 */
#include "content/GameIcons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/graphics/SpriteAtlas.h"
#include "platform/graphics/SpriteCanvas.h"

namespace dm {
namespace {

using namespace eng::sprite;

// Tintable white icons: white face, soft grey underside, dark rim so they read on any
// background.
const glm::vec4 kIconOutline = rgb(0.05f, 0.07f, 0.10f, 0.55f);
// The gradient runs over fixed heights, from y = 0.8 down to -0.8, not over the bounds of the
// shape, so icons of different heights get the same light at the same height.
Paint whiteFace() {
    return vgrad(rgb(1, 1, 1), rgb(0.80f, 0.83f, 0.87f), 0.8f, -0.8f);
}

// The shadow has to go down first, as the outlined face is painted over it. Icons that need their
// own colours skip this helper and make the same two calls themselves.
void whiteIcon(Canvas& c, const Sdf& sdf) {
    c.shadow(sdf, glm::vec2(0.0f, -0.06f), 3.0f, 0.25f);
    c.outlined(sdf, whiteFace(), 2.5f, kIconOutline);
}

// The outer callbacks capture nothing and build their shapes when they are called, so a definition
// stays valid after this function has returned.
std::vector<SpriteDef> icons() {
    std::vector<SpriteDef> d;
    d.push_back(
        {"coin", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             // A radius of 0.86 leaves a margin inside the unit square for the rim and the shadow,
             // which lie outside the shape.
             auto outer = [](glm::vec2 p) { return circle(p, {0, 0}, 0.86f); };
             c.shadow(outer, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.outlined(outer, vgrad(rgb(0.93f, 0.66f, 0.14f), rgb(0.70f, 0.42f, 0.05f)), 2.0f,
                        rgb(0.35f, 0.2f, 0.02f, 0.9f));
             c.fill(
                 [](glm::vec2 p) {
                     return circle(p, {0, 0}, 0.66f);
                 },
                 vgrad(rgb(1.0f, 0.90f, 0.45f), rgb(0.95f, 0.66f, 0.15f)));
             // Subtracting (0, -0.04) from the sample point moves the star down by 0.04.
             c.fill(
                 [](glm::vec2 p) { return star5(p * 1.0f - glm::vec2(0, -0.04f), 0.42f, 0.45f); },
                 vgrad(rgb(0.86f, 0.56f, 0.08f), rgb(0.72f, 0.42f, 0.04f)));
             // Shine crescent at the top-left.
             c.fill(
                 [](glm::vec2 p) {
                     // A ring of half-width 0.035 at radius 0.76, kept only where y - x exceeds
                     // 0.5. At (-0.54, 0.54) the second term is 0.35 - 0.756, which is negative,
                     // so the shine shows; at (0.54, 0.54) it is 0.35 and the ring is cut away.
                     // The factor 0.7 is close to 1/√2, which keeps the slope of that term near
                     // one like a true distance.
                     return std::max(std::fabs(circle(p, {0, 0}, 0.76f)) - 0.035f,
                                     0.35f - (p.y - p.x) * 0.7f);
                 },
                 solid(rgb(1, 1, 1, 0.6f)));
         }});
    d.push_back(
        {"missile", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             // Drawn along +X, then the frame is turned so it flies up and to the right.
             auto local = [](glm::vec2 p) { return rotate(p, -45.0f); };
             // Turning the sample point by -45 degrees turns the shape by +45. The canvas point
             // (0.64, 0.64) becomes about (0.9, 0) here, which is the tip of the nose. Each part
             // has to go through the same turn, or it would come loose from the others.
             auto body = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return roundBox(q, {-0.05f, 0.0f}, {0.52f, 0.15f}, 0.08f);
             };
             auto nose = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return polygon(q, {{0.40f, -0.15f}, {0.90f, 0.0f}, {0.40f, 0.15f}}) - 0.01f;
             };
             auto fins = [=](glm::vec2 p) {
                 glm::vec2 q = local(p);
                 // Folding y onto its positive side lets one polygon stand for both fins.
                 q.y = std::fabs(q.y);
                 return polygon(q,
                                {{-0.58f, 0.1f}, {-0.28f, 0.1f}, {-0.6f, 0.42f}, {-0.74f, 0.42f}});
             };
             auto flame = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return polygon(q, {{-0.56f, -0.1f}, {-0.56f, 0.1f}, {-0.95f, 0.0f}});
             };
             // The flame is left out on purpose of this union, so it gets neither shadow nor dark
             // rim.
             auto all = [=](glm::vec2 p) { return std::min({body(p), nose(p), fins(p)}); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             // The flame is painted before the rim and the body, which then cover its root. Its
             // gradient follows the canvas height, not the turned frame.
             c.fill(flame, vgrad(rgb(1.0f, 0.85f, 0.3f), rgb(1.0f, 0.45f, 0.1f), 0.0f, -0.9f),
                    2.0f);
             // One silhouette grown by 0.05 lies behind all the solid parts. Outlining the parts
             // one at a time would draw dark seams where they meet.
             c.fill([=](glm::vec2 p) { return all(p) - 0.05f; }, solid(kIconOutline));
             // The fins start at 0.1 from the axis while the body reaches 0.15, so the body
             // painted next hides their roots.
             c.fill(fins, vgrad(rgb(0.75f, 0.2f, 0.16f), rgb(0.5f, 0.1f, 0.08f)));
             // The side is chosen in the turned frame, so the split between light and shade runs
             // along the axis of the missile.
             c.fill(body, [=](glm::vec2 p) {
                 return local(p).y > 0.0f ? rgb(0.95f, 0.96f, 0.97f) : rgb(0.72f, 0.75f, 0.8f);
             });
             c.fill(nose, [=](glm::vec2 p) {
                 return local(p).y > 0.0f ? rgb(0.92f, 0.28f, 0.22f) : rgb(0.7f, 0.14f, 0.1f);
             });
         }});
    d.push_back(
        {"airstrike", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto plane = [](glm::vec2 p) {
                 const float fuselage = segment(p, {0, -0.72f}, {0, 0.72f}, 0.13f);
                 // Taking the absolute value of x mirrors the right wing to the left. The tail
                 // below works the same way, and both polygons start at x = 0 so that their halves
                 // meet under the fuselage.
                 const float wings =
                     polygon({std::fabs(p.x), p.y},
                             {{0.0f, 0.38f}, {0.9f, -0.1f}, {0.9f, -0.26f}, {0.0f, -0.08f}});
                 const float tail =
                     polygon({std::fabs(p.x), p.y},
                             {{0.0f, -0.45f}, {0.38f, -0.74f}, {0.38f, -0.86f}, {0.0f, -0.74f}});
                 return std::min({fuselage, wings, tail});
             };
             c.shadow(plane, {0.05f, -0.08f}, 4.0f, 0.3f);
             c.outlined(
                 plane,
                 [](glm::vec2 p) {
                     return p.x < 0.0f ? rgb(0.62f, 0.68f, 0.56f) : rgb(0.44f, 0.50f, 0.40f);
                 },
                 2.5f, kIconOutline);
             c.fill(
                 [](glm::vec2 p) {
                     // The canopy has a radius of 0.06 against 0.13 for the fuselage, so a band of
                     // body colour stays on either side.
                     return segment(p, {0, 0.25f}, {0, 0.5f}, 0.06f);
                 },
                 solid(rgb(0.2f, 0.28f, 0.35f)));
         }});
    d.push_back(
        {"medipack", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto handle = [](glm::vec2 p) {
                 // The second box is cut out of the first to leave a loop. The hole reaches down
                 // to y = 0.4 but the case begins at 0.48, so the union with the case fills its
                 // lower end.
                 return std::max(roundBox(p, {0, 0.55f}, {0.32f, 0.2f}, 0.1f),
                                 -roundBox(p, {0, 0.5f}, {0.18f, 0.1f}, 0.04f));
             };
             auto box = [](glm::vec2 p) { return roundBox(p, {0, -0.12f}, {0.82f, 0.6f}, 0.16f); };
             auto all = [=](glm::vec2 p) { return std::min(box(p), handle(p)); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.outlined(all, vgrad(rgb(1, 1, 1), rgb(0.80f, 0.83f, 0.86f), 0.5f, -0.7f), 2.5f,
                        kIconOutline);
             // Both bars are centred on y = -0.12, the centre of the case; move the case and the
             // cross has to follow.
             auto cross = [](glm::vec2 p) {
                 return std::min(roundBox(p, {0, -0.12f}, {0.38f, 0.13f}, 0.03f),
                                 roundBox(p, {0, -0.12f}, {0.13f, 0.38f}, 0.03f));
             };
             c.fill(cross, vgrad(rgb(0.95f, 0.22f, 0.2f), rgb(0.72f, 0.08f, 0.08f), 0.25f, -0.5f));
         }});
    d.push_back({"armour", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     // The corner list is copied into each closure that uses it, so shield and
                     // inner always start from the same outline.
                     const std::vector<glm::vec2> pts = {
                         {-0.72f, 0.74f}, {0.72f, 0.74f},   {0.72f, 0.1f}, {0.48f, -0.42f},
                         {0.0f, -0.84f},  {-0.48f, -0.42f}, {-0.72f, 0.1f}};
                     auto shield = [=](glm::vec2 p) { return polygon(p, pts) - 0.04f; };
                     auto inner = [=](glm::vec2 p) {
                         // Dividing the point by 0.72 shrinks the outline to 72 percent about the
                         // origin, so the top edge at 0.74 drops to about 0.53. Multiplying the
                         // result by 0.72 turns it back into canvas units; without that the edge
                         // and the bevel built on it would have the wrong width.
                         return polygon(p / 0.72f, pts) * 0.72f + 0.0f;
                     };
                     c.shadow(shield, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(shield, solid(rgb(0.2f, 0.34f, 0.6f)), 2.5f, kIconOutline);
                     c.fill(inner, [](glm::vec2 p) {
                         return p.x < 0.0f ? rgb(0.45f, 0.66f, 0.95f) : rgb(0.28f, 0.48f, 0.8f);
                     });
                     // Thin bright bevel just inside the rim.
                     c.fill([=](glm::vec2 p) { return std::fabs(inner(p) + 0.03f) - 0.012f; },
                            solid(rgb(1, 1, 1, 0.35f)));
                 }});
    d.push_back(
        {"grenade", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto body = [](glm::vec2 p) {
                 glm::vec2 q = p - glm::vec2(0.0f, -0.22f);
                 // Squashing y makes the circle an ellipse 0.6 wide and 0.66 high from its centre,
                 // so its top is at 0.44 and the cap, which starts at 0.33, overlaps it.
                 q.y /= 1.1f;
                 // After the squash the field rises by 1 per unit sideways but only by about 0.91
                 // upright. The factor 0.95 lies between the two and keeps the edge nearly even
                 // all round.
                 return (glm::length(q) - 0.6f) * 0.95f;
             };
             auto cap = [](glm::vec2 p) { return roundBox(p, {0, 0.47f}, {0.22f, 0.14f}, 0.04f); };
             auto lever = [](glm::vec2 p) {
                 return segment(p, {0.12f, 0.56f}, {0.5f, 0.22f}, 0.065f);
             };
             auto pin = [](glm::vec2 p) {
                 // The absolute value turns the disc into a ring with a half-width of 0.045. Its
                 // right side reaches x = -0.145, which is behind the cap, so the pin looks
                 // attached.
                 return std::fabs(circle(p, {-0.36f, 0.62f}, 0.17f)) - 0.045f;
             };
             auto all = [=](glm::vec2 p) { return std::min({body(p), cap(p), lever(p), pin(p)}); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.fill([=](glm::vec2 p) { return all(p) - 0.04f; }, solid(kIconOutline));
             c.fill(pin, solid(rgb(0.85f, 0.86f, 0.88f)));
             c.fill(body, [](glm::vec2 p) {
                 return p.x < -0.05f ? rgb(0.50f, 0.64f, 0.30f) : rgb(0.34f, 0.47f, 0.20f);
             });
             c.fill(
                 [=](glm::vec2 p) {
                     // Two bands of half-width 0.03 form a cross through the centre of the body.
                     // Adding 0.05 to the body distance shrinks it, so the grooves end short of
                     // the rim.
                     return std::max(body(p) + 0.05f, std::min(std::fabs(p.y + 0.22f) - 0.03f,
                                                               std::fabs(p.x) - 0.03f));
                 },
                 solid(rgb(0.16f, 0.24f, 0.1f, 0.8f)));
             c.fill(cap, vgrad(rgb(0.8f, 0.82f, 0.85f), rgb(0.55f, 0.58f, 0.62f), 0.6f, 0.33f));
             c.fill(lever, vgrad(rgb(0.8f, 0.82f, 0.85f), rgb(0.55f, 0.58f, 0.62f), 0.6f, 0.2f));
         }});
    d.push_back(
        {"lock", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto shackle = [](glm::vec2 p) {
                 // Only the half of the ring above y = 0.28 is kept. The legs take over at that
                 // height with the same centre lines and a radius equal to the ring's half-width,
                 // so the joints are flush.
                 const float arc =
                     std::max(std::fabs(circle(p, {0, 0.28f}, 0.36f)) - 0.1f, -(p.y - 0.28f));
                 const float legs = std::min(segment(p, {-0.36f, 0.28f}, {-0.36f, -0.1f}, 0.1f),
                                             segment(p, {0.36f, 0.28f}, {0.36f, -0.1f}, 0.1f));
                 return std::min(arc, legs);
             };
             auto body = [](glm::vec2 p) { return roundBox(p, {0, -0.3f}, {0.64f, 0.5f}, 0.12f); };
             auto all = [=](glm::vec2 p) { return std::min(shackle(p), body(p)); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.fill([=](glm::vec2 p) { return all(p) - 0.04f; }, solid(kIconOutline));
             // The shackle goes first because its legs run down to -0.1, well below the top of the
             // body at 0.2, which hides their ends.
             c.fill(shackle, [](glm::vec2 p) {
                 return p.x < 0.0f ? rgb(0.86f, 0.88f, 0.9f) : rgb(0.62f, 0.65f, 0.7f);
             });
             c.fill(body, vgrad(rgb(1.0f, 0.82f, 0.3f), rgb(0.85f, 0.55f, 0.1f), 0.2f, -0.8f));
             c.fill(
                 [](glm::vec2 p) {
                     return std::min(circle(p, {0, -0.2f}, 0.12f), polygon(p, {{-0.07f, -0.22f},
                                                                               {0.07f, -0.22f},
                                                                               {0.1f, -0.55f},
                                                                               {-0.1f, -0.55f}}));
                 },
                 solid(rgb(0.35f, 0.2f, 0.05f)));
         }});
    d.push_back({"star", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto s = [](glm::vec2 p) {
                         return star5(p - glm::vec2(0, -0.06f), 0.9f, 0.45f) + 0.0f;
                     };
                     c.shadow(s, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(
                         s,
                         [](glm::vec2 p) {
                             return p.x < 0.0f ? rgb(1.0f, 0.88f, 0.3f) : rgb(0.98f, 0.70f, 0.12f);
                         },
                         2.5f, rgb(0.45f, 0.25f, 0.02f, 0.8f));
                 }});
    d.push_back({"heart", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto h = [](glm::vec2 p) {
                         const float s = 1.45f;
                         // The point is divided by s to enlarge the heart, and the distance is
                         // multiplied by s again so that the outline and shadow widths stay in
                         // canvas units.
                         return heart((p - glm::vec2(0, -0.78f)) / s) * s;
                     };
                     c.shadow(h, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(
                         h, vgrad(rgb(1.0f, 0.38f, 0.42f), rgb(0.78f, 0.08f, 0.16f), 0.7f, -0.7f),
                         2.5f, rgb(0.3f, 0.02f, 0.05f, 0.7f));
                     c.fill(
                         [](glm::vec2 p) {
                             glm::vec2 q = rotate(p - glm::vec2(-0.36f, 0.36f), 35.0f);
                             // Narrows the gloss spot to 0.088 across its short axis and leaves
                             // 0.16 along the long one. The factor 0.55 in the return keeps the
                             // steepest slope of the field at one.
                             q.x /= 0.55f;
                             return (glm::length(q) - 0.16f) * 0.55f;
                         },
                         solid(rgb(1, 1, 1, 0.6f)));
                 }});
    d.push_back({"arrow", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         // The shaft ends at x = 0.2 and the head starts near 0.04, so the overlap
                         // leaves no gap at the neck.
                         return std::min(
                             roundBox(p, {-0.28f, 0}, {0.48f, 0.17f}, 0.06f),
                             polygon(p, {{0.08f, 0.6f}, {0.82f, 0.0f}, {0.08f, -0.6f}}) - 0.04f);
                     });
                 }});
    d.push_back({"crosshair", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto ch = [](glm::vec2 p) {
                         const float ring = std::fabs(circle(p, {0, 0}, 0.55f)) - 0.055f;
                         // Folding both axes into one quadrant makes two segments draw all four
                         // ticks.
                         const glm::vec2 a = glm::abs(p);
                         const float ticks = std::min(segment(a, {0.28f, 0}, {0.88f, 0}, 0.05f),
                                                      segment(a, {0, 0.28f}, {0, 0.88f}, 0.05f));
                         return std::min({ring, ticks, circle(p, {0, 0}, 0.07f)});
                     };
                     // There is no shadow here, only the rim.
                     c.outlined(ch, solid(rgb(1, 1, 1)), 2.0f, kIconOutline);
                 }});
    d.push_back({"pause", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         return std::min(roundBox(p, {-0.3f, 0}, {0.17f, 0.66f}, 0.08f),
                                         roundBox(p, {0.3f, 0}, {0.17f, 0.66f}, 0.08f));
                     });
                 }});
    d.push_back({"gear", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float sector = glm::two_pi<float>() / 8.0f;
                         const float a = std::atan2(p.y, p.x);
                         // Snaps the angle to the middle of the nearest of eight 45 degree
                         // sectors. A point at 100 degrees gives 100 / 45 = 2.2, rounded to 2, so
                         // it snaps to 90 and is turned back to 10 degrees. One tooth on the +X
                         // axis therefore serves for all eight.
                         const float snapped = std::round(a / sector) * sector;
                         const glm::vec2 q = rotate(p, -glm::degrees(snapped));
                         const float teeth = roundBox(q, {0.68f, 0}, {0.2f, 0.14f}, 0.04f);
                         const float wheel = std::min(circle(p, {0, 0}, 0.6f), teeth);
                         // The hole is cut after the wheel and teeth are joined.
                         return std::max(wheel, -circle(p, {0, 0}, 0.24f));
                     });
                 }});
    d.push_back({"home", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float roof =
                             polygon(p, {{0.0f, 0.82f}, {0.88f, 0.02f}, {-0.88f, 0.02f}}) - 0.03f;
                         const float walls = roundBox(p, {0, -0.35f}, {0.58f, 0.45f}, 0.05f);
                         // The door reaches down to -0.82, slightly below the walls at -0.8, so no
                         // thin sill is left under the opening.
                         const float door = roundBox(p, {0, -0.52f}, {0.16f, 0.3f}, 0.04f);
                         return std::max(std::min(roof, walls), -door);
                     });
                 }});
    d.push_back({"replay", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float a = glm::degrees(std::atan2(p.y, p.x));
                         // Ring open between 60 and 110 degrees; head at the open end.
                         float ring = std::fabs(circle(p, {0, 0}, 0.56f)) - 0.13f;
                         // Inside this wedge the added value is at least 0.05, and a positive
                         // distance means outside, so the ring vanishes there. The value climbs to
                         // 0.35 at 85 degrees and falls off again to both sides.
                         if (a > 55.0f && a < 115.0f)
                             ring = std::max(ring, 0.05f + std::min(a - 55.0f, 115.0f - a) * 0.01f);
                         // The head is centred on y = 0.56, the radius of the ring, so its tip
                         // points along the ring's direction at the top.
                         const float head =
                             polygon(p, {{0.06f, 0.92f}, {0.06f, 0.2f}, {0.48f, 0.56f}}) - 0.03f;
                         return std::min(ring, head);
                     });
                 }});
    d.push_back(
        {"play", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             whiteIcon(c, [](glm::vec2 p) {
                 // The corners average to x = -0.06, so the triangle looks centred although it
                 // reaches further right than left. Subtracting 0.08 rounds its corners.
                 return polygon(p, {{-0.46f, 0.7f}, {0.74f, 0.0f}, {-0.46f, -0.7f}}) - 0.08f;
             });
         }});
    return d;
}

}  // namespace

void registerGameIcons() {
    // The loop keeps the returned list alive until it ends, and the non-const reference allows
    // each definition to be moved out instead of copied.
    for (SpriteDef& def : icons()) eng::SpriteAtlas::addSprite(std::move(def));
}

}  // namespace dm
