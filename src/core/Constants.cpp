/*
 * Goes straight to Prefs on each call and keeps no copy, so a getter reflects what is stored at
 * that moment.
 */
#include "core/Constants.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::Prefs;

bool Constants::isSoundOn() { return Prefs::GetInt(keys::sound, 0) == 0; }
bool Constants::isMusicOn() { return Prefs::GetInt(keys::music, 0) == 0; }
// Takes the stored value, not an on flag: setSound(1) makes isSoundOn() false.
void Constants::setSound(int val) { Prefs::SetInt(keys::sound, val); }
void Constants::setMusic(int val) { Prefs::SetInt(keys::music, val); }
void Constants::setTutorialComplete() { Prefs::SetInt(keys::tutorialCompleted, 1); }
bool Constants::isTutorialCompleted() { return Prefs::GetInt(keys::tutorialCompleted, 0) != 0; }
int Constants::GetCurrentTutorialStep() { return Prefs::GetInt(keys::tutorialStep, 1); }
void Constants::SetCurrentTutorialStep(int s) { Prefs::SetInt(keys::tutorialStep, s); }

}  // namespace dm
