#include "vehicles/HeliMoveForward.h"

#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"

namespace dm {

namespace {

constexpr glm::vec3 kFlyByStart{212.35f, 53.f, 39.75f};
constexpr glm::vec3 kFlyByEnd{500.f, 53.f, 39.75f};

}  // namespace

void HeliMoveForward::moveForwardHeli() {
    auto* tween = GetComponent<eng::TweenPosition>();
    if (!tween) return;
    // The leg is set up in full before it plays: this tween samples its first frame as it
    // starts, so a delay or duration set after the start would be late.
    tween->from = kFlyByStart;
    tween->to = kFlyByEnd;
    tween->delay = 5.f;
    tween->duration = 15.f;
    tween->ResetToBeginning();
    tween->PlayForward();
    Invoke("DestroyHeli", 17.f);
}

void HeliMoveForward::rotateHeli() {
    if (auto* tween = GetComponent<eng::TweenRotation>()) tween->setEnabled(true);
}

void HeliMoveForward::DestroyHeli() {
    eng::Destroy(gameObject());
}

}  // namespace dm
