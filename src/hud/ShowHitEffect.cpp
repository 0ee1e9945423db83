#include "hud/ShowHitEffect.h"

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace dm {

eng::UIImage* ShowHitEffect::image() {
    eng::UIImage* img = GetComponent<eng::UIImage>();
    if (!img) img = gameObject()->AddComponent<eng::UIImage>();
    return img;
}

void ShowHitEffect::Start() {
    // Screen centre, in front of everything: the whole screen on its own top canvas.
    if (auto* rt = eng::RectTransform::of(gameObject())) rt->stretch();
    eng::UIImage* img = image();
    img->sprite = fadeTexture;
    img->raycastTarget = false;
    eng::Destroy(gameObject(), 1.f);
}

void ShowHitEffect::Update() {
    const float a = glm::mix(1.f, 0.f, 5.f * eng::Time::deltaTime());
    image()->color = glm::vec4(0.75f, 0.f, 0.f, a);
}

}  // namespace dm
