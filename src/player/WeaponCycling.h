#pragma once
// What the two keyboard weapon cyclers share: one weapon shown at a time, a label of the
// current weapon with the key help, and the take-out / take-in step to the next weapon.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm::weapon_cycling {

using WeaponList = std::vector<eng::Ref<eng::GameObject>>;

// Hides every weapon, then shows the current one and sends it "TakeIn".
void showOnly(const WeaponList& weapons, int index);
// Draws "[ i / n ] : name" and the four key help lines with the named skin style.
void drawLabels(const WeaponList& weapons, int index, const std::string& style);
// Sends "TakeOut" to the current weapon, waits the time takeOutTime gives for it, then moves
// index by step (wrapping) and shows that weapon with "TakeIn". The sequence belongs to the
// cycler that owns weapons and index, and stops with it.
eng::Sequence cycle(WeaponList& weapons, int& index, int step,
                    std::function<float(eng::GameObject*)> takeOutTime);

}  // namespace dm::weapon_cycling
