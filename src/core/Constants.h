#pragma once
// Static helpers for the sound, music and tutorial settings. For sound and music the stored
// value 0 means "on" and any other value "off"; a missing key counts as on.

namespace dm {

class Constants {
public:
    // True when "sound" (default 0) equals 0.
    static bool isSoundOn();
    // True when "music" (default 0) equals 0.
    static bool isMusicOn();
    // Stores "sound".
    static void setSound(int val);
    // Stores "music".
    static void setMusic(int val);
    // Stores "tutorialCompleted" = 1.
    static void setTutorialComplete();
    // True when "tutorialCompleted" (default 0) is not 0.
    static bool isTutorialCompleted();
    // "tutorialStep", default 1.
    static int GetCurrentTutorialStep();
    // Stores "tutorialStep".
    static void SetCurrentTutorialStep(int s);
};

}  // namespace dm
