/*
 * Builds interface objects in code, in layers. canvas makes the root, element and stretched make a
 * child with its rectangle set, and image, text and button add components on top of those. What
 * comes back is the object or component just made, so a caller can nest further elements or change
 * fields the parameters leave out.
 */
#include "scenes/UiBuilder.h"

namespace dm::ui {
using namespace eng;

GameObject* canvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// parent is dereferenced at once and must not be null; start from canvas() for a root. The
// rectangle is set after parenting, as anchors are fractions of the parent.
GameObject* element(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform::of(go)->place(anchor, pivot, pos, size);
    return go;
}

GameObject* stretched(GameObject* parent, const std::string& name, float inset) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform::of(go)->stretch(inset, inset, inset, inset);
    return go;
}

UIImage* image(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
               glm::vec2 pos, glm::vec2 size, const std::string& sprite, glm::vec4 colour) {
    auto* img = element(parent, name, anchor, pivot, pos, size)->AddComponent<UIImage>();
    img->sprite = sprite;
    img->color = colour;
    return img;
}

UIText* text(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
             glm::vec2 pos, glm::vec2 size, const std::string& str, float fontSize,
             glm::vec4 colour, TextAnchor align, bool bold) {
    auto* t = element(parent, name, anchor, pivot, pos, size)->AddComponent<UIText>();
    t->text = str;
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = align;
    t->bold = bold;
    return t;
}

// Image and button share one object, and the image becomes the button's target graphic. A caption
// goes on a stretched child, so it follows the button's size; an empty caption makes no child at
// all. The colour tints the background only, while the caption keeps its fixed dark tone.
UIButton* button(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                 glm::vec2 pos, glm::vec2 size, const std::string& caption, float fontSize,
                 glm::vec4 colour, const std::string& sprite) {
    GameObject* go = element(parent, name, anchor, pivot, pos, size);
    auto* img = go->AddComponent<UIImage>();
    img->sprite = sprite;
    img->color = colour;
    auto* b = go->AddComponent<UIButton>();
    b->targetGraphic = img;
    if (!caption.empty()) {
        GameObject* cap = stretched(go, name + "Text");
        auto* t = cap->AddComponent<UIText>();
        t->text = caption;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleCenter;
        t->bold = true;
        t->color = glm::vec4(0.12f, 0.1f, 0.08f, 1.f);
    }
    return b;
}

}  // namespace dm::ui
