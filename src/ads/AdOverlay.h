#pragma once
// The advert on screen as the player sees it: a full-screen card over everything with the
// seconds left and, when the advert may be closed, a close button.
#include "platform/scene/World.h"

namespace eng {
class UIText;
}

namespace dm {

class AdOverlay : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> panel, closeButton;
    eng::Ref<eng::UIText> title, countdown, hint;
    void Update() override;
    void LateUpdate() override { Update(); }
    void Close();
    // Builds the overlay from ui/advert.json under parent; nullptr when the layout is refused.
    static AdOverlay* build(eng::GameObject* parent);
};

}  // namespace dm
