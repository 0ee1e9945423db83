/*
 * Turns the action strings of panel buttons into scene loads, pause changes and HUD calls. Every
 * action first plays the click, then one branch of UIClicks runs; an unknown string does nothing
 * more. Branches that leave or resume the battle put the global time scale back to 1.
 */
#include "hud/BaseUI.h"

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/SoundController.h"
#include "frontend/UIScreensHandler.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "player/AllGameControllers.h"

namespace dm {
using eng::Time;

namespace {

void listenerOn(eng::GameObject* go) {
    if (go)
        if (auto* l = go->GetComponent<eng::AudioListener>()) l->setEnabled(true);
}

// Usage tracking gets the event even when there is no ad manager.
void adEvent(EventName e) {
    usage::gameEvent(e);
    if (IntegrationManager* ads = IntegrationManager::Instance()) ads->GameEvent(e);
}

}  // namespace

void BaseUI::Awake() {
    audioListner = eng::GameObject::FindWithTag(tags::MainCamera);
}

void BaseUI::UIClicks(const std::string& action) {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
    UIController* hud = eng::FindObjectOfType<UIController>();
    eng::World& world = eng::World::current();
    if (action == "Resume") {
        gameObject()->SetActive(false);
        // The listener is enabled both on the camera tagged now and, below, on the one found in
        // Awake, which may be different objects.
        listenerOn(eng::GameObject::FindWithTag(tags::MainCamera));
        if (hud) hud->EnableJoystick();
        Time::setTimeScale(1.f);
        if (hud) hud->IsPause = false;
        if (auto* set = eng::FindObjectOfType<AllGameControllers>()) set->ShowCrossHair();
        listenerOn(audioListner.get());
    } else if (action == "Menu") {
        world.loadScene(scenes::MainMenu);
        adEvent(EventName::OnHomeButton);
        // Time scale is global rather than part of a scene, so it is reset here instead of being
        // left to the menu.
        Time::setTimeScale(1.f);
    } else if (action == "Replay" || action == "Next") {
        if (hud) hud->showLoading();
        if (action == "Replay") adEvent(EventName::OnReplayButton);
        // Replay and Next both reload the active scene; only Replay reports an event.
        world.loadScene(world.activeSceneIndex());
        Time::setTimeScale(1.f);
    } else if (action == "NewReplay") {
        // The menu's screen handler, when there is one, shows its loading screen first.
        if (auto* screens = eng::FindObjectOfType<UIScreensHandler>(true))
            screens->setScreen(screen::Loading);
        Time::setTimeScale(1.f);
        world.loadScene(scenes::Drenmoor);
    } else if (action == "NewNext") {
        Time::setTimeScale(1.f);
    } else if (action == "Store") {
        ShowStore();
    }
}

void BaseUI::ShowStore() {
    if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->showStore();
}

}  // namespace dm
