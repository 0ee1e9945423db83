/*
 * Runs one reusable yes/no dialog. Each preset passes its texts and a positive action to
 * SetPopUpDetails, which swaps the button listeners, fills the texts and only then shows the
 * dialog. An empty action falls back to the callbacks that click and hide it. The static instance
 * is set in Start, so other code finds it empty before that and has to test it.
 */
#include "frontend/MainMenuPopUp.h"

#include "core/GameConfig.h"
#include "core/GameController.h"
#include "core/SoundController.h"
#include "platform/os/Address.h"
#include "platform/scene/World.h"

namespace dm {
using namespace eng;

namespace {

// The labels are written before the dialog is shown, so the search has to reach a text under a
// button that is still hidden.
void setLabel(UIButton* b, const std::string& s) {
    if (!b) return;
    if (UIText* t = b->gameObject()->GetComponentInChildren<UIText>(true)) t->text = s;
}

}  // namespace

void MainMenuPopUp::Start() {
    // A second copy leaves before it touches Dialog or the listeners, and removes only this
    // component, not its object.
    if (instance && instance.get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    // Start hides the dialog and resets both buttons, so SetPopUpDetails has to be called after it
    // to have a lasting effect.
    if (Dialog && Dialog->activeSelf()) Dialog->SetActive(false);
    plainHandlers();
}

void MainMenuPopUp::plainHandlers() {
    // The listeners hold a Ref and test it, so a press after this component is gone does nothing.
    Ref<MainMenuPopUp> self(this);
    if (positiveButton) {
        positiveButton->removeAllListeners();
        positiveButton->addOnClick([self] {
            if (self) self->PositiveButtonCallBack();
        });
    }
    if (negativeButton) {
        negativeButton->removeAllListeners();
        negativeButton->addOnClick([self] {
            if (self) self->NegativeButtonCallBack();
        });
    }
}

void MainMenuPopUp::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                    const std::string& positiveButtonText,
                                    const std::string& negativeButtonText,
                                    const std::string& instruction,
                                    std::function<void()> positiveCall,
                                    std::function<void()> negativeCall) {
    // Listeners add up, so the old ones go first. Otherwise "Yes" on the rating dialog would also
    // run the action of a More Games dialog shown earlier.
    if (positiveButton) positiveButton->removeAllListeners();
    if (negativeButton) negativeButton->removeAllListeners();
    if (Dialog) Dialog->name = popUpName;
    if (headingText) headingText->text = heading;
    if (instructionText) instructionText->text = instruction;
    setLabel(positiveButton.get(), positiveButtonText);
    setLabel(negativeButton.get(), negativeButtonText);
    Ref<MainMenuPopUp> self(this);
    if (positiveButton) {
        // An empty std::function tests false, so the nullptr that the presets pass for the
        // negative action selects the closing handler.
        if (positiveCall)
            positiveButton->addOnClick(std::move(positiveCall));
        else
            positiveButton->addOnClick([self] {
                if (self) self->PositiveButtonCallBack();
            });
    }
    if (negativeButton) {
        if (negativeCall)
            negativeButton->addOnClick(std::move(negativeCall));
        else
            negativeButton->addOnClick([self] {
                if (self) self->NegativeButtonCallBack();
            });
    }
    if (Dialog) Dialog->SetActive(true);
}

void MainMenuPopUp::PositiveButtonCallBack() {
    SoundController::Click();
    if (Dialog) Dialog->SetActive(false);
}

void MainMenuPopUp::NegativeButtonCallBack() {
    SoundController::Click();
    if (Dialog) Dialog->SetActive(false);
}

void MainMenuPopUp::Rateus() {
    SetPopUpDetails(
        "Rate Us", "Rate Us", "Yes", "No", " Share your valuable feedback with us ?",
        [] { Address::open(GameConfig::get().ownStorePage()); }, nullptr);
}

void MainMenuPopUp::MoreGames(std::function<void()> positiveCall) {
    SetPopUpDetails("More Games", "More Games", "Yes", "No",
                    "Do you want to try more games from our store ?", std::move(positiveCall),
                    nullptr);
}

void MainMenuPopUp::MoreGames() {
    // The address is read when "Yes" is pressed, not when the dialog opens.
    MoreGames([] { Address::open(GameConfig::get().developerPage); });
}

void MainMenuPopUp::PrivcyPolicy(std::function<void()> positiveCall) {
    SetPopUpDetails("Privacy Policy", "Privacy Policy", "Yes", "No",
                    "Do you want to review our Privcy Policy ?", std::move(positiveCall), nullptr);
}

void MainMenuPopUp::PrivcyPolicy() {
    PrivcyPolicy([] { Address::open(GameConfig::get().privacyPolicy); });
}

// This preset has no default action: given an empty call, "Yes" would just close the dialog.
void MainMenuPopUp::WatchVideo(std::function<void()> positiveCall) {
    SetPopUpDetails("Watch Ad", "Watch Ad", "Yes", "No",
                    "Watch ad to get extra cash to Unlock all levels and characters ?",
                    std::move(positiveCall), nullptr);
}

}  // namespace dm
