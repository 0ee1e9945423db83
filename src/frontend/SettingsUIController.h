#pragma once
// The settings screen: music and sound effects on and off. Each switch stores its setting
// at once; music starts or stops at once, effects ask the setting each time they play.
#include <array>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

class SettingsUIController : public eng::Behaviour {
  public:
    std::array<std::string, 2> onOffSprite{"circle", "ring"};  // 0 on, 1 off
    eng::Ref<eng::UIImage> Music;
    eng::Ref<eng::UIImage> Sound;
    eng::Ref<eng::UIText> musicState;  // "ON" / "OFF" beside the switch
    eng::Ref<eng::UIText> soundState;
    eng::ClipPtr clickClip;
    eng::Ref<eng::AudioSource> source;

    void Start() override { setBtns(); }
    // Shows the stored settings; a missing one is stored as on.
    void setBtns();
    void MusicClicked();
    void SoundClicked();
    // "Back": the click and the main menu.
    void SettingBtnsClicked(const std::string& action);
    // The own click (when sound is on), then the object goes.
    void BackPressed();

  private:
    void show(eng::UIImage* img, eng::UIText* label, bool on);
};

}  // namespace dm
