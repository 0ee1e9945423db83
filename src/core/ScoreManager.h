#pragma once
// Points earned for kills in a battle; the level-complete screen turns them into coins.
#include "core/RunState.h"
#include "platform/scene/World.h"

namespace dm {

class ScoreManager : public eng::Behaviour {
  public:
    int totalScore = 0;
    int totalCoinsEarned = 0;
    int enemyPoints = 50;
    int tankPoints = 150;
    int heliPoints = 150;
    int destructionPoints = 30;
    int enemyPtsEarned = 0;
    int tankPtsEarned = 0;
    int heliPtsEarned = 0;
    int destructionPtsEarned = 0;
    // The first instance has registered (for the run).
    static bool& isCreated() { return RunState::current().scoreManagerCreated; }

    // Registers the first instance (which survives loads); a duplicate removes its object.
    void Awake() override;
    // Zeroes the battle's counters and sets the points per kill for the selected level.
    void SetScoresAccordingToLevel();
    // Books one counted kill of a kind (0 soldier, 1 tank, 2 helicopter).
    void SetScores(int enemyType);
    // What a kill of this kind earns (0 soldier, 1 vehicle, 2 aircraft; 0 for another).
    int pointsFor(int enemyType) const;
    // Sums the earned points; the coins equal the total.
    void calculateScores();
    int getTotalScore() const { return totalScore; }
    int getTotalCoinsEarned() const { return totalCoinsEarned; }
};

}  // namespace dm
