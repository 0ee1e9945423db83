#include "hud/RunTimePopHandler.h"

#include "platform/core/Random.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UIText.h"
#include "player/AllGameControllers.h"

namespace dm {

namespace {

void cancelCloses(RunTimePopHandler& p) {
    p.CancelInvoke("disablePopup");
    p.CancelInvoke("Disable");
}

}  // namespace

void RunTimePopHandler::OnEnable() {
    if (pos) pos->PlayForward();
}

void RunTimePopHandler::OnDisable() {
    if (pos) pos->PlayReverse();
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
    if (popUpId == 3) Invoke("disablePopup", 1.2f);
}

void RunTimePopHandler::showPopUp(const std::string& msg) {
    if (btn) btn->SetActive(false);
    if (text) text->text = msg;
    cancelCloses(*this);
    Invoke("disablePopup", 2.2f);
}

void RunTimePopHandler::showPopUp(const std::string& msg, eng::GameObject* g) {
    cancelCloses(*this);
    if (btn) btn->SetActive(true);
    if (text) text->text = msg;
    sendingObj = g;
    eng::Time::setTimeScale(0.f);  // the battle waits for OK
}

void RunTimePopHandler::disablePopup() {
    eng::Time::setTimeScale(1.f);
    if (pos) pos->PlayReverse();
    Invoke("Disable", 1.f);
}

void RunTimePopHandler::Disable() {
    gameObject()->SetActive(false);
    if (btn) btn->SetActive(false);
    if (auto* set = eng::FindObjectOfType<AllGameControllers>()) set->ShowCrossHair();
}

void RunTimePopHandler::OnClick() {
    if (sendingObj) sendingObj->SendMessage("EventreceiverCB", {}, true);
    sendingObj.reset();
    disablePopup();
    eng::Time::setTimeScale(1.f);
}

}  // namespace dm
