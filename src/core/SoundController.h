#pragma once
// The persistent audio object: menu and battle music and the shared interface effects,
// all on one source. Each play asks the sound or music setting at the moment it plays.
#include <vector>

#include "core/RunState.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class SoundController : public eng::Behaviour {
  public:
    // The first instance has registered (for the run).
    static bool& isCreated() { return RunState::current().soundControllerCreated; }
    eng::Ref<eng::AudioSource> audio;
    eng::ClipPtr mainMenuBg;
    eng::ClipPtr inGameBgMusic;
    eng::ClipPtr IntroBg;
    eng::ClipPtr buttonClickClip;
    eng::ClipPtr gameOverClip;
    eng::ClipPtr consumeStoreProduct;
    eng::ClipPtr SliencerBarSound;

    // Keeps the first instance (surviving loads, registered in the game state); a later
    // one destroys its object. Either way the object's audio source is taken.
    void Awake() override;
    void PlayMainMenuMusic();
    void PlayInGameMusic();
    void PlayIntroMusic();
    // Goes back to the menu clip (set even with music off), playing it when music is on.
    void StopIntroMusic();
    void StopMusic();
    void PlayButtonClick();
    // The button click of the run's sound controller, when there is one.
    static void Click();
    void PlayGameOver();
    void PlayStoreProduct();
    void PlaySliencerSound();

  private:
    void playMusic(const eng::ClipPtr& clip);
    void playEffect(const eng::ClipPtr& clip);
};

// The player character's voice lines in the battle.
class Soundhandler : public eng::Behaviour {
  public:
    std::vector<eng::ClipPtr> maleVoices;
    std::vector<eng::ClipPtr> femaleVoices;
    eng::Ref<eng::AudioSource> audioSourceForVoices;
    eng::ClipPtr btn_click;
    eng::ClipPtr enemyDie;

    // Registers itself as the game state's voice handler.
    void Awake() override;
    // One random male / female line, when sound is on.
    void PlayMaleVoices();
    void PlayFemaleVoices();
    // Called by the controller switch buttons; they stay silent.
    void PlayclickSound() {}
    void PlayenemyDieSound() {}
};

// An optional music player of a battle scene; it does not consult the music setting.
class ingame_music : public eng::Behaviour {
  public:
    eng::ClipPtr clip1;
    eng::ClipPtr clip2;
    void Start() override;
    // Switches to clip1 (i == 1) or clip2 and plays it.
    void change_music(int i);
};

// Plays a death sound when its object is created.
class PlayDieSound : public eng::Behaviour {
  public:
    eng::ClipPtr DieSound;
    eng::Ref<eng::AudioSource> source;
    void Awake() override;
};

}  // namespace dm
