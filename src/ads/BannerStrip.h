#pragma once
// The banner advert as the player sees it: a strip at the bottom or top centre of the screen,
// over every scene and under the full-screen advert, from the moment a network places its
// banner. Interface elements that sit where the banner goes move out of its way while it shows.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace eng {
class RectTransform;
class UIText;
}  // namespace eng

namespace dm {

class BannerStrip : public eng::Behaviour {
  public:
    // The strip's size in canvas units: a 320 x 50 banner at twice the reference density.
    static constexpr float kWidth = 640.f, kHeight = 100.f;

    // The banner a network has placed, if any.
    struct Placed {
        std::string network;
        bool bottom = true;
    };
    static std::optional<Placed> placed();

    eng::Ref<eng::GameObject> strip;
    eng::Ref<eng::UIText> network;
    // Times the strip came on screen in this run.
    int shown = 0;

    void Update() override;
    void LateUpdate() override { Update(); }
    // Builds the strip from ui/banner.json under parent; nullptr when the layout is refused.
    static BannerStrip* build(eng::GameObject* parent);
    // The live strip, or nullptr.
    static BannerStrip* live();
};

// Keeps the given elements of a layout clear of the banner: while it shows at their edge of the
// screen, an element it would cover moves away from that edge just far enough to clear it (how
// far depends on the screen's shape), and back when the banner goes.
class BannerSafeArea : public eng::Behaviour {
  public:
    // Gap left between the banner and a moved element, in canvas units.
    static constexpr float kGap = 8.f;
    // An element that moves when the banner sits at the bottom (`bottom`) or at the top.
    void keepClear(eng::GameObject* element, bool bottom);
    // An area stretched over its parent that shrinks towards its top edge while a banner is at
    // the bottom, so that everything it holds (laid out for the whole area, however tight the
    // screen's shape) shows, whole and in proportion, above the banner.
    void keepAbove(eng::GameObject* area);
    void Update() override;
    void LateUpdate() override { Update(); }

  private:
    struct Kept {
        eng::Ref<eng::GameObject> element;
        glm::vec2 base{0.f};  // anchored position (of an element)
        bool bottom = true;
        bool area = false;
    };
    std::vector<Kept> kept_;
    struct State {
        bool placed = false, bottom = false, strip = false;
        glm::vec4 banner{0.f};
        size_t kept = 0;
        bool operator==(const State&) const = default;
    };
    std::optional<State> last_;  // what the elements were last placed for
};

}  // namespace dm
