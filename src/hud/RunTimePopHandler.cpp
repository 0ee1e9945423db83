/*
 * Shows one message card at a time, sized to its text, and closes it by timer or by OK. Closing
 * has two stages: disablePopup plays the tweens backward, then Disable hides the object once they
 * have had time to finish. Both stages are pending Invoke calls, so a new message cancels them
 * before it sets its own.
 */
#include "hud/RunTimePopHandler.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITweener.h"
#include "player/AllGameControllers.h"

namespace dm {

namespace {

// Clears both closing stages; otherwise the previous message's timer would close the new one
// early.
void cancelCloses(RunTimePopHandler& p) {
    p.CancelInvoke("disablePopup");
    p.CancelInvoke("Disable");
}

}  // namespace

void RunTimePopHandler::playTweens(bool forward) {
    bool played = false;
    for (eng::UITweener* t : gameObject()->GetComponents<eng::UITweener>()) {
        t->Play(forward);
        played = played || t == pos.get();
    }
    // pos may sit on another object, where the loop does not reach it; the flag keeps it from
    // being played twice.
    if (pos && !played) pos->Play(forward);
}

void RunTimePopHandler::OnEnable() {
    playTweens(true);
}

void RunTimePopHandler::OnDisable() {
    playTweens(false);
}

void RunTimePopHandler::fitToText() {
    eng::RectTransform* card = eng::RectTransform::of(gameObject());
    eng::RectTransform* label = text ? eng::RectTransform::of(text->gameObject()) : nullptr;
    if (!card || !label) return;
    // The layout is captured once, before the first resize, so later messages are not measured
    // against a card that has already shrunk.
    if (!laidOut_) laidOut_ = LaidOut{card->sizeDelta, label->sizeDelta, label->anchoredPosition};
    const bool waits = btn && btn->activeSelf();
    const glm::vec2 need = text->preferredSize();
    // With a card laid out 800 wide, text needing 300 asks for 360 and gets 420, while text
    // needing 900 gets 800. The inner min keeps the lower bound from passing the upper one, which
    // std::clamp requires.
    const float width =
        std::clamp(need.x + kPadX, std::min(kSmallest, laidOut_->card.x), laidOut_->card.x);
    // With the OK button the card keeps its laid-out height and the text its place above it.
    const float height =
        waits ? laidOut_->card.y
              : std::clamp(need.y + kPadY, std::min(100.f, laidOut_->card.y), laidOut_->card.y);
    card->sizeDelta = {width, height};
    // Keeps the laid-out side margin: card 800 with text 740 leaves 60, so a 420 card gets a 360
    // label.
    label->sizeDelta = {width - (laidOut_->card.x - laidOut_->text.x),
                        waits ? laidOut_->text.y : height - kPadY / 2.f};
    label->anchoredPosition = waits ? laidOut_->textPos : glm::vec2(0.f);
}

void RunTimePopHandler::showPopUp(int popUpId) {
    if (btn) btn->SetActive(false);
    cancelCloses(*this);
    std::string msg;
    switch (popUpId) {
        case 1:
            msg = winStrings.empty()
                      ? "Great Work, You Won!!!"
                      : winStrings[size_t(eng::Random::Range(0, int(winStrings.size())))];
            break;
        case 2:
            msg = "Game Over!!! \n Enemies have destroyed your base.....";
            break;
        case 3:
            msg = "weldone boy!!!";
            break;
        case 4:
            msg = "Time is over!!!";
            break;
        default:
            return;  // unknown ids keep the text
    }
    if (text) text->text = msg;
    fitToText();
    // The other ids set no timer and stay up until something else hides the card.
    if (popUpId == 3) Invoke("disablePopup", 1.2f);
}

void RunTimePopHandler::showPopUp(const std::string& msg) {
    if (btn) btn->SetActive(false);
    if (text) text->text = msg;
    fitToText();
    cancelCloses(*this);
    Invoke("disablePopup", 2.2f);
}

void RunTimePopHandler::showPopUp(const std::string& msg, eng::GameObject* g) {
    cancelCloses(*this);
    if (btn) btn->SetActive(true);
    if (text) text->text = msg;
    fitToText();
    sendingObj = g;
    eng::Time::setTimeScale(0.f);  // the battle waits for OK
}

void RunTimePopHandler::disablePopup() {
    eng::Time::setTimeScale(1.f);
    playTweens(false);
    float out = 0.f;
    // Waits for the slowest tween: a delay of 0.1 s plus 0.3 s of play gives 0.45 s with the
    // margin.
    for (eng::UITweener* t : gameObject()->GetComponents<eng::UITweener>())
        out = std::max(out, t->delay + t->duration);
    Invoke("Disable", out > 0.f ? out + 0.05f : 1.f);
}

void RunTimePopHandler::Disable() {
    gameObject()->SetActive(false);
    if (btn) btn->SetActive(false);
    if (auto* set = eng::FindObjectOfType<AllGameControllers>()) set->ShowCrossHair();
}

void RunTimePopHandler::OnClick() {
    if (sendingObj) sendingObj->SendMessage("EventreceiverCB", {}, true);
    // Cleared so that a second OK does not notify the same zone again.
    sendingObj.reset();
    disablePopup();
    eng::Time::setTimeScale(1.f);
}

}  // namespace dm
