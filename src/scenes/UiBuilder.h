#pragma once
// Short helpers for scene builders that lay out interface elements on a canvas
// (1920×1080 reference units, anchors and pivots as fractions, y up).
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm::ui {

// A root canvas object.
eng::GameObject* canvas(const std::string& name, int sortingOrder = 0);
// An empty element placed by anchor, pivot, offset and size.
eng::GameObject* element(eng::GameObject* parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
// An element stretched over its parent with insets.
eng::GameObject* stretched(eng::GameObject* parent, const std::string& name, float inset = 0.f);
// An image (a named sprite, or a flat colour with sprite "").
eng::UIImage* image(eng::GameObject* parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, const std::string& sprite,
                    glm::vec4 colour = glm::vec4(1.f));
// A text label.
eng::UIText* text(eng::GameObject* parent, const std::string& name, glm::vec2 anchor,
                  glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, const std::string& str,
                  float fontSize, glm::vec4 colour = glm::vec4(1.f),
                  eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false);
// A button with a background sprite and a centred caption child named name + "Text".
eng::UIButton* button(eng::GameObject* parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, const std::string& caption,
                      float fontSize = 40.f, glm::vec4 colour = glm::vec4(0.95f, 0.7f, 0.2f, 1.f),
                      const std::string& sprite = "button");

}  // namespace dm::ui
