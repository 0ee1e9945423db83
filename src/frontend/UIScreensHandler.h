#pragma once
// The menu's numbered screens: exactly one is active at a time. The handler switches them,
// maps the back key (Escape) to a fixed back route and opens on level selection when the
// player comes back from a battle.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace dm {

class TopBarUiController;

// Screen numbers of the menu.
namespace screen {
inline constexpr int MainMenu = 0, Missions = 1, Levels = 2, Settings = 3, Exit = 4, Loading = 5,
                     Store = 6, VideoThanks = 7, Credits = 8, Help = 9, About = 10,
                     WeaponUpgrade = 11, Records = 12, Count = 13;
}

class UIScreensHandler : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> allScreens;  // indexed by screen number
    int screenId = 0;
    eng::Ref<TopBarUiController> topBarUiController;
    bool isBackFromLevelScreen = false;   // the weapon screen was entered from level selection
    eng::Ref<eng::GameObject> LevelUp;    // level-complete panel, shown over level selection
    eng::Ref<eng::GameObject> LevelFail;  // level-failed panel, shown over level selection

    // Opens level selection when a battle just ended; finds the top bar.
    void OnEnable() override;
    // Starts the menu music.
    void Start() override;
    // The back key: the button click, then the back route.
    void Update() override;

    // Hides the active screen and shows screen id (a number without a screen is ignored).
    void setScreen(int id);
    // Follows the back route from the active screen.
    void BackOfScreen();
    // Asks the weapon screen to show its play button.
    void EnablePlayButton();

    // Where the back key leads from a screen: next is -1 when it stays; clearFlag clears
    // isBackFromLevelScreen; exitEvent raises the exit-screen ad event.
    struct BackStep {
        int next = -1;
        bool clearFlag = false;
        bool exitEvent = false;
    };
    static BackStep backRoute(int screen, bool backFromLevelScreen);

    // Every screen number shown by a handler of this program, in order (automation reads it).
    static const std::vector<int>& shownScreens();
};

}  // namespace dm
