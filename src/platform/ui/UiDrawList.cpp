/*
 * Stores commands in drawing order and searches them from the front, so a single-result lookup
 * returns the earliest match, the one drawn lowest. The returned pointers refer to elements of
 * commands_, so use them before the list is added to, appended to or cleared, as those calls can
 * leave them dangling.
 */
#include "platform/ui/UiDrawList.h"

namespace eng {

void UiDrawList::append(const UiDrawList& other) {
    commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
}

const UiDrawCommand* UiDrawList::findByObject(const std::string& objectName) const {
    for (const auto& c : commands_)
        if (c.objectName == objectName) return &c;
    return nullptr;
}

std::vector<const UiDrawCommand*> UiDrawList::allByObject(const std::string& objectName) const {
    std::vector<const UiDrawCommand*> out;
    for (const auto& c : commands_)
        if (c.objectName == objectName) out.push_back(&c);
    return out;
}

const UiDrawCommand* UiDrawList::findText(const std::string& text) const {
    for (const auto& c : commands_)
        if (c.kind == UiDrawCommand::Text && c.text == text) return &c;
    return nullptr;
}

const UiDrawCommand* UiDrawList::findSprite(const std::string& sprite) const {
    for (const auto& c : commands_)
        if (c.kind == UiDrawCommand::Sprite && c.sprite == sprite) return &c;
    return nullptr;
}

}  // namespace eng
