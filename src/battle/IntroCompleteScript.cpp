#include "battle/IntroCompleteScript.h"

#include "hud/UIController.h"

namespace dm {

void IntroCompleteScript::OnEnable() {
    Invoke("startScene", 11.f);
}

void IntroCompleteScript::startScene() {
    if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->ButtonClicks("SkipIntro");
}

}  // namespace dm
