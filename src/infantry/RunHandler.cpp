/*
 * Turns calls of Running into a delayed pulse of the shared IsFired flag, and runs the silencer
 * that holds back new pulses. The steps are chained by Invoke: Running leads to NowRun and then
 * InvertBool, HasSilencer to NoSilencer.
 */
#include "infantry/RunHandler.h"

#include "core/PrefKeys.h"
#include "hud/UIController.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"

namespace dm {

namespace {

UIController* hudOf(eng::Ref<UIController>& ref) {
    if (!ref) ref = eng::FindObjectOfType<UIController>();
    return ref.get();
}

}  // namespace

void RunHandler::Awake() {
    RunState::current().runHandler = this;
}

void RunHandler::Start() {
    CurrentTime = SilencerCurrentTime = eng::Time::time();
    eng::Prefs::SetInt(keys::HasSilencer, 0);
}

void RunHandler::Running() {
    if (IsSilencer) return;
    const float now = eng::Time::time();
    // Limits how often a pulse is scheduled: after one at 1.0 s, a call at 1.4 s does nothing and
    // one at 1.6 s schedules the next.
    if (now > CurrentTime + NextTime) {
        CurrentTime = now;
        Invoke("NowRun", 1.f);
    }
}

bool RunHandler::RunStatus() const {
    return IsFired();
}

void RunHandler::NowRun() {
    IsFired() = true;
    // A single pulse thus lasts from 1 s to 3 s after its Running call.
    Invoke("InvertBool", 2.f);
}

void RunHandler::InvertBool() {
    IsFired() = false;
}

void RunHandler::HasSilencer() {
    eng::Prefs::SetInt(keys::HasSilencer, 1);
    IsSilencer = true;
    SilencerCurrentTime = eng::Time::time();
    Invoke("NoSilencer", 15.f);
    if (UIController* hud = hudOf(refUiController)) hud->SilencerSelected();
}

void RunHandler::NoSilencer() {
    eng::Prefs::SetInt(keys::HasSilencer, 0);
    IsSilencer = false;
    if (UIController* hud = hudOf(refUiController)) hud->DisableSilencer();
}

}  // namespace dm
