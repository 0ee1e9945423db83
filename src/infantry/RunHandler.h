#pragma once
// The player's fired-recently signal and the timed gun silencer.
#include "core/RunState.h"
#include "platform/scene/World.h"

namespace dm {

class UIController;

class RunHandler : public eng::Behaviour {
    ENG_METHODS(RunHandler, eng::Behaviour) {
        t.add("NowRun", &RunHandler::NowRun);
        t.add("InvertBool", &RunHandler::InvertBool);
        t.add("NoSilencer", &RunHandler::NoSilencer);
    }

    float CurrentTime = 0.f;                 // time of the last fire signal
    float NextTime = 0.5f;                   // seconds between fire signals
    float SilencerCurrentTime = 0.f;         // when the silencer started
    bool IsSilencer = false;                 // silencer on
    float SilencerVal = 10.f;                // not read
    eng::Ref<UIController> refUiController;  // the HUD
    // The player fired recently (shared by all, for the run).
    static bool& IsFired() { return RunState::current().playerFired; }
    // The battle's handler, or nullptr when the scene has none.
    static RunHandler* current() { return RunState::current().runHandler.get(); }

    // Makes itself the battle's handler.
    void Awake() override;

    // Notes the time and stores "HasSilencer" = 0.
    void Start() override;
    // The player fired.
    void Running();
    // IsFired().
    bool RunStatus() const;
    // Raises IsFired for 2 s.
    void NowRun();
    // Clears IsFired.
    void InvertBool();
    // Silencer on for 15 s.
    void HasSilencer();
    // Silencer off.
    void NoSilencer();
};

}  // namespace dm
