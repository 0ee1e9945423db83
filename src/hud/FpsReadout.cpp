/*
 * Averages frame times over windows of at least half a second and draws the resulting text. Update
 * keeps measuring while the label is hidden, so F3 can show a reading at once.
 */
#include "hud/FpsReadout.h"

#include <cmath>
#include <cstdio>

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Gui.h"

namespace dm {

void FpsReadout::Update() {
    if (eng::Input::GetKeyDown("F3")) shown = !shown;
    // Unscaled time keeps the reading right when the game is paused or slowed.
    sum_ += eng::Time::unscaledDeltaTime();
    ++frames_;
    if (sum_ < 0.5f) return;
    // For example, 30 frames in 0.5 s give 16.7 ms and 60 fps.
    const float ms = 1000.f * sum_ / float(frames_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d fps (%.1f ms)", int(std::lround(1000.f / ms)), ms);
    text_ = buf;
    sum_ = 0.f;
    frames_ = 0;
}

void FpsReadout::OnGUI() {
    if (!shown || text_.empty()) return;
    // Bottom-left, sized with the screen's height like the rest of the interface.
    const float h = float(eng::Input::screenHeight());
    const float k = h / 1080.f;
    eng::GUIStyle style;
    style.name = "fps";
    style.fontSize = int(std::lround(26.f * k));
    style.bold = true;
    style.alignment = eng::TextAnchor::MiddleLeft;
    style.normal.background = "panel";
    style.normal.textColor = glm::vec4(1.f, 1.f, 0.6f, 1.f);
    eng::GUI::Label({8.f * k, h - 50.f * k, 270.f * k, 42.f * k}, eng::GUIContent(text_), style);
}

}  // namespace dm
