/*
 * Runs one battle from set-up to win or loss, with the level's data as its source and the HUD as
 * its output. Awake picks mission and level, Start blanks the record and launches the set-up
 * sequence, and startGame later starts the clock. From then on Update watches the time while
 * reported kills advance waves and are compared with the targets, and reported base losses can end
 * the battle. The flags isGameStarted, isGameOver and isGameCompleted gate these paths, so an
 * ending sets its flag before its delayed follow-up runs.
 */
#include "battle/GameSceneController.h"

#include <cmath>
#include <numeric>

#include "battle/BaseDamageHandler.h"
#include "battle/BattleRecord.h"
#include "battle/FiringPosition.h"
#include "battle/LevelManager.h"
#include "battle/LevelOrganiser.h"
#include "battle/MissionHandler.h"
#include "battle/MissionOrganiser.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/ScoreManager.h"
#include "core/SoundController.h"
#include "hud/HitFeedback.h"
#include "hud/RunTimePopHandler.h"
#include "hud/TutorialUIController.h"
#include "hud/UIController.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TweenFOV.h"
#include "player/AllGameControllers.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/PlayerEventListener.h"
#include "player/WeaponAmmoManagerCS.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"
#include "vehicles/TankAI.h"

namespace dm {

using eng::Wait;

namespace {

// Sends a message to the object tagged "WeaponManager", if there is one.
void tellWeaponManager(const std::string& message) {
    if (eng::GameObject* wm = eng::GameObject::FindWithTag(tags::WeaponManager))
        wm->SendMessage(message);
}

// Where sounds "at the main camera" play: the camera, else the world origin.
glm::vec3 cameraPosition() {
    if (eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera))
        return cam->transform()->position();
    return glm::vec3(0.f);
}

// The position objects and hit warnings in the order of the position table.
constexpr eng::Ref<eng::GameObject> GameSceneController::*kPositionObjects[] = {
    &GameSceneController::CenterPosition, &GameSceneController::LeftPosition,
    &GameSceneController::RightPosition};
constexpr bool GameSceneController::*kBlinkingFlags[] = {&GameSceneController::isCenterBlinking,
                                                         &GameSceneController::isLeftBlinking,
                                                         &GameSceneController::isRightBlinking};

// A random element, or null for an empty list so that callers play nothing. The pointer refers
// into the caller's vector and must not outlive it. Range has to exclude its upper bound here, or
// the index could run one past the end.
const eng::ClipPtr* randomClip(const std::vector<eng::ClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[size_t(eng::Random::Range(0, int(clips.size())))];
}

}  // namespace

// --- creation and set-up ---

void GameSceneController::Awake() {
    // Looked up first because hud(), used further down, reads it.
    uiController = eng::FindObjectOfType<UIController>();
    GameController* gc = GameController::Instance();
    gc->gameSceneController = this;
    selectedMission = gc->SelectedMission;
    selectedlevel = gc->SelectedLevel;
    // Levels stop at 15. The clamped number is written back, so code that reads SelectedLevel
    // afterwards sees the same level as this class: a selected 17 becomes 15 in both places.
    if (selectedlevel > 15) {
        selectedlevel = 15;
        gc->SelectedLevel = 15;
    }

    if (MissionHandler* handler = eng::FindObjectOfType<MissionHandler>()) {
        // Missions and levels count from 1 and the arrays from 0. A number outside the array, or
        // an empty slot, leaves the reference unset and is dealt with once, at the level check
        // below.
        const int m = selectedMission - 1;
        if (m >= 0 && m < int(handler->missionArray.size()) && handler->missionArray[size_t(m)]) {
            currentMissionMeta = handler->missionArray[size_t(m)];
            currentMissionMeta->gameObject()->SetActive(true);
        }
        if (MissionOrganiser* mission = eng::FindObjectOfType<MissionOrganiser>()) {
            const int l = selectedlevel - 1;
            if (l >= 0 && l < int(mission->levelsArray.size()) && mission->levelsArray[size_t(l)]) {
                currentLevelMeta = mission->levelsArray[size_t(l)];
                currentLevelMeta->gameObject()->SetActive(true);
            }
        }
    }
    // Without a level nothing below is set up, and Start returns early for the same reason, so no
    // set-up sequence runs and no record is begun.
    LevelOrganiser* level = currentLevelMeta.get();
    if (!level) {
        eng::Log::warn("battle: no level " + std::to_string(selectedlevel) + " of mission " +
                       std::to_string(selectedMission) + " in the scene");
        return;
    }

    totalEnemiesToKill = level->totalEnemies;
    totalTime = level->levelTime;
    TotalNumbebOfBase = level->NumberOfBase;
    isIntroNeeded = level->isIntroNeeded;
    // The loading screen stays until SetUpSequence hides it, about 1.9 seconds into that sequence.
    hud().showLoading();
    gc->airStrikeController = level->airStrikeController;

    Players = level->bases;
    // The HUD shows one bar for all bases, so their health is added up: three bases at 100 give
    // 300. The sum at this moment becomes InitialHealth, the full length of the bar from here on.
    PlayerHealth_ = 0.f;
    for (const auto& b : Players)
        if (b) PlayerHealth_ += b->health;
    InitialHealth = PlayerHealth_;

    // Strength is prepared whether or not armour is worn; SetPlayersHealth draws on it only while
    // isArmourSelected is true.
    armourHealth = armourValueFor(eng::Prefs::GetInt("armour_selected", -1));

    // Managers already in the scene are kept. The missing ones are created before the score
    // manager is read from the game controller just below.
    if (!eng::FindObjectOfType<StoreManager>()) dummyHost()->AddComponent<StoreManager>();
    if (!eng::FindObjectOfType<ScoreManager>()) dummyHost()->AddComponent<ScoreManager>();
    if (ScoreManager* score = gc->scoreManager.get()) score->SetScoresAccordingToLevel();

    if (SoundController* sound = gc->soundController.get()) sound->PlayInGameMusic();
}

// The row's limits field doubles as the index into the member table, because the position's own
// value cannot: Right is -1 but has limits 2. The tables at the top must therefore keep the order
// centre, left, right.
eng::Ref<eng::GameObject>& GameSceneController::positionObject(FiringPosition p) {
    return this->*kPositionObjects[size_t(rowOf(p).limits)];
}

HudDisplay& GameSceneController::hud() const {
    if (UIController* ui = uiController.get()) return *ui;
    return HudDisplay::none();
}

// Created on first need and then shared, so both managers can end up on the same object.
eng::GameObject* GameSceneController::dummyHost() {
    if (!DummyManager) DummyManager = eng::GameObject::Create("DummyManager");
    return DummyManager.get();
}

// Maps the stored armour choice to its strength, for example 2 to 140. No choice (-1) gets 100,
// the same as choice 0.
float GameSceneController::armourValueFor(int armourSelected) {
    switch (armourSelected) {
        case 0:
            return 100.f;
        case 1:
            return 120.f;
        case 2:
            return 140.f;
        case 3:
            return 160.f;
        default:
            return 100.f;
    }
}

void GameSceneController::Start() {
    missionProgress = MissionTask();
    // Returning here leaves the battle record as it was, without marking it valid or blanking it.
    if (!currentLevelMeta) return;
    missionTasks = MissionTask(*currentLevelMeta);

    BattleRecord& r = BattleRecord::last();
    // Assigning a blank record clears the spawn, kill and use counts of the previous battle. It
    // has to come before the set-up sequence, whose spawns are to be counted in this battle.
    r = BattleRecord{};
    r.valid = true;
    r.mission = selectedMission;
    r.level = selectedlevel;
    r.targets = missionTasks.listOfTask;
    r.startHealth = InitialHealth;
    r.health = InitialHealth;

    StartSequence(SetUpSequence());
    hud().UpdateMissionStatusMine(0, totalEnemiesToKill);
    hud().setCountOfTargets(0, totalEnemiesToKill);
}

// Times from the start of the sequence: player and guns at once, enemies at 0.8 seconds, the intro
// at 1.1, the loading screen gone at 1.9.
eng::Sequence GameSceneController::SetUpSequence() {
    setPlayer();
    setGunsParameters();
    co_await Wait::seconds(0.8f);
    if (currentLevelMeta) currentLevelMeta->InitEnemies();
    // Index 0 of waveGenerationCount is never waited for; the first kill threshold that counts is
    // the one at index 1.
    waveCount = 1;
    co_await Wait::seconds(0.3f);
    showIntro();
    co_await Wait::seconds(0.8f);
    hud().HideLoading();
    // A level without an intro still goes through skipIntro, since that is where the description
    // panel is shown.
    if (!introInProgress) {
        skipIntro();
        hud().ShowWithOutIntroPanel();
    }
    co_await Wait::seconds(1.f);
}

void GameSceneController::setPlayer() {
    LevelOrganiser* level = currentLevelMeta.get();
    if (AllGameControllers* all = eng::FindObjectOfType<AllGameControllers>(); all && level) {
        WeaponController* current = all->getCurrentController();
        if (current) {
            if (auto* listener = current->GetComponent<PlayerEventListener>()) {
                level->setRandomPlayerPosition(listener->transform());
                if (level->targetObj) listener->setPointer(level->targetObj.get());
            }
        }
        hud().WeaponSwitcher(level->controllerId);
        if (current && current->GetComponent<WeaponAmmoManagerCS>())
            level->setRandomPlayerPosition(current->transform());
    }
    // Set-up finishes at the centre position even when no controller or level was found above.
    ChangePlayerPos(0);
}

void GameSceneController::setGunsParameters() {
    WeaponAmmoManagerCS* ammo = eng::FindObjectOfType<WeaponAmmoManagerCS>();
    // An empty list of default guns leaves both the guns and their ammunition alone, even if
    // gunItems has entries.
    if (!ammo || !currentLevelMeta || currentLevelMeta->gun.defaultGunsIds.empty()) return;
    ammo->setDefaultGuns(currentLevelMeta->gun.defaultGunsIds);
    for (const GunItem& item : currentLevelMeta->gun.gunItems)
        ammo->setAmmos(item.gunId, item.clipSize, item.totalAmmos);
}

void GameSceneController::showIntro() {
    if (!isIntroNeeded) return;
    introInProgress = true;
    if (introSceneObject) introSceneObject->SetActive(true);
}

void GameSceneController::skipIntro() {
    introInProgress = false;
    if (camSwitcher) camSwitcher->SendMessage("DoFade");
    if (currentLevelMeta)
        hud().ShowDescriptionPanel(currentLevelMeta->levelDescription, totalEnemiesToKill);
    // The delay keeps the intro objects alive while the fade asked for above is running.
    Invoke("DestroyIntroScene", 1.5f);
}

// --- the running level ---

void GameSceneController::startGame() {
    // The clock counts from this moment, although isGameStarted turns true 0.3 seconds later. The
    // first value Update works out is therefore already about 0.3 seconds below the level time.
    startTime = eng::Time::time();
    Invoke("startTouches", 0.3f);
    // Repeats twice a second after the first second; the direct call below fills the gap until
    // then.
    InvokeRepeating("showTime", 1.f, 0.5f);
    showTime();
    if (Constants::isMusicOn())
        if (auto* music = GetComponent<eng::AudioSource>()) music->Play();
    const int alertAfter = eng::Random::Between(4, 6);
    // The timer is for levels whose isAlertNeeded is false. Levels with it set get no timed alert
    // from here.
    if (currentLevelMeta && !currentLevelMeta->isAlertNeeded)
        Invoke("AlertEnemies", float(alertAfter));
    Invoke("checkTutorial", 1.5f);
    DestroyIntroScene();
    tellWeaponManager("showCrossHairFunc");
    InvokeRepeating("PlayPlayerSound", 3.f, 5.f);
}

// Until this runs, Update leaves the time alone and kills are not counted.
void GameSceneController::startTouches() {
    isGameStarted = true;
}

void GameSceneController::showTime() {
    hud().setTime(getTimeString(remainingTime));
}

void GameSceneController::AlertEnemies() {
    canAlert = true;
}

void GameSceneController::DestroyIntroScene() {
    if (introSceneObject) eng::Destroy(introSceneObject.get());
}

void GameSceneController::checkTutorial() {
    if (Constants::isTutorialCompleted()) return;
    if (auto* tutorial = eng::FindObjectOfType<TutorialUIController>()) tutorial->ShowTutorial();
}

void GameSceneController::Update() {
    if (!isGameStarted || isGameOver || isGameCompleted) return;
    // Elapsed time is derived from startTime each frame and not accumulated, so a continue gives
    // back the full level time just by moving startTime.
    elapsedTime = eng::Time::time() - startTime;
    remainingTime = totalTime - elapsedTime;
    if (remainingTime <= 0.f) {
        // Zero is passed instead of the real remainder, which is usually slightly negative and
        // would be floored to -1.
        hud().setTime(getTimeString(0.f));
        // Set here and not left to GameOver1, which comes 0.1 seconds later: it keeps the next
        // frames from scheduling a second defeat, and late kills or base losses from counting.
        isGameOver = true;
        CancelInvoke("showTime");
        Invoke("GameOver1", 0.1f);
    }
}

// Rounds down to whole seconds: 75.6 becomes "01:15", 42 becomes " 00 : 42" and 9.4 becomes "
// 00:09". The minutes get a fixed leading zero, so 600 seconds read "010:00".
std::string GameSceneController::getTimeString(float t) {
    const int s = int(std::floor(t));
    if (s < 60) return s > 9 ? " 00 : " + std::to_string(s) : " 00:0" + std::to_string(s);
    const int minutes = s / 60, seconds = s % 60;
    return "0" + std::to_string(minutes) + (seconds > 9 ? ":" : ":0") + std::to_string(seconds);
}

// --- kills, waves and victory ---

void GameSceneController::IncrementEnemiesCountWithType(int type, const glm::vec3* at) {
    // Kills outside the running battle are dropped entirely, score included. That covers the two
    // seconds between the deciding kill and GameComplete.
    if (isGameOver || isGameCompleted || !isGameStarted || introInProgress) return;
    if (ScoreManager* score = GameController::Instance()->scoreManager.get()) {
        score->SetScores(type);
        // The score popup needs a place in the world, so a kill reported without a position scores
        // silently.
        if (at) HitFeedback::noteKill(*at, score->pointsFor(type));
    }
    // Types 0, 1 and 2 are soldiers, tanks and helicopters. Another type still scores and still
    // triggers the wave and progress checks, but moves no target.
    if (type >= 0 && type <= 2) missionProgress.listOfTask[size_t(type)] += 1;
    BattleRecord::last().kills = missionProgress.listOfTask;
    ManageAndGenerateWaves();
    CheckGameProgress();
}

// Each kind of enemy has its own wave counter and is driven by kills of its own kind. The counter
// is the index of the next wave, and the launch advances it, so a threshold fires once even though
// later kills of another kind come through here with the same total. With soldier thresholds 0, 5
// and 12, the second wave starts at the fifth soldier and the third at the twelfth.
void GameSceneController::ManageAndGenerateWaves() {
    LevelOrganiser* level = currentLevelMeta.get();
    if (!level) return;
    const auto& kills = missionProgress.listOfTask;
    // Equality works because a counted kill adds exactly one. Thresholds must rise from wave to
    // wave, since a total that has passed one never meets it again. The size check guards against
    // a level that announces more waves than it has thresholds.
    if (waveCount < level->totalEnemiesWaves &&
        waveCount < int(level->waveGenerationCount.size()) &&
        kills[0] == level->waveGenerationCount[size_t(waveCount)]) {
        level->StartSequence(level->generateEnemiesWaveStatic());
        waveCount += 1;
    }
    if (const auto& tank = level->tankParams;
        tank && tankWaveCount < tank->totalWaves &&
        tankWaveCount < int(tank->waveGenerationCount.size()) &&
        kills[1] == tank->waveGenerationCount[size_t(tankWaveCount)]) {
        // The sequence gets the index before it is advanced, so it builds the wave whose threshold
        // was just met.
        level->StartSequence(level->generateTankWave(tankWaveCount));
        tankWaveCount += 1;
    }
    if (const auto& heli = level->HeliParams;
        heli && heliWaveCount < heli->totalWaves &&
        heliWaveCount < int(heli->waveGenerationCount.size()) &&
        kills[2] == heli->waveGenerationCount[size_t(heliWaveCount)]) {
        level->StartSequence(level->generateHeliWave(heliWaveCount));
        heliWaveCount += 1;
    }
}

// Victory needs every kind to reach its own target: with targets of 10, 2 and 0, twelve soldiers
// and one tank do not win. The HUD in contrast shows one sum over all kinds, 13 in that case,
// against totalEnemies.
void GameSceneController::CheckGameProgress() {
    bool complete = true;
    for (size_t i = 0; i < missionTasks.listOfTask.size(); ++i)
        if (missionProgress.listOfTask[i] < missionTasks.listOfTask[i]) complete = false;
    const auto& p = missionProgress.listOfTask;
    const int total = currentLevelMeta ? currentLevelMeta->totalEnemies : totalEnemiesToKill;
    hud().UpdateMissionStatusMine(p[0] + p[1] + p[2], total);
    // The HUD's targets counter and bar follow every counted kill as well.
    hud().setCountOfTargets(p[0] + p[1] + p[2], total);
    if (complete && currentLevelMeta) {  // without a level there is nothing to win
        // Set at once, two seconds before GameComplete, so that the clock or a falling base cannot
        // turn the win into a loss in between.
        isGameCompleted = true;
        recordOutcome("won");
        Invoke("GameComplete", 2.f);
    }
}

void GameSceneController::GameComplete() {
    if (Constants::isMusicOn() && CompleteSound)
        if (auto* src = GetComponent<eng::AudioSource>()) src->PlayOneShot(CompleteSound, 1.f);
    tellWeaponManager("HideCrossHairFunc");
    isGameCompleted = true;
    recordOutcome("won");
    StartSequence(WinningSequence());
    CancelInvoke("PlayPlayerSound");
}

// Lasts about 16.5 seconds, ten of them on the level-up scene. The win reaches LevelManager only
// in the last step, just before the menu loads, so ending the sequence early would leave it
// unposted.
eng::Sequence GameSceneController::WinningSequence() {
    co_await Wait::seconds(0.5f);
    hud().showCompletePopUp();
    co_await Wait::seconds(3.f);
    hud().ActiveFadeIn();
    co_await Wait::seconds(1.5f);
    hud().FalseFadeIn();
    if (LevelUpPlayer) LevelUpPlayer->SetActive(true);
    if (CurrentPlayer) CurrentPlayer->SetActive(false);
    hud().hideRunTimePopUp();
    co_await Wait::seconds(10.f);
    hud().ActiveFadeIn();
    co_await Wait::seconds(1.5f);
    GameController* gc = GameController::Instance();
    // Set before the scene change because they live on the game controller, where the next scene
    // can read them.
    gc->IsLevelSelection = true;
    gc->IsLevelUp = true;
    gc->IsLevelFail = false;
    recordOutcome("won");
    if (LevelManager* stats = LevelManager::Instance()) stats->PostAWin(selectedlevel);
    eng::World::current().loadScene(scenes::MainMenu);
}

// --- defeat and the continue ---

void GameSceneController::BaseIsDestroyed() {
    // Counts reports, so a base must report its fall once. In a level with three bases the third
    // report ends the battle. The count is raised even after the battle is decided.
    BasesDestoryed += 1;
    // After a continue the count goes on from where it was: one more base loses again.
    if (BasesDestoryed >= TotalNumbebOfBase && !isGameOver && !isGameCompleted) {
        GameOver(1);
        // SetPlayersHealth does not redraw the bar once the total is used up, so the bar is
        // emptied here.
        hud().setHealth(0.f, 1.f);
    }
}

// Common end for both defeats: mode 0 means the time ran out, another value that the bases fell.
// The mode only selects the popup.
void GameSceneController::GameOver(int mode) {
    if (SoundController* sound = GameController::Instance()->soundController.get())
        sound->PlayGameOver();
    tellWeaponManager("HideCrossHairFunc");
    if (AllGameControllers* all = eng::FindObjectOfType<AllGameControllers>())
        if (WeaponController* current = all->getCurrentController())
            if (auto* listener = current->GetComponent<PlayerEventListener>())
                listener->playDieAnimation();
    // Update has already cancelled this when the time ran out, but a defeat through the bases
    // arrives with the display still repeating.
    CancelInvoke("showTime");
    isGameOver = true;
    recordOutcome("lost");
    hud().DisabLeAllControls();
    StartSequence(GameOverSequence(mode));
    CancelInvoke("PlayPlayerSound");
}

void GameSceneController::GameOver1() {
    GameOver(0);
}

// The popup comes after 2 seconds and the offer to continue at 5.5.
eng::Sequence GameSceneController::GameOverSequence(int mode) {
    co_await Wait::seconds(2.f);
    if (mode != 0)
        hud().showFailedPopUp();
    else
        hud().showFailedPopUpDueToTime();
    co_await Wait::seconds(3.5f);
    hud().ActiveFadeIn();
    hud().ActiveContinuePanel();
    // Without a continue panel nobody answers the offer: give the level up after its countdown.
    if (!hud().hasContinuePanel()) Invoke("EndContinue", 5.f);
}

// Restores bases, health, clock and controls but keeps the kills and wave counters, so the player
// goes on towards the same targets with the full level time.
void GameSceneController::PlayerContinueTheGame() {
    for (const auto& b : Players)
        if (b) b->Restart();
    PlayerHealth_ = InitialHealth;
    hud().setHealth(InitialHealth, InitialHealth);
    hud().enableMainControls();
    isGameOver = false;
    hud().FalseFadeIn();
    // Withdraws the automatic giving up, which would otherwise load the menu in the middle of the
    // resumed battle.
    CancelInvoke("EndContinue");
    startTime = eng::Time::time();
    // GameOver cancelled both repeating calls, so starting them again here does not double them.
    InvokeRepeating("showTime", 1.f, 0.5f);
    hud().hideRunTimePopUp();
    for (eng::GameObject* enemy : eng::GameObject::FindGameObjectsWithTag(tags::Enemy))
        if (auto* ai = enemy->GetComponent<TankAI>()) {
            ai->DoAttack();
            // Tanks carry a game-over flag of their own, which has to be cleared separately from
            // the one above.
            ai->gameOver = false;
        }
    CurrentPlayerPos = 0;
    ChangePlayerPos(0);
    hud().ShowCrossHair();
    InvokeRepeating("PlayPlayerSound", 3.f, 5.f);
    // Takes back the "lost" written by GameOver. It comes after the bases were restarted because
    // it also records their health.
    recordOutcome("running");
}

// Giving up is what posts the loss to LevelManager; GameOver itself only writes it to the battle
// record, as a continue may still undo it.
void GameSceneController::EndContinue() {
    GameController* gc = GameController::Instance();
    gc->IsLevelSelection = true;
    gc->IsLevelUp = false;
    gc->IsLevelFail = true;
    recordOutcome("lost");
    if (LevelManager* stats = LevelManager::Instance()) stats->PostAFail(selectedlevel);
    eng::World::current().loadScene(scenes::MainMenu);
}

// --- health, repair and shield ---

void GameSceneController::SetPlayersHealth(float h) {
    // The argument is the damage to take off, not a new health value.
    if (isGameOver || isGameCompleted) return;
    if (isArmourSelected) {
        // Armour absorbs a whole hit, even the one that breaks it: with 10 left, a hit of 25 ends
        // the armour and the total health loses nothing. The next hit is the first to reach the
        // bases' total.
        armourHealth -= h;
        if (armourHealth > 0.f) {
            hud().setArmourHealth(armourHealth);
        } else {
            isArmourSelected = false;
            hud().setArmourHealth(0.f);
            hud().hideArmourBar();
            hud().ShowRunTimePopup(std::string("Armour Ended!!"));
        }
        return;
    }
    // Reaching zero here does not lose the battle; that is decided by the number of fallen bases
    // in BaseIsDestroyed.
    PlayerHealth_ -= h;
    if (PlayerHealth_ > 0.f) hud().setHealth(PlayerHealth_, InitialHealth);
    if (Constants::isSoundOn() && playerHitSound)
        if (auto* src = GetComponent<eng::AudioSource>()) src->PlayOneShot(playerHitSound, 0.7f);
    recordHealth();
}

void GameSceneController::ShowBaseAttack(bool isdestroy, int index) {
    if (isGameOver || isGameCompleted) return;
    hud().ShowGameStatus(isdestroy, index);
    if (baseAttackListener) baseAttackListener(isdestroy, index);
}

void GameSceneController::ShowRepairEffect() {
    if (isGameOver || isGameCompleted) return;
    hud().BaseReparing();
}

void GameSceneController::RefillHealth() {
    if (Players.empty()) return;
    // Bases at exactly 100 count as full and are skipped.
    for (const auto& b : Players)
        // A fallen base (health 0 or less) stays down; only the continue restores it.
        if (b && !b->isDestroyed() && b->health != 100.f) b->Refill_health();
    // Added up again from the bases, because the running total does not know how much each one
    // regained.
    PlayerHealth_ = 0.f;
    for (const auto& b : Players)
        if (b) PlayerHealth_ += b->health;
    hud().SetRisingHealth(PlayerHealth_, InitialHealth);
    recordHealth();
}

void GameSceneController::healthCollectedIncrement() {
    PlayerHealth_ = InitialHealth;
    hud().setHealth(InitialHealth, InitialHealth);
}

void GameSceneController::ShieldBehavious(bool isEnable) {
    if (isEnable) {
        if (shieldObj) shieldObj->SetActive(true);
        if (Constants::isSoundOn())
            if (const eng::ClipPtr* c = randomClip(baseEnableSound))
                eng::AudioSource::PlayClipAtPoint(*c, cameraPosition());
    } else {
        if (shieldObj) shieldObj->SetActive(false);
        if (const eng::ClipPtr* c = randomClip(baseDisableSound))
            eng::AudioSource::PlayClipAtPoint(*c, cameraPosition());
    }
}

// --- firing positions and warnings ---

void GameSceneController::ChangePlayerPos(int val) {
    // Stored before the lookup, so a number that names no position is still kept as the current
    // one; the call then just stops that number's blinking and moves nothing.
    CurrentPlayerPos = val;
    const FiringPositionRow* row = findFiringPosition(val);
    if (!row) {
        hud().Blinking(val, 0);
        return;
    }
    eng::GameObject* target = positionObject(row->position).get();
    if (CurrentPlayer && target)
        CurrentPlayer->transform()->setPosition(target->transform()->position());
    // The gun and the rocket launcher are turned together, so switching weapons after the move
    // keeps the direction. Position -1, for example, finds the right-hand row and turns both to
    // -57.
    for (const auto& aim : {WeaponController_, RocketLauncher}) {
        if (!aim) continue;
        aim->rotationX = row->yaw;
        aim->rotationY = 0.f;
        aim->ChangePosition();
    }
    const size_t limits = size_t(row->limits);
    // If either array is too short for this position, both yaw limits of the previous position
    // stay in force.
    if (WeaponController_ && limits < MinimunX.size() && limits < MaximumX.size()) {
        WeaponController_->minimumX = MinimunX[limits];
        WeaponController_->maximumX = MaximumX[limits];
    }
    const bool centre = row->position == FiringPosition::Centre;
    hud().WeaponSwitcherState(centre ? 1 : 0);
    if (cameraTween) {
        // Only the two ends of the zoom are set here; nothing in this method starts the tween.
        cameraTween->from = row->zoomFrom;
        cameraTween->to = row->zoomTo;
    }
    if (!centre) hud().ShowGun();
    // Arriving answers the warning. Clearing the flag lets StartBlinkingPlayer warn about this
    // position again after the player has left it.
    this->*kBlinkingFlags[limits] = false;
    hud().Blinking(val, 0);
}

// Turns a zone name into a HUD warning, for example "left" into Blinking(1, 1). Unknown names are
// ignored.
void GameSceneController::StartBlinkingPlayer(const std::string& hitloc) {
    const FiringPositionRow* row = findFiringPositionByHit(hitloc);
    if (!row) return;
    bool& flag = this->*kBlinkingFlags[size_t(row->limits)];
    // No warning for the place where the player already stands, and no restart of one that is
    // still blinking, as enemies may report the same zone repeatedly.
    if (CurrentPlayerPos == row->value() || flag) return;
    flag = true;
    hud().Blinking(row->value(), 1);
}

void GameSceneController::PlayPlayerSound() {
    Soundhandler* voices = GameController::Instance()->soundHandler.get();
    if (!voices) return;
    // The centre has male voices, the two side positions female ones.
    if (CurrentPlayerPos == 0)
        voices->PlayMaleVoices();
    else
        voices->PlayFemaleVoices();
}

// --- bombers ---

void GameSceneController::InstantiateBomber(bool isfirstwave) {
    // In the first wave a bomber comes only if the draw gives 1, after 2 seconds; in later waves
    // one is always scheduled, after half a second.
    if (isfirstwave) {
        if (eng::Random::Between(0, 1) == 1) Invoke("SendBomber", 2.f);
    } else {
        Invoke("SendBomber", 0.5f);
    }
}

void GameSceneController::SendBomber() {
    // The conditions run left to right, so the template is checked before it is instantiated, and
    // the spawn is recorded only if an object really came out.
    if (!bomber.empty() && eng::World::current().hasTemplate(bomber) && eng::Instantiate(bomber))
        BattleRecord::noteSpawned(bomber);
}

void GameSceneController::PlayBomberSound(bool isDie) {
    // Needs a camera, unlike the shield sounds, which fall back to the world origin.
    if (!Constants::isSoundOn() || !eng::GameObject::FindWithTag(tags::MainCamera)) return;
    const eng::ClipPtr& clip = isDie ? bomberDieSound : bomberAlertSound;
    if (clip) eng::AudioSource::PlayClipAtPoint(clip, cameraPosition());
}

// --- extras available to scene bindings ---

void GameSceneController::GiveGift() {
    // Pairs of level and gift id: level 4 gives gift 6, while level 5 has no entry and gives
    // nothing.
    static const std::pair<int, int> gifts[] = {{1, 3}, {2, 4}, {3, 1}, {4, 6}, {6, 7}};
    for (auto [level, id] : gifts) {
        if (level != selectedlevel) continue;
        // The preference is kept per mission and level, "level2_3" for level 3 of mission 2, so a
        // level grants its gift once in each mission, and replaying it gives nothing more.
        const std::string key =
            "level" + std::to_string(selectedMission) + "_" + std::to_string(selectedlevel);
        if (eng::Prefs::GetInt(key, 0) == 0) {
            hud().GiveGift(id);
            eng::Prefs::SetInt(key, 1);
        }
    }
}

void GameSceneController::ShowPopUp() {
    const char* text = nullptr;
    switch (selectedlevel) {
        case 2:
            text = "Use Your Bullets Wisely";
            break;
        case 4:
            text = "Upgrade your weapons.!!";
            break;
        case 6:
            text = "Be Quick.!!";
            break;
        case 8:
            text = "Helicopters are there. Destroy it as soon as possible.";
            break;
        case 9:
            text = "Use tool kit to repair you base.";
            break;
        case 11:
            text = "Missiles are limited, utilize them carefully";
            break;
        default:
            // Levels without a hint leave here, so text is never null below.
            return;
    }
    hud().ShowRunTimePopup(std::string(text));
}

void GameSceneController::addCoins(int n) {
    collectedPts += n;
    hud().showCoinsCount(collectedPts);
}

// --- helpers ---

void GameSceneController::recordHealth() {
    // Reads the bases themselves and not the running total. Health below zero counts as zero, so
    // an overkilled base does not eat into the others: 80 and -5 give 80. With no bases the
    // recorded value stays as it is.
    float sum = 0.f;
    for (const auto& b : Players)
        if (b) sum += std::max(b->health, 0.f);
    if (!Players.empty()) BattleRecord::last().health = sum;
}

// Writes outcome, health and kills together so that they describe the same moment. It can run
// several times in a battle, and the last call stands.
void GameSceneController::recordOutcome(const char* result) {
    if (!currentLevelMeta) return;
    recordHealth();
    BattleRecord& r = BattleRecord::last();
    r.result = result;
    r.kills = missionProgress.listOfTask;
}

}  // namespace dm
