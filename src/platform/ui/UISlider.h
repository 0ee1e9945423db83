#pragma once
// A value between a minimum and a maximum shown by a fill rect and a handle; a finger on the
// slider sets the value from its position along the slider's rect.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCallbacks.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class RectTransform;

class UISlider : public Behaviour, public UiPointerHandler {
  public:
    // Which way the value grows along the rect.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.f;                          // value at the start of the slider
    float maxValue = 1.f;                          // value at the end
    bool wholeNumbers = false;                     // round values to whole numbers
    bool interactable = true;                      // false: touches do nothing
    Direction direction = Direction::LeftToRight;  // which way the value grows
    Ref<RectTransform> fillRect;                   // stretched from the start to the value
    Ref<RectTransform> handleRect;                 // anchored at the value
    UiCallbacks<float> onValueChanged;             // called with the new value when it changes

    // Current value.
    float value() const { return value_; }
    // Sets the value (clamped, rounded when wholeNumbers) and calls onValueChanged if it changed.
    void setValue(float v);
    // Sets the value without calling onValueChanged.
    void setValueWithoutNotify(float v);
    // Value as a fraction 0..1 of the range.
    float normalizedValue() const;
    // Sets the value from a fraction of the range.
    void setNormalizedValue(float t);
    // Sets the range and clamps the value into it.
    void setRange(float min, float max);
    // Interactable and no canvas group above turns interaction off.
    bool IsInteractable() const;

    // Shows the starting value.
    void Awake() override;
    // Touch handling: the finger position sets the value.
    bool acceptsPointer() const override { return IsInteractable(); }
    bool handlesDrag() const override { return true; }
    void pointerDown(const UiPointer& p) override;
    void pointerDrag(const UiPointer& p) override;

  private:
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(const UiPointer& p);
    float value_ = 0.f;
};

}  // namespace eng
