#pragma once
// The interface service: each frame it hands this frame's touches to the touched controls
// (start of the frame), opens the immediate-mode pass (before OnGUI) and closes it after
// OnGUI. The draw list (canvases in sorting order, each walked in tree order, then the
// immediate-mode commands) is built only when something reads it: once read, it is built at
// every drawing pass from then on, so readers see each frame as it was drawn.
// Add the InputModule to the world before it so that it sees the same frame's input.
//
// Hit-testing walks the same order backwards: the top-most element that catches touches wins.
// Inactive objects, disabled graphics, elements under a canvas group with blocksRaycasts off
// and points outside a scroll view's viewport are skipped; so is an element whose nearest
// control (button, slider, ...) is not interactable.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFrame.h"

namespace eng {

class Component;
class GameObject;
class UIButton;
class UIGraphic;

class UiSystem : public EngineModule {
  public:
    // A text drawn in the last frame.
    struct VisibleText {
        std::string objectName;  // object that drew it ("GUI" for the immediate mode)
        std::string text;        // the string
        glm::vec4 rect;          // its rect in pixels, origin top-left
    };

    // Starts with the approximate text measurer and a fresh GUI state.
    UiSystem();
    // Clears the GUI state.
    ~UiSystem() override;

    // The UI system of the current world (installed with the standard modules).
    static UiSystem& get();
    // The UI system of the current world, or nullptr.
    static UiSystem* find();

    // The last frame's drawing.
    const UiDrawList& drawList() const;
    // Texts drawn in the last frame, in drawing order.
    const std::vector<VisibleText>& visibleTexts() const;
    // True when a text equal to text was drawn in the last frame.
    bool isTextVisible(const std::string& text) const;
    // First text drawn in the last frame that contains part, or nullptr.
    const VisibleText* findTextContaining(const std::string& part) const;
    // Rebuilds the canvases' drawing now (the immediate-mode part waits for the next pass).
    void rebuildDrawList();

    // The top-most element that catches a touch at a point (pixels, origin top-left).
    GameObject* hitTest(const glm::vec2& pointTopLeft) const;
    // The control a touch at that point would reach, or nullptr.
    Component* pointerTargetAt(const glm::vec2& pointTopLeft) const;
    // Live buttons on active canvases in drawing order, filtered by pred when given.
    std::vector<UIButton*> findButtons(const std::function<bool(const UIButton&)>& pred = {}) const;
    // Taps the centre of a button like a finger (press next frame, release the frame after);
    // true when the tap reaches it, false (the tap still happens) when something covers it.
    bool tap(UIButton* button);
    // Taps a point (pixels, origin top-left); false without an input module.
    bool tapAt(const glm::vec2& pointTopLeft);
    // Number of fingers currently holding a control.
    size_t heldPointers() const { return presses_.size(); }

    float dragThreshold = 10.f;    // pixels a finger moves before a press becomes a drag
    int automationFingerId = 100;  // finger id used by tap()

    // Replaces the text measurer (the renderer's font); nullptr restores the approximate one.
    void setTextMeasurer(std::shared_ptr<const TextMeasurer> m);
    // The text measurer in use.
    const TextMeasurer& textMeasurer() const { return *measurer_; }
    // Records the width / height ratio of a named sprite (for preserveAspect).
    static void setSpriteAspect(const std::string& sprite, float aspect);
    // Width / height ratio of a named sprite (1 when unknown).
    static float spriteAspect(const std::string& sprite);

    // Hands this frame's touches to controls.
    void beginFrame() override;
    // Opens the immediate-mode pass.
    void lateFrame() override;
    // Closes the immediate-mode pass; builds the frame's draw list when it is read.
    void render() override;
    // Number of times the canvases' drawing was built (tests, benchmarks).
    uint64_t drawListBuilds() const { return builds_; }
    // Forgets held presses (their objects are going away).
    void sceneUnloading() override;

  private:
    struct Item;
    struct Walk;
    struct Press {
        Ref<Component> target;
        glm::vec2 pressPos{0.f};
        glm::vec2 lastPos{0.f};
        bool dragging = false;
    };
    using Tints = std::map<const UIGraphic*, glm::vec4>;

    void collect(std::vector<Item>& items, Tints* tints) const;
    void visit(GameObject* go, const UiFrame& parent, bool root, Walk w, std::vector<Item>& items,
               Tints* tints) const;
    void buildCanvases(UiDrawList& out) const;
    void buildNow() const;
    void ensureBuilt() const;
    void applyGrids() const;
    GameObject* hitTestBottomLeft(const glm::vec2& p) const;
    bool isOver(const Component* target, const glm::vec2& p) const;
    void processPointers();

    std::map<int, Press> presses_;
    mutable UiDrawList drawList_;
    mutable std::vector<VisibleText> texts_;
    UiDrawList guiList_;           // the last immediate-mode pass
    UiDrawList guiBeneath_;        // the part of it drawn under the canvases
    mutable bool built_ = true;    // drawList_ matches the last pass
    mutable bool wanted_ = false;  // someone reads the drawing: build it at every pass
    mutable uint64_t builds_ = 0;
    std::shared_ptr<const TextMeasurer> measurer_;
    bool warnedOrder_ = false;
};

}  // namespace eng
