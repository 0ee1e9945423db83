#pragma once
// A minimap on the interface: a top-down view of the battlefield around one transform, with
// the tracked objects as red marks and the followed transform as the centre arrow.
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UIGraphic.h"

namespace eng {

class Minimap : public UIGraphic {
  public:
    Ref<Transform> follow;          // the map is centred on this transform
    float range = 150.f;            // metres from the centre to the map's edge
    bool rotateWithTarget = true;   // forward of the followed transform points up
    std::string markTag = "Enemy";  // objects with this tag are marked
    glm::vec4 background{0.05f, 0.08f, 0.06f, 0.7f};
    glm::vec4 markColour{0.95f, 0.2f, 0.15f, 1.f};
    float markSize = 14.f;  // canvas units

    Minimap() { raycastTarget = false; }
    // Where a world point lands on the map: (x, y) in -1..1 from the centre (y up, towards the
    // followed transform's forward), and whether it lies inside the range.
    glm::vec2 mapPoint(const glm::vec3& world, bool* inside = nullptr) const;
    void draw(const UiDrawContext& ctx) const override;
};

}  // namespace eng
