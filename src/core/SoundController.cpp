/*
 * Plays menu and battle music and interface effects through one audio source, with small separate
 * components for voices, battle music and a death sound. Music goes through playMusic, which
 * replaces the source's clip, while effects go through playEffect as one-shots that leave that
 * clip alone. Awake has to run first, because it fetches the source; without one, both helpers do
 * nothing.
 */
#include "core/SoundController.h"

#include "core/Constants.h"
#include "core/GameController.h"
#include "platform/core/Random.h"

namespace dm {

void SoundController::Awake() {
    if (isCreated()) {
        eng::Destroy(gameObject());
    } else {
        isCreated() = true;
        eng::DontDestroyOnLoad(gameObject());
        GameController::Instance()->soundController = this;
    }
    audio = GetComponent<eng::AudioSource>();
}

void SoundController::playMusic(const eng::ClipPtr& clip) {
    if (!audio) return;
    audio->clip = clip;
    audio->Play();
}

void SoundController::playEffect(const eng::ClipPtr& clip) {
    if (audio && clip) audio->PlayOneShot(clip);
}

void SoundController::PlayMainMenuMusic() {
    if (Constants::isMusicOn()) playMusic(mainMenuBg);
}
void SoundController::PlayInGameMusic() {
    if (Constants::isMusicOn()) playMusic(inGameBgMusic);
}
void SoundController::PlayIntroMusic() {
    if (Constants::isMusicOn()) playMusic(IntroBg);
}
void SoundController::StopIntroMusic() {
    if (!audio) return;
    audio->clip = mainMenuBg;
    if (Constants::isMusicOn()) audio->Play();
}
void SoundController::StopMusic() {
    if (audio) audio->Stop();
}
void SoundController::Click() {
    // Static, so a screen needs no reference to the controller. Without a registered controller
    // the click is skipped.
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

void SoundController::PlayButtonClick() {
    if (Constants::isSoundOn()) playEffect(buttonClickClip);
}
void SoundController::PlayGameOver() {
    if (Constants::isSoundOn()) playEffect(gameOverClip);
}
void SoundController::PlayStoreProduct() {
    if (Constants::isSoundOn()) playEffect(consumeStoreProduct);
}
void SoundController::PlaySliencerSound() {
    if (Constants::isSoundOn()) playEffect(SliencerBarSound);
}

void Soundhandler::Awake() {
    GameController::Instance()->soundHandler = this;
}

namespace {
void playRandom(const std::vector<eng::ClipPtr>& clips, eng::AudioSource* src) {
    // An empty list has to be caught here, since no index would be valid for it.
    if (!Constants::isSoundOn() || clips.empty() || !src) return;
    // This relies on the integer Range leaving out its upper bound: with three clips it must give
    // 0, 1 or 2.
    src->PlayOneShot(clips[size_t(eng::Random::Range(0, int(clips.size())))]);
}
}  // namespace

void Soundhandler::PlayMaleVoices() {
    playRandom(maleVoices, audioSourceForVoices.get());
}
void Soundhandler::PlayFemaleVoices() {
    playRandom(femaleVoices, audioSourceForVoices.get());
}

void ingame_music::Start() {
    if (auto* src = GetComponent<eng::AudioSource>()) src->Play();
}

void ingame_music::change_music(int i) {
    auto* src = GetComponent<eng::AudioSource>();
    if (!src) return;
    src->Stop();
    // Any number other than 1 selects clip2, so 0 and 2 give the same music.
    src->clip = i == 1 ? clip1 : clip2;
    src->Play();
}

void PlayDieSound::Awake() {
    source = GetComponent<eng::AudioSource>();
    // DieSound has to be set before Awake runs, because this is the one place that plays it.
    if (source && Constants::isSoundOn() && DieSound) source->PlayOneShot(DieSound);
}

}  // namespace dm
