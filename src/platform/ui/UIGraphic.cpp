/*
 * Fetches the layout data through the object that owns the graphic.
 */
#include "platform/ui/UIGraphic.h"

#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* UIGraphic::rectTransform() const {
    return RectTransform::of(gameObject());
}

}  // namespace eng
