/*
 * Shares the store page link and shows the service's reply, if it gives one, as a notice that
 * hides itself.
 */
#include "frontend/Share.h"

#include "core/GameConfig.h"
#include "platform/os/Address.h"
#include "platform/os/Application.h"
#include "platform/scene/GameObject.h"

namespace dm {

void Share::Start() {
    title = eng::Application::productName();
    content = GameConfig::get().ownStorePage();
}

void Share::CallToShare() {
    CallShare(eng::Application::productName(), "Amazing", content);
}

void Share::CallShare(const std::string& handline, const std::string& subject,
                      const std::string& text) {
    std::string said = eng::ShareService::share(handline, subject, text);
    if (!notice || said.empty()) return;
    notice->text = said;
    notice->gameObject()->SetActive(true);
    // Restarts the timer: shares at 0 and 2 seconds hide the notice at 4.5, not 2.5.
    CancelInvoke("hideNotice");
    Invoke("hideNotice", 2.5f);
}

void Share::hideNotice() {
    if (notice) notice->gameObject()->SetActive(false);
}

}  // namespace dm
