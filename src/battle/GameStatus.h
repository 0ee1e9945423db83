#pragma once
// The status panel of a battle: the start alert, base damage and repair messages, each with
// a voice clip and a caption.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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
    // Brings the banner in (its own tweens forward).
    void OnEnable() override;
    // The start alert.
    void StartMessage();
    // A base-attack message (index as sent by the bases).
    void ShowText(bool isBaseDown, int index);
    // The repair announcement.
    void RepairingHealthDialogue();
    // Takes the banner out (its tweens backwards) and hides the panel once they end.
    void PlayReverse();
    // Hides the panel.
    void HidePanel();

  private:
    // Room left round the caption's text, and the smallest card, in canvas units.
    static constexpr glm::vec2 kPadding{56.f, 18.f}, kSmallest{320.f, 72.f};
    struct LaidOut {
        glm::vec2 card{0.f};    // the card's size in the layout: the largest it gets
        glm::vec2 margin{0.f};  // how much larger the card is than the caption's rect
    };
    std::optional<LaidOut> laidOut_;

    eng::GameObject* firstChild();
    // Plays the banner's way in.
    void slideIn();
    // Sizes the card for the caption it now shows.
    void fitToText();
};

}  // namespace dm
