#include "scenes/Scenes.h"

#include "scenes/BattleScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScreen.h"
#include "scenes/StoreScreens.h"
#include "scenes/WeaponsUpgradeScene.h"

#include "ads/AdsFile.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/SceneStart.h"
#include "core/ScoreManager.h"
#include "core/SoundController.h"
#include "hud/FpsReadout.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

namespace dm {
using namespace eng;

namespace {

// The first scene: the persistent objects, the ad manager (which moves on to the menu five
// seconds after start-up) and the splash picture that gets the menu ready meanwhile. Its
// Initializer names no scene, so the menu is loaded once, by the ad manager.
void buildSplash() {
    createPersistentObjects();
    installAdManager();
    SplashScreen::build();
    GameObject* init = GameObject::Create("Initializer");
    init->AddComponent<Initializer>()->levelName.clear();
}

}  // namespace

void createPersistentObjects() {
    GameController::Instance();
    GameObject* sound = GameObject::Create("SoundController");
    auto* src = sound->AddComponent<AudioSource>();
    src->isMusic = true;
    src->loop = true;
    src->volume = 0.8f;
    auto* sc = sound->AddComponent<SoundController>();
    sc->mainMenuBg = ClipLibrary::get(clips::menu_music);
    sc->inGameBgMusic = ClipLibrary::get(clips::battle_music);
    sc->IntroBg = ClipLibrary::get(clips::intro_music);
    sc->buttonClickClip = ClipLibrary::get(clips::button_click);
    sc->gameOverClip = ClipLibrary::get(clips::game_over);
    sc->consumeStoreProduct = ClipLibrary::get(clips::store_product);
    sc->SliencerBarSound = ClipLibrary::get(clips::silencer);
    GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    // The frame rate read-out (F3) stays from scene to scene.
    if (!FindObjectOfType<FpsReadout>(true)) {
        GameObject* fps = GameObject::Create("FpsReadout");
        fps->AddComponent<FpsReadout>();
        DontDestroyOnLoad(fps);
    }
}

void registerScenes(eng::SceneRegistry& r) {
    r.add(scenes::Splash, kSceneSplash, buildSplash);
    r.add(scenes::MainMenu, kSceneMainMenu, buildMainMenu);
    r.add(scenes::Drenmoor, kSceneBattle, buildBattleScene);
    r.add(scenes::WeaponsUpgrade, kSceneWeaponsUpgrade, buildWeaponsUpgradeScene);
    r.add(scenes::Store, kSceneStore, buildStoreScene);
}

}  // namespace dm
