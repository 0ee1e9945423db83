#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

float distanceGain(float distance, float minDistance, float maxDistance) {
    if (std::isnan(distance)) return 0.f;  // a broken position is not heard rather than blaring
    if (distance <= minDistance) return 1.f;
    if (distance > maxDistance) return 0.f;
    return std::max(0.f, minDistance / distance);
}

}  // namespace eng
