#include "infantry/JustDie.h"

namespace dm {

void JustDie::Start() {
    // to do
}

void JustDie::NowDie() {
    // to do
}

}  // namespace dm
