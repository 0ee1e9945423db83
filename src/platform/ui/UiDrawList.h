#pragma once
// The interface's drawing for one frame: canvases in sorting order, then the immediate-mode
// pass. Rebuilt every frame by the UI system.
#include <string>
#include <vector>

#include "platform/ui/UiDrawCommand.h"

namespace eng {

class UiDrawList {
  public:
    // Every command, in drawing order (later ones on top).
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    // Number of commands.
    size_t size() const { return commands_.size(); }
    // Appends a command.
    void add(UiDrawCommand cmd) { commands_.push_back(std::move(cmd)); }
    // Appends every command of another list.
    void append(const UiDrawList& other);
    // Forgets every command.
    void clear() { commands_.clear(); }
    // First command drawn by the named object (of any kind), or nullptr.
    const UiDrawCommand* findByObject(const std::string& objectName) const;
    // Every command drawn by the named object.
    std::vector<const UiDrawCommand*> allByObject(const std::string& objectName) const;
    // First text command whose text equals text, or nullptr.
    const UiDrawCommand* findText(const std::string& text) const;
    // First command drawing the named sprite, or nullptr.
    const UiDrawCommand* findSprite(const std::string& sprite) const;

  private:
    std::vector<UiDrawCommand> commands_;
};

}  // namespace eng
