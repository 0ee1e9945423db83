/*
 * Shows and flips the music and sound switches. The stored values run opposite to intuition: 0
 * means on and 1 means off, while show() takes a plain true for on. Start draws the saved state,
 * and each press then reads the setting, redraws the switch and stores the opposite.
 */
#include "frontend/SettingsUIController.h"

#include "core/Constants.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace dm {
using namespace eng;

void SettingsUIController::show(UIImage* img, UIText* label, bool on) {
    if (img) img->sprite = onOffSprite[on ? 0 : 1];
    if (label) label->text = on ? "ON" : "OFF";
}

void SettingsUIController::setBtns() {
    if (Prefs::HasKey(keys::music)) {
        show(Music.get(), musicState.get(), Constants::isMusicOn());
    } else {
        // A first run has no key, so 0 is written and the switch shows on without reading it back.
        Constants::setMusic(0);
        show(Music.get(), musicState.get(), true);
    }
    if (Prefs::HasKey(keys::sound)) {
        show(Sound.get(), soundState.get(), Constants::isSoundOn());
    } else {
        Constants::setSound(0);
        show(Sound.get(), soundState.get(), true);
    }
}

void SettingsUIController::MusicClicked() {
    SoundController* sc = GameController::Instance()->soundController.get();
    if (Constants::isMusicOn()) {
        show(Music.get(), musicState.get(), false);
        // Stored before the sound controller is called, so anything it runs reads the new value.
        // Without a controller the setting still changes.
        Constants::setMusic(1);
        if (sc) sc->StopMusic();
    } else {
        show(Music.get(), musicState.get(), true);
        Constants::setMusic(0);
        if (sc) sc->PlayMainMenuMusic();
    }
}

void SettingsUIController::SoundClicked() {
    if (Constants::isSoundOn()) {
        show(Sound.get(), soundState.get(), false);
        Constants::setSound(1);
    } else {
        show(Sound.get(), soundState.get(), true);
        Constants::setSound(0);
    }
}

void SettingsUIController::SettingBtnsClicked(const std::string& action) {
    if (action != "Back") return;
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
    if (auto* h = FindObjectOfType<UIScreensHandler>(true)) h->setScreen(screen::MainMenu);
}

void SettingsUIController::BackPressed() {
    if (Constants::isSoundOn() && clickClip) {
        AudioSource* own = GetComponent<AudioSource>();
        if (own) own->PlayOneShot(clickClip, 1.f);
    }
    // The click plays from a source on this same object, so destroying it at once would cut the
    // sound off.
    Destroy(gameObject(), 0.1f);
}

}  // namespace dm
