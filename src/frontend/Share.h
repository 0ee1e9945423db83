#pragma once
// Shares a link to the game through the platform's share service (on the desktop: the
// clipboard, with a short notice that says so).
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIText.h"

namespace dm {

class Share : public eng::Behaviour {
    ENG_METHODS(Share, eng::Behaviour) { t.add("hideNotice", &Share::hideNotice); }

  public:
    std::string title;
    std::string content;
    eng::Ref<eng::UIText> notice;  // shows what the share did for a few seconds

    // The product name and the game's own store page.
    void Start() override;
    // The share button.
    void CallToShare();
    void CallShare(const std::string& handline, const std::string& subject,
                   const std::string& text);
    void hideNotice();
};

}  // namespace dm
