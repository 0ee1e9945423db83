#include "prefabs/HudPrefabs.h"

#include <algorithm>

#include "hud/ShowHitEffect.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace dm {

namespace {

// A star on a button that swells and fades in half a second of real time (it also plays
// while the game is paused, as the buttons still work then), then goes.
class ButtonBurst : public eng::Behaviour {
  public:
    float life = 0.5f;
    void Update() override {
        age_ += eng::Time::unscaledDeltaTime();
        const float t = std::min(age_ / life, 1.f);
        if (auto* rt = eng::RectTransform::of(gameObject()))
            rt->sizeDelta = glm::vec2(60.f + 140.f * t);
        if (auto* img = GetComponent<eng::UIImage>()) img->color.w = 1.f - t;
        if (t >= 1.f && !gone_) {
            gone_ = true;
            eng::Destroy(gameObject());
        }
    }

  private:
    float age_ = 0.f;
    bool gone_ = false;
};

void buildHitFlash(eng::GameObject& go) {
    go.AddComponent<eng::Canvas>()->sortingOrder = 40;  // over the HUD, under the panels' cards
    auto* img = go.AddComponent<eng::UIImage>();
    img->raycastTarget = false;
    img->color = glm::vec4(0.75f, 0.f, 0.f, 1.f);
    go.AddComponent<ShowHitEffect>()->fadeTexture = "panel";
}

void buildButtonBurst(eng::GameObject& go) {
    eng::RectTransform::of(&go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f});
    auto* img = go.AddComponent<eng::UIImage>();
    img->sprite = "star";
    img->raycastTarget = false;
    img->color = glm::vec4(1.f, 0.9f, 0.4f, 1.f);
    go.AddComponent<ButtonBurst>();
}

}  // namespace

void registerHudTemplates(eng::TemplateRegistry& r) {
    r.add("hit_flash", buildHitFlash);
    r.add("button_burst", buildButtonBurst);
}

}  // namespace dm
