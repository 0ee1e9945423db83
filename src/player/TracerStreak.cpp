#include "player/TracerStreak.h"

#include <algorithm>

namespace dm {

void TracerStreak::Start() {
    eng::Transform* round = transform()->parent();
    from_ = round ? round->position() : transform()->position();
    stretch();
}

void TracerStreak::LateUpdate() {
    if (!full_) stretch();
}

void TracerStreak::stretch() {
    eng::Transform* round = transform()->parent();
    const glm::vec3 at = round ? round->position() : transform()->position();
    const float k = std::clamp(glm::distance(at, from_) / std::max(length, 1e-3f), 0.02f, 1.f);
    full_ = k >= 1.f;
    transform()->setLocalScale({1.f, 1.f, k});
}

}  // namespace dm
