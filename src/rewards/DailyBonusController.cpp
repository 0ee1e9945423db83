/*
 * Fixes the prize first and animates afterwards. DailyBonusController::ChoiceRandom sorts
 * BonusItems, stores the drawn index and id, and starts RotateToAngle, which finishes by calling
 * EndRandomChoice to hand the id to DailySpinUIController. A caller may read id as soon as
 * ChoiceRandom returns true, while spinning stays set until the wheel stops.
 */
#include "rewards/DailyBonusController.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/time/Time.h"
#include "rewards/DailySpinUIController.h"

namespace dm {

int ProbabilityController::GetRandom(const std::vector<float>& p, float r01, std::string* error) {
    float sum = 0.f;
    for (float x : p) sum += x;
    // Chances that add up to a whole in single precision may come out a hair above it.
    if (sum > 1.f + 1e-5f) {
        if (error) *error = "Overall probability is greater than 1";
        return -1;
    }
    // Scaling by sum lets chances below a whole still share the entire draw. With chances 0.5,
    // 0.3, 0.2 and r01 = 0.6, r starts at 0.6, 0.5 does not cover it, and 0.3 covers the remaining
    // 0.1, giving index 1.
    float r = r01 * sum;
    for (size_t i = 0; i < p.size(); ++i) {
        if (r <= p[i]) return int(i);
        r -= p[i];
    }
    // Rounding can leave a sliver of r, which goes to the last segment; an empty list gives -1
    // here.
    return int(p.size()) - 1;
}

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items, std::string* error) {
    std::stable_sort(items.begin(), items.end(),
                     [](const BonusItem& a, const BonusItem& b) { return a.CompareTo(b) > 0; });
    std::vector<float> p;
    p.reserve(items.size());
    for (const BonusItem& b : items) p.push_back(b.Percent());
    return GetRandom(p, eng::Random::value(), error);
}

bool DailyBonusController::ChoiceRandom(bool regular) {
    std::string why;
    const int drawn = ProbabilityController::ChoiceRandom(BonusItems, &why);
    if (drawn < 0) {
        eng::Log::error("the wheel cannot draw: " + (why.empty() ? "it has no segment" : why));
        return false;
    }
    BonusGanado = drawn;
    isRegularSpin = regular;
    id = BonusItems[size_t(drawn)].ID;
    const float a = Arrow ? Arrow->localEulerAngles().z : 0.f;
    const int k = eng::Random::Range(5, 9);
    // The start angle cancels out: a = 90, k = 5 and Angle = 45 give a target of 1845, a turn of
    // 1755 that rests at 45.
    const float target = a + (float(k) * 360.f - a) + BonusItems[size_t(drawn)].Angle;
    spinning = true;
    eng::Ref<DailyBonusController> self(this);
    StartSequence(RotateToAngle({0, 0, 1}, a, target, 2.f, [self] {
        if (self) self->EndRandomChoice();
    }));
    return true;
}

eng::Sequence DailyBonusController::RotateToAngle(glm::vec3 axis, float currentAngle,
                                                  float targetAngleValue, float speed,
                                                  std::function<void()> endFired) {
    const int n = std::max(1, int(BonusItems.size()));
    const float tickStep = float(360 / n);
    float tick = currentAngle + tickStep;
    for (;;) {
        // The step shrinks with the remaining way, so the wheel slows down. The added speed keeps
        // it from fading to nothing, because the loop ends only when a step passes the target.
        const float step =
            ((targetAngleValue - currentAngle) + speed) * eng::Time::deltaTime() * 0.5f;
        const float next = currentAngle + step;
        if (next > targetAngleValue) {
            if (Arrow) Arrow->Rotate(axis * (targetAngleValue - currentAngle));
            if (endFired) endFired();
            co_return;
        }
        currentAngle = next;
        if (currentAngle >= tick) {
            if (SpineSound && Constants::isSoundOn())
                eng::AudioSource::PlayClipAtPoint(SpineSound, glm::vec3(0.f));
            tick += tickStep;
        }
        if (Arrow) Arrow->Rotate(axis * step);
        co_await eng::Wait::seconds(0.02f);
    }
}

void DailyBonusController::EndRandomChoice() {
    // Cleared before the screen is told, because ButtonPressed refuses to play while it is set.
    spinning = false;
    if (ChoiceEndedSound && Constants::isSoundOn())
        eng::AudioSource::PlayClipAtPoint(ChoiceEndedSound, glm::vec3(0.f));
    if (auto* screen = eng::FindObjectOfType<DailySpinUIController>(true))
        screen->spinComplete(id, isRegularSpin);
}

float DailyBonusController::restingAngle() const {
    if (!Arrow) return 0.f;
    float z = std::fmod(Arrow->localEulerAngles().z, 360.f);
    return z < 0.f ? z + 360.f : z;
}

int DailyBonusController::segmentAt(float angle) const {
    int best = -1;
    float bestGap = 1e9f;
    for (size_t i = 0; i < BonusItems.size(); ++i) {
        // Shortest way round the circle: 350 against 10 gives 880, then 160 after fmod, and so a
        // gap of 20 instead of 340.
        float gap = std::fabs(std::fmod(angle - BonusItems[i].Angle + 540.f, 360.f) - 180.f);
        if (gap < bestGap) {
            bestGap = gap;
            best = int(i);
        }
    }
    return best;
}

}  // namespace dm
