#pragma once
// The menu's reusable yes/no dialog (rating request, more games, privacy policy, rewarded
// video offer). The first one to start is the live instance; later ones remove themselves.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace dm {

class MainMenuPopUp : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> headingText;
    eng::Ref<eng::UIText> instructionText;
    eng::Ref<eng::UIButton> positiveButton;
    eng::Ref<eng::UIButton> negativeButton;
    eng::Ref<eng::GameObject> Dialog;
    static inline eng::Ref<MainMenuPopUp> instance;  // the one live dialog

    void Start() override;

    // Fills the dialog and shows it. Without a positive call the positive button closes it
    // with a click; with one it runs the call and the dialog stays. Likewise the negative.
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText,
                         const std::string& negativeButtonText, const std::string& instruction,
                         std::function<void()> positiveCall, std::function<void()> negativeCall);
    // The button click, then the dialog is hidden.
    void PositiveButtonCallBack();
    void NegativeButtonCallBack();

    // Presets: the heading names the dialog, "Yes" / "No", and no negative action.
    void Rateus();
    void MoreGames(std::function<void()> positiveCall);
    void MoreGames();
    void PrivcyPolicy(std::function<void()> positiveCall);
    void PrivcyPolicy();
    void WatchVideo(std::function<void()> positiveCall);

  private:
    void plainHandlers();
};

}  // namespace dm
