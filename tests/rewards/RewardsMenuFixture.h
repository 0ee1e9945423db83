#pragma once
// The menu scene on the game's manual clock, with taps that only reach visible, enabled
// buttons, and an ad manager that can stand in for a real one.
#include <functional>
#include <string>

#include "ads/IntegrationManager.h"
#include "core/PrefKeys.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "support/GameFixture.h"

// An ad manager whose video is ready, and which runs the reward only when told the video was
// watched to the end.
class FakeAds : public dm::IntegrationManager {
  public:
    bool ready = true;
    bool skip = false;  // the player leaves the video before its end
    std::function<void()> pending;
    bool HasRewardedVideo() const override { return ready; }
    void ShowRewardedVideo(std::function<void()> onEarned) override {
        pending = std::move(onEarned);
    }
    // The video ends: the call-back runs unless it was skipped.
    void earn() {
        auto f = std::exchange(pending, nullptr);
        if (f && !skip) f();
    }
};

struct RewardsMenu : GameFixture {
    const eng::DateTime T{2027, 3, 10, 12, 0, 0, eng::DateKind::Local};

    void SetUp() override {
        GameFixture::SetUp();
        eng::Clock::set(T);
        dm::createPersistentObjects();
    }
    void TearDown() override {
        GameFixture::TearDown();
        eng::Clock::useSystem();
    }
    // Loads the menu afresh (a start of the front end).
    void open() {
        world->loadSceneNow("MainMenu");
        frames(2);
    }
    void at(eng::TimeSpan after) { eng::Clock::set(T + after); }
    static eng::TimeSpan hms(int h, int m, int s) {
        return eng::TimeSpan::FromSeconds(h * 3600.0 + m * 60.0 + s);
    }
    bool shown(const std::string& name) {
        for (auto& o : world->objects())
            if (o->name == name && o->activeInHierarchy() && !o->destroyPending()) return true;
        return false;
    }
    eng::UIButton* button(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons([&](const eng::UIButton& x) {
            return x.gameObject()->name == name && x.gameObject()->activeInHierarchy();
        });
        return b.size() == 1 ? b[0] : nullptr;
    }
    // Presses a button the player can press; false when it is hidden or disabled.
    bool tap(const std::string& name) {
        eng::UIButton* b = button(name);
        if (!b || !b->IsInteractable()) return false;
        b->invokeClick();
        frames(1);
        return true;
    }
    std::string textOf(const std::string& name) {
        for (auto& o : world->objects())
            if (o->name == name)
                if (auto* t = o->GetComponent<eng::UIText>()) return t->text;
        return "<none>";
    }
    static int coins() { return eng::Prefs::GetInt(dm::keys::TotalCoins, 0); }
    FakeAds* installAds() {
        return eng::GameObject::Create("IntegrationManager")->AddComponent<FakeAds>();
    }
};
