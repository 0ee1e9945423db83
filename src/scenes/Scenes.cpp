#include "scenes/Scenes.h"

#include "infantry/RunHandler.h"
#include "store/StoreManager.h"

#include "battle/BattleRecord.h"
#include "battle/LevelFile.h"
#include "scenes/BattleScene.h"
#include "scenes/MainMenuScene.h"

#include "core/GameController.h"
#include "core/SceneStart.h"
#include "core/ScoreManager.h"
#include "core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

namespace dm {
using namespace eng;

namespace {

void buildSplash() {
    createPersistentObjects();
    GameObject* init = GameObject::Create("Initializer");
    init->AddComponent<Initializer>()->levelName = "MainMenu";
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
    sc->mainMenuBg = ClipLibrary::get("menu_music");
    sc->inGameBgMusic = ClipLibrary::get("battle_music");
    sc->IntroBg = ClipLibrary::get("intro_music");
    sc->buttonClickClip = ClipLibrary::get("button_click");
    sc->gameOverClip = ClipLibrary::get("game_over");
    sc->consumeStoreProduct = ClipLibrary::get("store_product");
    sc->SliencerBarSound = ClipLibrary::get("silencer");
    GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
}

void registerScenes() {
    World::registerScene("Splash", kSceneSplash, buildSplash);
    World::registerScene("MainMenu", kSceneMainMenu, buildMainMenu);
    World::registerScene("Drenmoor", kSceneBattle, buildBattleScene);
}

void resetGameStatics() {
    DontDestroy::objCreated1 = false;
    ScoreManager::isCreated = false;
    SoundController::isCreated = false;
    StoreManager::isCreated = false;
    RunHandler::IsFired = false;
    BattleRecord::reset();
    LevelFileReader::setDefaultPath("");
}

}  // namespace dm
