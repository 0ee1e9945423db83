#include "battle/ShieldDetection.h"

namespace dm {

void ShieldDetection::OnCollisionEnter(const eng::Collision& /*collision*/) {
    // to do
}

}  // namespace dm
