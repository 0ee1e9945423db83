#pragma once
// The status panel of a battle: the start alert, base damage and repair messages, each with
// a voice clip and a caption.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

// One voice set: clip n belongs to base-attack message n.
struct BaseSounds {
    std::vector<eng::ClipPtr> sounds;  // the set's clips
};

class GameStatus : public eng::Behaviour {
    ENG_METHODS(GameStatus, eng::Behaviour) {
        t.add("PlayReverse", &GameStatus::PlayReverse);
        t.add("HidePanel", &GameStatus::HidePanel);
    }

    eng::Ref<eng::UIText> GameStatusLabel;     // the caption
    std::vector<std::string> GameStatusTexts;  // caption of each base-attack message
    std::vector<BaseSounds> BaseVoices;        // voice sets, one chosen per message
    std::vector<eng::ClipPtr> RepairVoices;    // repair announcements
    eng::Ref<eng::AudioSource> audioSource;  // source on the panel's root, found on the first frame
    int rand = 0;                            // voice set in use

    // Finds the audio source on the panel's root.
    void Start() override;
    // Slides the panel's first child in.
    void OnEnable() override;
    // The start alert.
    void StartMessage();
    // A base-attack message (index as sent by the bases).
    void ShowText(bool isBaseDown, int index);
    // The repair announcement.
    void RepairingHealthDialogue();
    // Slides the panel out and hides it 1.5 s later.
    void PlayReverse();
    // Hides the panel.
    void HidePanel();

  private:
    eng::GameObject* firstChild();
    // Plays the caption's slide-in.
    void slideIn();
};

}  // namespace dm
