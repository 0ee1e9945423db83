/*
 * Translates joystick and button events into the character's animations, shots and scene exit.
 * Subscriptions live from OnEnable to OnDisable or OnDestroy, with their ids kept in subs_. The
 * walk, death and dance methods each look up the animator on model when called, so a missing model
 * or animator simply skips the animation.
 */
#include "player/PlayerEventListener.h"

#include "core/Names.h"
#include "infantry/TargetLookAt.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/kits/JoystickEvents.h"

namespace dm {

namespace {

eng::Animator* animatorOf(const eng::Ref<eng::Transform>& model) {
    eng::Transform* m = model.get();
    return m ? m->gameObject()->GetComponent<eng::Animator>() : nullptr;
}

}  // namespace

void PlayerEventListener::OnEnable() {
    // Drops earlier subscriptions first, so enabling twice cannot make one press fire two
    // projectiles.
    unsubscribe();
    subs_.push_back(eng::JoystickEvents::subscribeMove(
        [this](const std::string& n, float x, float y) { OnJoystickMove(n, x, y); }));
    subs_.push_back(eng::JoystickEvents::subscribeMoveEnd(
        [this](const std::string& n) { OnJoystickMoveEnd(n, 0.f, 0.f); }));
    subs_.push_back(
        eng::JoystickEvents::subscribePress([this](const std::string& n) { OnButtonPress(n); }));
    subs_.push_back(eng::JoystickEvents::subscribeRelease(
        [this](const std::string& n) { OnButtonRelease(n); }));
}

void PlayerEventListener::OnDisable() {
    unsubscribe();
}

void PlayerEventListener::OnDestroy() {
    // The callbacks capture this, so they must be gone before the object is.
    unsubscribe();
}

void PlayerEventListener::unsubscribe() {
    for (int id : subs_) eng::JoystickEvents::unsubscribe(id);
    subs_.clear();
}

void PlayerEventListener::OnJoystickMove(const std::string& joystickName, float, float) {
    if (joystickName != "ThirdPersonJoyStick") return;
    if (eng::Animator* a = animatorOf(model)) a->SetBool("Walk", true);
}

// The name is ignored: releasing a stick other than the walking one also ends the walk.
void PlayerEventListener::OnJoystickMoveEnd(const std::string&, float, float) {
    if (eng::Animator* a = animatorOf(model)) {
        a->SetBool("Walk", false);
        a->StopPlayback();
    }
}

void PlayerEventListener::OnButtonPress(const std::string& buttonName) {
    // An empty bullet template turns the fire button off.
    if (buttonName != "Fire" || bullet.empty()) return;
    if (eng::Transform* p = bulletInitPoint.get())
        eng::Instantiate(bullet, p->position(), p->rotation());
}

void PlayerEventListener::OnButtonRelease(const std::string& buttonName) {
    if (buttonName == "Exit") eng::World::current().loadScene(scenes::StartMenu);
}

void PlayerEventListener::playDieAnimation() {
    if (eng::Animator* a = animatorOf(model)) a->SetTrigger("Die");
}

void PlayerEventListener::playWiningAnimation() {
    // The drawn number completes the trigger name, 1 giving "dance1", so the animator's triggers
    // must follow that pattern.
    if (eng::Animator* a = animatorOf(model))
        a->SetTrigger("dance" + std::to_string(eng::Random::Between(1, 3)));
}

void PlayerEventListener::setPointer(eng::Transform* t) {
    // Without an arrow the target is dropped, not remembered for later.
    TargetLookAt* arrow = arrowPointer.get();
    if (!arrow) return;
    arrow->gameObject()->SetActive(true);
    arrow->lookAtObj = t;
}

}  // namespace dm
