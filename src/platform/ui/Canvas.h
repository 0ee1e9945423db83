#pragma once
// Root of an interface tree drawn over the screen. Canvas units are scaled to pixels with one
// factor: scale = 2 ^ ((1 - m) * log2(W / refW) + m * log2(H / refH)) for a W x H screen, the
// reference resolution refW x refH (1920 x 1080) and m = matchWidthOrHeight (0.5), i.e. the
// geometric mean of the width and height ratios. The canvas rect is (W, H) / scale units.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiFrame.h"

namespace eng {

class World;

class Canvas : public Behaviour {
  public:
    // Where the canvas is drawn (over the screen only).
    enum class RenderMode { ScreenSpaceOverlay };
    // How canvas units become pixels.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // drawn over the 3D view
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;    // how canvas units become pixels
    glm::vec2 referenceResolution{1920.f, 1080.f};           // layout size at scale 1
    float matchWidthOrHeight = 0.5f;  // 0 follows the width ratio, 1 the height ratio
    float constantScaleFactor = 1.f;  // pixels per unit in ConstantPixelSize mode
    int sortingOrder = 0;             // higher orders draw later (on top)

    // Pixels per canvas unit on a screen of that size.
    static float scaleFor(const glm::vec2& screen, const glm::vec2& reference, float match);
    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // Size of the canvas rect in canvas units on the current screen.
    glm::vec2 canvasSize() const;
    // Frame of the canvas rect (the whole screen).
    UiFrame rootFrame() const;
    // True when no canvas sits above this one.
    bool isRootCanvas() const;
    // Enabled root canvases of the current world on active objects, in drawing order
    // (sorting order, then creation order).
    static std::vector<Canvas*> rootCanvases();

    // Joins the list of live canvases.
    void OnEnable() override;
    // Leaves the list of live canvases.
    void OnDisable() override;

  private:
    World* world_ = nullptr;
};

}  // namespace eng
