/*
 * Turns each control call into draw commands and answers clicks from touch state gathered when the
 * pass opens. openPass sorts the frame's touches into presses_, held_ and releases_; controls map
 * their rect through matrix and queue commands in beneath_ or commands_, with texts and buttons
 * noted in drawn_; endPass hands the lists over and keeps drawn_ as lastPass_. The state is
 * static, so there is one pass at a time, and of the touch state only presses_ carries over from
 * one pass to the next.
 */
#include "platform/ui/Gui.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace eng {
namespace {
// Edges count as inside, so a point on an edge shared by two rects hits both.
bool inside(const glm::vec4& r, const glm::vec2& p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}
glm::vec2 topLeft(const glm::vec2& bottomLeft) {
    return {bottomLeft.x, float(Input::screenHeight()) - bottomLeft.y};
}
}  // namespace

// Maps all four corners and takes their minimum and maximum, so a rotated or mirrored rect still
// gets a non-negative size. With scale 2 and translation (10, 0), the rect (5, 5, 20, 10) becomes
// (20, 10, 40, 20).
glm::vec4 GUI::toScreen(const glm::vec4& r) {
    glm::vec2 c[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}};
    glm::vec2 lo{0.f}, hi{0.f};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = matrix * glm::vec4(c[i], 0.f, 1.f);
        glm::vec2 q{p.x, p.y};
        lo = i == 0 ? q : glm::min(lo, q);
        hi = i == 0 ? q : glm::max(hi, q);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Length of the matrix's y axis, so text follows the vertical scale: size 14 under scale (2, 3)
// becomes 42.
float GUI::fontScale() {
    return glm::length(glm::vec3(matrix[1]));
}

void GUI::drawBackground(const glm::vec4& sr, const GUIStyleState& state, const GUIStyle&) {
    if (state.background.empty()) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Sprite;
    c.rect = sr;
    c.sprite = state.background;
    c.color = color;
    c.objectName = "GUI";
    if (c.color.w > 0.f) (beneathCanvases ? beneath_ : commands_).add(std::move(c));
}

void GUI::drawContent(const glm::vec4& sr, const GUIContent& content, const GUIStyle& style,
                      const GUIStyleState& state) {
    if (!content.image.empty()) {
        UiDrawCommand c;
        c.kind = UiDrawCommand::Sprite;
        c.rect = sr;
        c.sprite = content.image;
        c.color = color;
        c.objectName = "GUI";
        if (c.color.w > 0.f) (beneathCanvases ? beneath_ : commands_).add(std::move(c));
    }
    if (!content.text.empty()) {
        UiDrawCommand c;
        c.kind = UiDrawCommand::Text;
        c.rect = sr;
        c.text = content.text;
        // Colours multiply per channel: a text alpha of 0.5 under a color alpha of 0.5 gives 0.25.
        c.color = state.textColor * color;
        c.fontSize = style.effectiveFontSize() * fontScale();
        c.hAlign = horizontalOf(style.alignment);
        c.vAlign = verticalOf(style.alignment);
        c.bold = style.bold;
        c.objectName = "GUI";
        if (c.color.w > 0.f) (beneathCanvases ? beneath_ : commands_).add(std::move(c));
    }
}

void GUI::Label(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style) {
    ensurePass();
    glm::vec4 sr = toScreen(rect);
    drawBackground(sr, style.normal, style);
    drawContent(sr, content, style, style.normal);
    if (!content.text.empty()) drawn_.push_back({content.text, sr, false, false});
}

void GUI::Label(const glm::vec4& rect, const GUIContent& content) {
    Label(rect, content, skin.label);
}

bool GUI::Button(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style) {
    ensurePass();
    glm::vec4 sr = toScreen(rect);
    bool held = false;
    // Held needs both the landing point and the present one inside, so sliding onto the button
    // doesn't press it, and sliding off drops the held look until the finger returns.
    for (const auto& [finger, at] : held_) {
        auto p = presses_.find(finger);
        if (p != presses_.end() && inside(sr, p->second) && inside(sr, at)) held = true;
    }
    bool hover = inside(sr, topLeft(Input::mousePosition()));
    const GUIStyleState* state = &style.normal;
    if (enabled && held && !style.active.background.empty())
        state = &style.active;
    else if (enabled && hover && !style.hover.background.empty())
        state = &style.hover;
    drawBackground(sr, *state, style);
    drawContent(sr, content, style, enabled && held ? style.active : style.normal);
    drawn_.push_back({content.text, sr, true, enabled});
    if (!enabled) return false;
    // Both ends are tested against this pass's rect, so a button that moved since the press is
    // judged by where it is now.
    return std::any_of(releases_.begin(), releases_.end(), [&](const Release& r) {
        return inside(sr, r.pressAt) && inside(sr, r.releaseAt);
    });
}

bool GUI::Button(const glm::vec4& rect, const GUIContent& content) {
    return Button(rect, content, skin.button);
}

void GUI::Box(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style) {
    ensurePass();
    glm::vec4 sr = toScreen(rect);
    drawBackground(sr, style.normal, style);
    drawContent(sr, content, style, style.normal);
    if (!content.text.empty()) drawn_.push_back({content.text, sr, false, false});
}

void GUI::Box(const glm::vec4& rect, const GUIContent& content) {
    Box(rect, content, skin.box);
}

void GUI::DrawTexture(const glm::vec4& rect, const std::string& sprite) {
    ensurePass();
    UiDrawCommand c;
    c.kind = sprite.empty() ? UiDrawCommand::Rect : UiDrawCommand::Sprite;
    c.rect = toScreen(rect);
    c.sprite = sprite;
    c.color = color;
    c.objectName = "GUI";
    if (c.color.w > 0.f) (beneathCanvases ? beneath_ : commands_).add(std::move(c));
}

// Keeps matrix, skin and color, since the caller may have set them before the first draw call.
void GUI::ensurePass() {
    if (passOpen_ || !World::exists()) return;
    UiSystem::get();  // someone has to close the pass and show its drawing
    openPass(false);
}

void GUI::beginPass() {
    openPass(true);
}

// Rebuilds the touch state. A second pass in the same frame finds no click from an ended finger,
// because the first has already taken its press out of presses_.
void GUI::openPass(bool resetLooks) {
    if (resetLooks) {
        matrix = glm::mat4(1.f);
        skin = GUISkin::defaultSkin();
        color = glm::vec4(1.f);
        enabled = true;
        beneathCanvases = false;
    }
    passOpen_ = true;
    commands_.clear();
    drawn_.clear();
    beneath_.clear();
    releases_.clear();
    held_.clear();
    for (const Touch& t : Input::touches()) {
        glm::vec2 at = topLeft(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                presses_[t.fingerId] = at;
                held_[t.fingerId] = at;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger without a recorded press is ignored, so it can't hold a button.
                if (presses_.count(t.fingerId)) held_[t.fingerId] = at;
                break;
            case TouchPhase::Ended: {
                auto p = presses_.find(t.fingerId);
                if (p != presses_.end()) {
                    // The ended finger is left out of held_, so it doesn't draw the button as held
                    // on the pass that reports the click.
                    releases_.push_back({p->second, at});
                    presses_.erase(p);
                }
                break;
            }
            case TouchPhase::Canceled:
                presses_.erase(t.fingerId);
                break;
        }
    }
    // Fingers that vanished without an end (input reset) hold nothing.
    std::erase_if(presses_, [](const auto& kv) { return !held_.count(kv.first); });
}

// With no separate list, beneath_ goes into out first so that the rest is queued after it.
void GUI::endPass(UiDrawList& out, UiDrawList* beneath) {
    if (beneath)
        beneath->append(beneath_);
    else
        out.append(beneath_);
    out.append(commands_);
    commands_.clear();
    lastPass_ = std::move(drawn_);
    drawn_.clear();
    beneath_.clear();
    passOpen_ = false;
}

// Dropping presses_ means a finger still down can't click in the new world: its later Moved or
// Ended finds no press.
void GUI::reset() {
    matrix = glm::mat4(1.f);
    skin = GUISkin::defaultSkin();
    color = glm::vec4(1.f);
    enabled = true;
    beneathCanvases = false;
    commands_.clear();
    drawn_.clear();
    lastPass_.clear();
    beneath_.clear();
    presses_.clear();
    held_.clear();
    releases_.clear();
    passOpen_ = false;
}

}  // namespace eng
