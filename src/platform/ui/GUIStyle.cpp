/*
 * Builds the built-in skin and looks up custom styles, falling back to that skin's label when the
 * index is out of range.
 */
#include "platform/ui/GUIStyle.h"

#include "platform/os/Log.h"

namespace eng {

const GUIStyle& GUISkin::custom(int index) const {
    if (index >= 0 && index < int(customStyles.size())) return customStyles[size_t(index)];
    // Static because a reference is returned; built on the first miss, from the built-in skin's
    // label and not this skin's own.
    static const GUIStyle fallback = defaultSkin().label;
    Log::warn("GUI: the skin has no custom style " + std::to_string(index) + " (it has " +
              std::to_string(customStyles.size()) + ")");
    return fallback;
}

GUISkin GUISkin::defaultSkin() {
    GUISkin s;
    s.label.name = "label";
    s.button.name = "button";
    s.button.normal.background = "button";
    s.button.alignment = TextAnchor::MiddleCenter;
    s.box.name = "box";
    s.box.normal.background = "panel";
    s.box.alignment = TextAnchor::UpperCenter;
    return s;
}

}  // namespace eng
