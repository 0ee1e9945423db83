#pragma once
// The prize wheel: a weighted draw picks the segment first, then the wheel turns a few whole
// times and comes to rest with that segment under the pointer, ticking once per segment
// passed.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"

namespace dm {

// One segment of the wheel.
struct BonusItem {
    int ID = 0;                      // reward identifier 1 to 8
    float ProbabilityPercent = 0.f;  // chance in percent
    float Angle = 0.f;               // wheel angle at which the segment rests under the pointer
    float Percent() const { return ProbabilityPercent / 100.f; }
    // Orders by Percent: -1, 0 or 1.
    int CompareTo(const BonusItem& o) const {
        return Percent() < o.Percent() ? -1 : (Percent() > o.Percent() ? 1 : 0);
    }
};

class ProbabilityController {
  public:
    // Sorts items by chance, largest first (in place), and draws an index of the sorted
    // list; -1 for an empty list or chances above a whole (error says why).
    static int ChoiceRandom(std::vector<BonusItem>& items, std::string* error = nullptr);
    // Draws an index from the chances p with the uniform value r01 in [0, 1]: r = r01 * sum,
    // the first index whose chance covers what is left of r, else the last one. -1 and
    // "Overall probability is greater than 1" when the chances add up to more than 1.
    static int GetRandom(const std::vector<float>& p, float r01, std::string* error = nullptr);
};

class DailyBonusController : public eng::Behaviour {
  public:
    std::vector<BonusItem> BonusItems;  // the segments (sorted by the first draw)
    eng::Ref<eng::Transform> Arrow;     // what turns: the wheel
    eng::ClipPtr SpineSound;            // tick per segment passed
    eng::ClipPtr ChoiceEndedSound;      // the wheel stops
    int BonusGanado = -1;               // index of the drawn segment
    bool isRegularSpin = false;         // a free spin
    int id = 0;                         // the drawn segment's reward identifier
    bool spinning = false;              // the wheel is turning

    // Draws a segment and starts turning the wheel to it; false (nothing turns) when the draw
    // fails.
    bool ChoiceRandom(bool regular);
    // Turns Arrow about axis from currentAngle to targetAngleValue, slowing down on the way,
    // then runs endFired.
    eng::Sequence RotateToAngle(glm::vec3 axis, float currentAngle, float targetAngleValue,
                                float speed, std::function<void()> endFired);
    // The wheel has stopped: the end sound, and the wheel screen hears of the result.
    void EndRandomChoice();
    // The wheel's angle now (degrees, 0 to under 360).
    float restingAngle() const;
    // The segment under the pointer at a wheel angle (its index in BonusItems), -1 when none.
    int segmentAt(float angle) const;
};

}  // namespace dm
