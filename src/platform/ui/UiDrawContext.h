#pragma once
// What a widget needs to draw itself: its frame, the clip and tint that apply to it, and the
// list to add commands to.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/UiDrawCommand.h"
#include "platform/ui/UiFrame.h"

namespace eng {

class UiDrawList;
class TextMeasurer;

struct UiDrawContext {
    UiFrame frame;                           // the element's frame
    glm::vec4 clip{0.f, 0.f, -1.f, -1.f};    // scissor rect, top-left origin; w < 0 = none
    glm::vec4 tint{1.f};                     // multiplies colours (button tint, group alpha)
    float screenHeight = 1080.f;             // for flipping to a top-left origin
    std::string objectName;                  // name put on every command
    UiDrawList* out = nullptr;               // where commands go
    const TextMeasurer* measurer = nullptr;  // text measurement in use

    // A command of a kind for a rect of own units, with colour x tint, rotation, clip and name.
    UiDrawCommand make(UiDrawCommand::Kind kind, const glm::vec4& localRect,
                       const glm::vec4& color) const;
    // Adds a command unless it is fully transparent.
    void add(UiDrawCommand cmd) const;
    // The clip narrowed to the element's own rect.
    glm::vec4 clipToOwnRect() const;
};

}  // namespace eng
