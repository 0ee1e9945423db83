#include "battle/IntroCompleteScript.h"

namespace dm {

void IntroCompleteScript::OnEnable() {
    // to do
}

void IntroCompleteScript::startScene() {
    // to do
}

}  // namespace dm
