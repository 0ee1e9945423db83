/*
 * Keeps the points of one battle in a component that outlives scene loads and is reached through
 * GameController. SetScoresAccordingToLevel has to run before the first kill, because it clears
 * the counters and picks the points per kill. SetScores then adds to one counter per kind, and
 * calculateScores sums the counters into the total and the coins.
 */
#include "core/ScoreManager.h"

#include "core/GameController.h"

namespace dm {

void ScoreManager::Awake() {
    // The flag lives in the run state, not in this object, so a copy from a later scene finds it
    // set and leaves before it can replace the registered manager.
    if (isCreated()) {
        eng::Destroy(gameObject());
        return;
    }
    isCreated() = true;
    eng::DontDestroyOnLoad(gameObject());
    GameController::Instance()->scoreManager = this;
}

void ScoreManager::SetScoresAccordingToLevel() {
    totalScore = 0;
    totalCoinsEarned = 0;
    enemyPtsEarned = tankPtsEarned = heliPtsEarned = destructionPtsEarned = 0;
    int level = GameController::Instance()->SelectedLevel;
    if (level >= 1 && level <= 5) {
        enemyPoints = 20, tankPoints = 30, heliPoints = 35, destructionPoints = 30;
    } else if (level >= 6 && level <= 9) {
        enemyPoints = 30, tankPoints = 40, heliPoints = 45, destructionPoints = 40;
    } else if (level >= 10 && level <= 12) {
        enemyPoints = 30, tankPoints = 50, heliPoints = 55, destructionPoints = 40;
    }
    // Levels 13 to 15 keep the points of the previous battle of this run.
}

void ScoreManager::SetScores(int enemyType) {
    // The total stays zero until calculateScores runs again: two tanks on level 1 book 30 + 30,
    // and the sum is then 60.
    totalScore = 0;
    if (enemyType == 2)
        heliPtsEarned += heliPoints;
    else if (enemyType == 1)
        tankPtsEarned += tankPoints;
    else if (enemyType == 0)
        enemyPtsEarned += enemyPoints;
}

int ScoreManager::pointsFor(int enemyType) const {
    return enemyType == 0   ? enemyPoints
           : enemyType == 1 ? tankPoints
           : enemyType == 2 ? heliPoints
                            : 0;
}

void ScoreManager::calculateScores() {
    totalScore = enemyPtsEarned + tankPtsEarned + heliPtsEarned + destructionPtsEarned;
    totalCoinsEarned = totalScore;
}

}  // namespace dm
