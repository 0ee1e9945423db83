#pragma once
// The level-complete panel: books the won level, pays the coins and shows three stars.
#include "battle/EngineForward.h"
#include "hud/BaseUI.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class LevelCompleteUIController : public BaseUI {
    ENG_METHODS(LevelCompleteUIController, BaseUI) {
        t.add("MarkComplete", &LevelCompleteUIController::MarkComplete);
        t.add("Enable1stStar", &LevelCompleteUIController::Enable1stStar);
        t.add("Enable2ndStar", &LevelCompleteUIController::Enable2ndStar);
        t.add("Enable3rdStar", &LevelCompleteUIController::Enable3rdStar);
        t.add("ShowRateUS", &LevelCompleteUIController::ShowRateUS);
    }

    eng::Ref<eng::UIText> tankPointLbl;    // vehicle points
    eng::Ref<eng::UIText> heliPointLbl;    // helicopter points
    eng::Ref<eng::UIText> coinsEarnedLbl;  // coins paid out
    eng::Ref<eng::GameObject> Star1;       // first star
    eng::Ref<eng::GameObject> Star2;       // second star
    eng::Ref<eng::GameObject> Star3;       // third star
    eng::ClipPtr StarSound;                // sound of each star
    eng::Ref<eng::GameObject> RateUs;      // rating request
    int unlockResult = 0;                  // what the last booking unlocked (0, 1 or 2)
    int starSoundsPlayed = 0;              // star sounds played since the panel was made

    // Books the level and pays the coins.
    void OnEnable() override;
    // Starts the stars and raises the ad event.
    void Start() override;
    // Unlocks the next stage.
    void MarkComplete();
    // Works out and pays the coins.
    void calculateScores();
    // First star.
    void Enable1stStar();
    // Second star.
    void Enable2ndStar();
    // Third star.
    void Enable3rdStar();
    // Star sound.
    void PlaySound();
    // Next button.
    void Next();
    // Opens the rating request once.
    void ShowRateUS();
};

}  // namespace dm
