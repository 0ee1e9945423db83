#pragma once
// Runs one level of the battle scene: set-up, intro, timer, kill counting, waves, victory and
// defeat, the continue, firing positions, hit-side warnings, shield, voice lines and bombers.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "battle/FiringPosition.h"
#include "battle/MissionTask.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class BaseDamageHandler;
class HudDisplay;
class LevelOrganiser;
class MissionOrganiser;
class MouseLookingMachineTovik;
class PlayerHealth;
class UIController;

class GameSceneController : public eng::Behaviour {
    ENG_METHODS(GameSceneController, eng::Behaviour) {
        t.add("startTouches", &GameSceneController::startTouches);
        t.add("showTime", &GameSceneController::showTime);
        t.add("AlertEnemies", &GameSceneController::AlertEnemies);
        t.add("DestroyIntroScene", &GameSceneController::DestroyIntroScene);
        t.add("GameComplete", &GameSceneController::GameComplete);
        t.add("GameOver1", &GameSceneController::GameOver1);
        t.add("PlayPlayerSound", &GameSceneController::PlayPlayerSound);
        t.add("EndContinue", &GameSceneController::EndContinue);
        t.add("checkTutorial", &GameSceneController::checkTutorial);
        t.add("SendBomber", &GameSceneController::SendBomber);
    }

    float startTime = 0.f;                // game time at which the level timer was (re)started
    float elapsedTime = 0.f;              // seconds since startTime
    float remainingTime = 0.f;            // totalTime minus elapsedTime
    float totalTime = 300.f;              // time limit of the level
    bool isGameOver = false;              // the level is lost (until a continue)
    bool isGameStarted = false;           // the timer runs and kills count
    bool isGameCompleted = false;         // the level is won
    bool isIntroNeeded = false;           // copied from the level
    bool introInProgress = false;         // the intro scene is playing
    bool canAlert = false;                // enemies may start attacking
    int selectedMission = 1;              // copied from the game state
    int selectedlevel = 1;                // copied from the game state
    eng::Ref<UIController> uiController;  // the HUD, found on creation
    float PlayerHealth_ = 0.f;            // current total health of all bases
    float InitialHealth = 0.f;            // total health of all bases at the start
    int enemyCount = 0;                   // not read by the battle flow
    int totalEnemiesToKill = 1;           // the level's totalEnemies
    int waveCount = 0;                    // soldier waves started, counting the first
    int tankWaveCount = 1;                // next tank wave number
    int heliWaveCount = 1;                // next helicopter wave number
    int collectedPts = 0;                 // coins shown by addCoins
    eng::Ref<LevelOrganiser> currentLevelMeta;      // the active level
    eng::Ref<MissionOrganiser> currentMissionMeta;  // the active mission
    eng::Ref<eng::GameObject> camSwitcher;          // receives "DoFade" when the intro ends
    eng::ClipPtr CompleteSound;                     // win jingle
    eng::ClipPtr FailedSound;                       // not used
    eng::ClipPtr playerHitSound;                    // base-hit sound
    MissionTask missionProgress;                    // kills so far by kind
    MissionTask missionTasks;                       // targets by kind
    int forMissionTesting = 1;                      // not read
    int forTestingLevels = 1;                       // not read
    bool isArmourSelected = false;                  // damage goes to the armour first
    float armourHealth = 100.f;                     // armour left
    eng::Ref<eng::GameObject> DummyManager;         // host for a missing store or score manager
    eng::Ref<eng::GameObject> introSceneObject;     // the intro scene, destroyed when play starts
    eng::Ref<PlayerHealth> refPlayerHealth;         // not read
    int TotalNumbebOfBase = 0;                      // the level's NumberOfBase
    int BasesDestoryed = 0;                         // bases reported destroyed
    std::vector<eng::Ref<BaseDamageHandler>> Players;  // the level's bases
    eng::Ref<eng::GameObject> LevelUpPlayer;   // celebrating player shown when the level is won
    eng::Ref<eng::GameObject> CurrentPlayer;   // the player at the firing position
    eng::Ref<eng::GameObject> LeftPosition;    // left firing position
    eng::Ref<eng::GameObject> RightPosition;   // right firing position
    eng::Ref<eng::GameObject> CenterPosition;  // centre firing position
    std::vector<eng::Ref<eng::Transform>> startingPositions;      // bomber start points
    std::vector<eng::Ref<eng::Transform>> destinationsPositions;  // bomber target points
    eng::Ref<eng::GameObject> shieldObj;                          // the visible base shield
    std::vector<eng::ClipPtr> baseEnableSound;                    // shield-on sounds
    std::vector<eng::ClipPtr> baseDisableSound;                   // shield-off sounds
    int CurrentPlayerPos = 0;  // firing position: 0 centre, 1 left, -1 right
    eng::Ref<MouseLookingMachineTovik> WeaponController_;  // machine-gun aim
    eng::Ref<MouseLookingMachineTovik> RocketLauncher;     // rocket-launcher aim
    std::vector<float> MinimunX;          // lowest yaw by position: 0 centre, 1 left, 2 right
    std::vector<float> MaximumX;          // highest yaw by position
    eng::Ref<eng::TweenFOV> cameraTween;  // zoom tween that follows the position
    bool isLeftBlinking = false;          // a hit warning blinks for the left position
    bool isRightBlinking = false;         // a hit warning blinks for the right position
    bool isCenterBlinking = false;        // a hit warning blinks for the centre position
    eng::ClipPtr bomberDieSound;          // suicide bomber death
    eng::ClipPtr bomberAlertSound;        // suicide bomber arrival
    std::string bomber;                   // suicide bomber template
    // Told of every base-attack message the HUD is asked to show (automation and tests).
    std::function<void(bool isdestroy, int index)> baseAttackListener;

    // Activates the selected mission and level, sums the bases, reads the armour and
    // makes sure the store and score managers exist.
    void Awake() override;
    // Creates the kill progress and targets and starts the set-up sequence.
    void Start() override;
    // Runs the level timer.
    void Update() override;

    // Timed set-up: player, guns, first enemies, intro and loading panel.
    eng::Sequence SetUpSequence();
    // Places the player's character and controllers.
    void setPlayer();
    // Hands the level's guns and ammunition to the ammunition manager.
    void setGunsParameters();
    // Starts the intro scene when the level has one.
    void showIntro();
    // Ends the intro and opens the briefing.
    void skipIntro();
    // Starts the level timer, music, alert, tutorial check and voice lines.
    void startGame();
    // Lets kills count (0.3 s after the start).
    void startTouches();
    // Shows the time left on the HUD.
    void showTime();
    // Allows the enemies to attack.
    void AlertEnemies();
    // Removes the intro scene object.
    void DestroyIntroScene();
    // Shows the tutorial when it has not been completed.
    void checkTutorial();
    // The time text of t seconds (" 00 : 45", " 00:05", "02:05").
    static std::string getTimeString(float t);

    // Counts a kill of a kind (0 soldier, 1 tank, 2 helicopter); may start waves and win.
    // A kill of kind type (0 soldier, 1 vehicle, 2 aircraft); one made at a known point
    // pops its points there.
    void IncrementEnemiesCountWithType(int type, const glm::vec3* at = nullptr);
    // Starts the next soldier, tank or helicopter wave when its kill threshold is met.
    void ManageAndGenerateWaves();
    // Wins the level when every target is met and updates the mission status.
    void CheckGameProgress();
    // Plays the win and starts the winning sequence.
    void GameComplete();
    // Win pop-up, fades, celebration, then the menu scene.
    eng::Sequence WinningSequence();

    // Counts a destroyed base; the last one loses the level.
    void BaseIsDestroyed();
    // Loses the level: 0 time over, 1 bases destroyed.
    void GameOver(int mode);
    // Loses the level on time.
    void GameOver1();
    // Failed pop-up, fade and continue offer.
    eng::Sequence GameOverSequence(int mode);
    // Resumes a lost level with the bases restored and the full time.
    void PlayerContinueTheGame();
    // Gives up the lost level and returns to the menu.
    void EndContinue();

    // Takes damage from the armour or the bases' health bar.
    void SetPlayersHealth(float h);
    // Shows a base-attack message unless the level is over.
    void ShowBaseAttack(bool isdestroy, int index);
    // Shows the repair message unless the level is over.
    void ShowRepairEffect();
    // Repairs the bases (medi-pack) and raises the health bar.
    void RefillHealth();
    // Restores the health bar to full.
    void healthCollectedIncrement();
    // Shield on or off with its sound.
    void ShieldBehavious(bool isEnable);

    // Moves the player to the centre (0), left (1) or right (-1) firing position.
    void ChangePlayerPos(int val);
    // The object of a firing position (CenterPosition, LeftPosition or RightPosition).
    eng::Ref<eng::GameObject>& positionObject(FiringPosition p);
    // Warns that the position "center", "left" or "right" is being hit.
    void StartBlinkingPlayer(const std::string& hitloc);
    // One voice line for the current position (repeats every 5 s).
    void PlayPlayerSound();

    // Maybe sends a suicide bomber (first wave) or always sends one (later waves).
    void InstantiateBomber(bool isfirstwave);
    // Creates a suicide bomber from its template.
    void SendBomber();
    // Bomber death or alert sound.
    void PlayBomberSound(bool isDie);

    // Hands out a level's one-time gift.
    void GiveGift();
    // Shows the level's hint message.
    void ShowPopUp();
    // Adds coins to the battle's coin counter.
    void addCoins(int n);

    // Armour value of a stored "armour_selected" tier: 0..3 give 100, 120, 140, 160; else 100.
    static float armourValueFor(int armourSelected);

  private:
    // The object a missing store or score manager is added to.
    eng::GameObject* dummyHost();
    // The HUD, or the display that shows nothing when the scene has none.
    HudDisplay& hud() const;
    // Writes the bases' health into the battle record.
    void recordHealth();
    // Writes the outcome ("won", "lost", "running") into the battle record.
    void recordOutcome(const char* result);
};

}  // namespace dm
