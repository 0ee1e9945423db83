/*
 * Keeps hit markers and kill tags in a fixed ring and draws them at their world positions. The
 * static note methods forward to the enabled instance and drop the event when there is none.
 * Update ages the entries and frees finished ones, and OnGUI projects the live ones through the
 * main camera.
 */
#include "hud/HitFeedback.h"

#include <algorithm>
#include <string>

#include "platform/graphics/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Gui.h"

namespace dm {

namespace {
HitFeedback* gCurrent = nullptr;
}  // namespace

HitFeedback* HitFeedback::current() {
    return gCurrent;
}

void HitFeedback::noteHit(const glm::vec3& at) {
    if (gCurrent) gCurrent->add(at, 0, kMarkerSeconds);
}

void HitFeedback::noteKill(const glm::vec3& at, int points) {
    // Zero points would be read as a hit marker, so such kills are not recorded.
    if (gCurrent && points > 0) gCurrent->add(at, points, kPointsSeconds);
}

void HitFeedback::add(const glm::vec3& at, int points, float life) {
    slots_[next_] = Marker{at, 0.f, life, points};
    // The index wraps from 23 to 0, and the slot there is overwritten even if it is still live.
    next_ = (next_ + 1) % slots_.size();
}

int HitFeedback::liveMarkers() const {
    return int(std::count_if(slots_.begin(), slots_.end(),
                             [](const Marker& m) { return m.life > 0.f && m.points == 0; }));
}

int HitFeedback::livePoints() const {
    return int(std::count_if(slots_.begin(), slots_.end(),
                             [](const Marker& m) { return m.life > 0.f && m.points > 0; }));
}

void HitFeedback::OnEnable() {
    gCurrent = this;
}

void HitFeedback::OnDisable() {
    // If another instance has been enabled since, it stays current.
    if (gCurrent == this) gCurrent = nullptr;
}

void HitFeedback::Update() {
    const float dt = eng::Time::deltaTime();
    for (Marker& m : slots_) {
        if (m.life <= 0.f) continue;
        m.age += dt;
        if (m.age >= m.life) m.life = 0.f;
    }
}

void HitFeedback::OnGUI() {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    for (const Marker& m : slots_) {
        if (m.life <= 0.f) continue;
        const float t = std::clamp(m.age / m.life, 0.f, 1.f);
        const glm::vec3 at = m.points ? m.at + glm::vec3(0.f, kPointsRise * t, 0.f) : m.at;
        const glm::vec3 sp = cam->WorldToScreenPoint(at);
        // A point at or behind the camera plane has no valid place on screen.
        if (sp.z <= 0.f) continue;
        // Screen points count y from the bottom; the GUI counts from the top.
        const float x = sp.x, y = float(cam->pixelHeight()) - sp.y;
        eng::GUIStyle style;
        style.bold = true;
        style.alignment = eng::TextAnchor::MiddleCenter;
        if (m.points) {
            style.name = "kill_points";
            // Pops in large, settles, then fades over its last third.
            style.fontSize = int(34.f + 14.f * std::max(0.f, 1.f - t * 6.f));
            // Opaque until t = 0.66, then linear: at t = 0.83 alpha is 0.5, and at 1 it is 0.
            const float a = t < 0.66f ? 1.f : 1.f - (t - 0.66f) / 0.34f;
            const eng::GUIContent text("+" + std::to_string(m.points));
            // A dark copy just below and to the right keeps it readable over sand and snow.
            eng::GUIStyle shade = style;
            shade.name = "kill_points_shade";
            shade.normal.textColor = glm::vec4(0.08f, 0.06f, 0.03f, a * 0.75f);
            // Drawn first so the coloured text lands on top, offset by 3 units each way.
            eng::GUI::Label({x - 87.f, y - 27.f, 180.f, 60.f}, text, shade);
            style.normal.textColor = glm::vec4(1.f, 0.82f, 0.2f, a);
            eng::GUI::Label({x - 90.f, y - 30.f, 180.f, 60.f}, text, style);
        } else {
            style.name = "hit_marker";
            style.fontSize = 40;
            style.normal.textColor = glm::vec4(1.f, 0.25f, 0.2f, 1.f - t);
            eng::GUI::Label({x - 30.f, y - 30.f, 60.f, 60.f}, eng::GUIContent("\u00d7"), style);
        }
    }
}

}  // namespace dm
