/*
 * Keeps the index of the gun on show, answers level and price questions for it from the
 * preferences and price tables, and moves the gun models. Paging switches models on and off, and a
 * model's GunsRotate resets its pose when enabled. A property request passes from the screen
 * through the handler to GunsRotate, whose Update glides the model to the matching view. Back at
 * rest, the model sends a request the other way, through the handler to the screen, to hide the
 * buy button.
 */
#include "store/WeaponHandler.h"

#include <cmath>

#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "store/StoreWeaponUiController.h"

namespace dm {

namespace {

// For the list {100, 200, 300}, level 0 costs 100 and level 2 costs 300; level 3 is past the end
// and gives -1. Zero remains a real price, so callers test for a negative value.
int priceAt(const std::vector<int>& table, int level) {
    return level >= 0 && size_t(level) < table.size() ? table[size_t(level)] : -1;
}

// Turns an angle towards a target by at most step degrees, the shortest way round.
float moveTowardsAngle(float from, float to, float step) {
    // From 350 to 10 the difference is -340, which becomes +20, so the turn goes forward through
    // 360. The result is not wrapped: it ends at 370, the same heading as 10.
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    if (std::fabs(delta) <= step) return from + delta;
    return from + (delta > 0.f ? step : -step);
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Within one step the target itself is returned, which prevents overshoot; the zero test keeps
    // the division below from meeting a zero length.
    if (len <= step || len == 0.f) return to;
    return from + d / len * step;
}

}  // namespace

void WeaponHandler::Awake() {
    if (!refStoreweaponuiController)
        refStoreweaponuiController = eng::FindObjectOfType<StoreWeaponUiController>(true);
}

// Gives null for an index without a price entry, which the price getters report as -1, just like a
// property at its top level.
const WeaponHandler::Prices* WeaponHandler::current() const {
    if (CurrentweaponIndex < 0 || size_t(CurrentweaponIndex) >= UpdateAmoPrices.size())
        return nullptr;
    return &UpdateAmoPrices[size_t(CurrentweaponIndex)];
}

// Levels are stored per gun index, and a gun with nothing stored starts at 0. Reordering the guns
// would therefore attach saved levels to different models.
int WeaponHandler::DamageTillNow() const {
    return eng::Prefs::GetInt(keys::gunDamage(CurrentweaponIndex), 0);
}
int WeaponHandler::CriticalTillNow() const {
    return eng::Prefs::GetInt(keys::gunCritical(CurrentweaponIndex), 0);
}
int WeaponHandler::AccuracyTillNow() const {
    return eng::Prefs::GetInt(keys::gunAccuracy(CurrentweaponIndex), 0);
}

int WeaponHandler::GetCurrent_DamagePrice() const {
    const Prices* p = current();
    return p ? priceAt(p->Damage, DamageTillNow()) : -1;
}
int WeaponHandler::GetCurrent_CriticalPrice() const {
    const Prices* p = current();
    return p ? priceAt(p->Critical, CriticalTillNow()) : -1;
}
int WeaponHandler::GetCurrent_Accuracyprice() const {
    const Prices* p = current();
    return p ? priceAt(p->Accuracy, AccuracyTillNow()) : -1;
}

// Adds one level without checking the top, so the caller has to rule out a negative price first,
// as CheckCash does. The current level is read through the batch, and nothing is stored until the
// caller commits.
void WeaponHandler::LevelUp(int part, eng::PrefsBatch& batch) const {
    const int g = CurrentweaponIndex;
    const std::string key = part == 0   ? keys::gunDamage(g)
                            : part == 1 ? keys::gunCritical(g)
                                        : keys::gunAccuracy(g);
    batch.SetInt(key, batch.GetInt(key, 0) + 1);
}

void WeaponHandler::SetCurrent_DamagePrice() {
    eng::Prefs::SetInt(keys::gunDamage(CurrentweaponIndex), DamageTillNow() + 1);
}
void WeaponHandler::SetCurrent_CriticalPrice() {
    eng::Prefs::SetInt(keys::gunCritical(CurrentweaponIndex), CriticalTillNow() + 1);
}
void WeaponHandler::SetCurrent_AccuracyPrice() {
    eng::Prefs::SetInt(keys::gunAccuracy(CurrentweaponIndex), AccuracyTillNow() + 1);
}

void WeaponHandler::show(int from, int to) {
    auto model = [this](int i) -> eng::GameObject* {
        return i >= 0 && size_t(i) < TotalGuns.size() ? TotalGuns[size_t(i)].get() : nullptr;
    };
    if (eng::GameObject* g = model(to)) g->SetActive(true);
    // With a single gun, paging returns to the same index, and switching off the old model would
    // hide the one just shown.
    if (from != to)
        if (eng::GameObject* g = model(from)) g->SetActive(false);
}

void WeaponHandler::NextGun() {
    if (TotalGuns.empty()) return;
    const int was = CurrentweaponIndex;
    CurrentweaponIndex += 1;
    // With three guns, index 2 steps to 3 and wraps to 0.
    if (CurrentweaponIndex >= int(TotalGuns.size())) CurrentweaponIndex = 0;
    show(was, CurrentweaponIndex);
}

void WeaponHandler::PreviousGun() {
    if (TotalGuns.empty()) return;
    const int was = CurrentweaponIndex;
    CurrentweaponIndex -= 1;
    // With three guns, index 0 steps to -1 and wraps to 2. The empty-list return above keeps -1
    // from being stored.
    if (CurrentweaponIndex < 0) CurrentweaponIndex = int(TotalGuns.size()) - 1;
    show(was, CurrentweaponIndex);
}

// A model without a GunsRotate ignores the request; a negative index fails the bounds test because
// the cast makes it huge.
void WeaponHandler::ShowDamageMovement() {
    if (size_t(CurrentweaponIndex) < TotalGuns.size() && TotalGuns[size_t(CurrentweaponIndex)])
        if (auto* r = TotalGuns[size_t(CurrentweaponIndex)]->GetComponent<GunsRotate>())
            r->DamagePress();
}
void WeaponHandler::ShowCriticalMovement() {
    if (size_t(CurrentweaponIndex) < TotalGuns.size() && TotalGuns[size_t(CurrentweaponIndex)])
        if (auto* r = TotalGuns[size_t(CurrentweaponIndex)]->GetComponent<GunsRotate>())
            r->CriticalPress();
}
void WeaponHandler::ShowAccurateMovement() {
    if (size_t(CurrentweaponIndex) < TotalGuns.size() && TotalGuns[size_t(CurrentweaponIndex)])
        if (auto* r = TotalGuns[size_t(CurrentweaponIndex)]->GetComponent<GunsRotate>())
            r->AccuratePress();
}

void WeaponHandler::OffBuyButton() {
    if (refStoreweaponuiController) refStoreweaponuiController->OffBuyButton();
}

// --- the showcase motion ---

void GunsRotate::Awake() {
    refWeaponHandler = eng::FindObjectOfType<WeaponHandler>(true);
    // This is a copy of the list, so later changes to the handler's Positions do not reach this
    // model.
    if (refWeaponHandler) MovingPosition = refWeaponHandler->Positions;
    initPos = transform()->position();
    const glm::vec3 e = transform()->eulerAngles();
    Xpos = e.x;
    Ypos = e.y;
    Zpos = e.z;
    angles_ = e;
}

// Relies on Awake having recorded the creation pose. Clearing once makes the next Update at rest
// hide the buy button, which covers paging to another gun.
void GunsRotate::OnEnable() {
    IsDamage = IsCritical = IsAccurate = false;
    once = false;
    angles_ = {Xpos, Ypos, Zpos};
    transform()->setPosition(initPos);
    transform()->setEulerAngles(angles_);
}

void GunsRotate::Update() {
    const float dt = eng::Time::deltaTime();
    auto anchor = [this](size_t i) -> eng::Transform* {
        return i < MovingPosition.size() ? MovingPosition[i].get() : nullptr;
    };
    // Speeds are per second: in a 0.02 s frame the model moves up to 1.4 units and its heading
    // turns up to 3 degrees. Without an anchor for the view it still turns, but stays where it is.
    auto present = [&](size_t view, glm::vec3 target) {
        if (eng::Transform* a = anchor(view))
            transform()->setPosition(
                moveTowards(transform()->position(), a->position(), 70.f * dt));
        angles_.x = moveTowardsAngle(angles_.x, target.x, 20.f * dt);
        angles_.y = moveTowardsAngle(angles_.y, target.y, 150.f * dt);
        angles_.z = moveTowardsAngle(angles_.z, target.z, 30.f * dt);
    };
    if (IsDamage) {
        present(1, {7.5f, 225.f, 12.5f});
    } else if (IsCritical) {
        present(2, {2.5f, 260.f, 12.5f});
    } else if (IsAccurate) {
        present(3, {4.5f, 260.f, 15.f});
    } else {
        // At rest the model returns to anchor 0 and levels out while its heading drops half a
        // degree per Update. Adding 360 before the remainder brings a negative heading back into
        // range: -100 left by a presented view becomes 259.5.
        if (eng::Transform* a = anchor(0))
            transform()->setPosition(
                moveTowards(transform()->position(), a->position(), 100.f * dt));
        angles_.x = moveTowardsAngle(angles_.x, 0.f, 20.f * dt);
        angles_.z = moveTowardsAngle(angles_.z, 0.f, 30.f * dt);
        // Spins about the downward vertical through the model: the heading turns back.
        angles_.y = std::fmod(angles_.y - 0.5f + 360.f, 360.f);
        // One call per return to rest is enough; repeating it would clear the screen's buyPrice on
        // each frame.
        if (!once) {
            if (refWeaponHandler) refWeaponHandler->OffBuyButton();
            once = true;
        }
    }
    transform()->setEulerAngles(angles_);
}

void GunsRotate::press(bool& flag) {
    // flag refers to one of the three members cleared next, so its new value is worked out first.
    // With damage showing, a critical press switches views, while another damage press leaves all
    // three false and sends the model to rest.
    const bool now = !flag;
    IsDamage = IsCritical = IsAccurate = false;
    flag = now;
    if (!flag) once = false;
}

void GunsRotate::DamagePress() {
    press(IsDamage);
}
void GunsRotate::CriticalPress() {
    press(IsCritical);
}
void GunsRotate::AccuratePress() {
    press(IsAccurate);
}

}  // namespace dm
