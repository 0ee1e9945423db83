// Every battle component can be added to an object of a live world, and the defaults that
// the battle logic starts from are the authored ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/IntegrationManager.h"
#include "battle/AirStrikeController.h"
#include "battle/AirStrikePositionHandler.h"
#include "battle/BaseDamageHandler.h"
#include "battle/CharacterPos.h"
#include "battle/EnemyMeta.h"
#include "battle/EnvironmentHandler.h"
#include "battle/GameSceneController.h"
#include "battle/GameStatus.h"
#include "battle/IntroCompleteScript.h"
#include "battle/LevelDescriptionPanel.h"
#include "battle/LevelOrganiser.h"
#include "battle/MissionHandler.h"
#include "battle/MissionOrganiser.h"
#include "battle/PickUpHandler.h"
#include "battle/ShieldDetection.h"
#include "battle/Spawner.h"
#include "battle/TargetsAssigner.h"
#include "hud/BaseUI.h"
#include "hud/GiftUIController.h"
#include "hud/LevelCompleteUIController.h"
#include "hud/LevelFailedUI.h"
#include "hud/PopUpPoints.h"
#include "hud/RunTimePopHandler.h"
#include "hud/TutorialUIController.h"
#include "hud/UIController.h"
#include "infantry/AimAlert.h"
#include "infantry/AlertScript.h"
#include "infantry/AnimationController.h"
#include "infantry/BaseEnemyAnimController.h"
#include "infantry/BaseEnemyController.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/DamageByEnemy.h"
#include "infantry/DamageManager.h"
#include "infantry/DamageManagercs.h"
#include "infantry/DamageSideDetection.h"
#include "infantry/EnemeFiringSounds.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyBehavior.h"
#include "infantry/EnemyController.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemyPointingAI.h"
#include "infantry/EnemyPointingCivil.h"
#include "infantry/FuijiEnemyController.h"
#include "infantry/JustDie.h"
#include "infantry/LookAtPlayer.h"
#include "infantry/RunHandler.h"
#include "infantry/StandingTerroristFiring.h"
#include "infantry/StartFiring.h"
#include "infantry/TargetLookAt.h"
#include "player/AllGameControllers.h"
#include "player/Bullet.h"
#include "player/CameraSwitch.h"
#include "player/CurrentJoysticStatus.h"
#include "player/Damage.h"
#include "player/FPSInputCS.h"
#include "player/GernadeAI.h"
#include "player/GernadeThrow.h"
#include "player/JoystickEnabler.h"
#include "player/MouseLooking.h"
#include "player/MouseLookingMachine.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/ObstacleExplosion.h"
#include "player/PlayerAnimationHandler.h"
#include "player/PlayerEventListener.h"
#include "player/PlayerHealth.h"
#include "player/PlayerStatus.h"
#include "player/Switch2MainPlayer.h"
#include "player/Switcher.h"
#include "player/SwitchtoMachine.h"
#include "player/SwitchtoTank.h"
#include "player/TankWeaponController.h"
#include "player/TaptoPlay.h"
#include "player/TaptoSwitch.h"
#include "player/TestBulletMover.h"
#include "player/UniversalController.h"
#include "player/WeaponAmmoManagerCS.h"
#include "player/WeaponController.h"
#include "player/WeaponControllercs.h"
#include "player/WeaponSwitcher.h"
#include "player/WeaponSwitchercs.h"
#include "player/playMissileSound.h"
#include "rewards/ShowWatchVideo.h"
#include "store/StoreManager.h"
#include "store/store.h"
#include "vehicles/DisableParachut.h"
#include "vehicles/HeliAI.h"
#include "vehicles/HeliMoveForward.h"
#include "vehicles/HeliWeaponsController.h"
#include "vehicles/RotateTyres.h"
#include "vehicles/SuicideBomberAnimController.h"
#include "vehicles/SuicideBomberHandler.h"
#include "vehicles/TankAI.h"
#include "vehicles/VIPHeli.h"

using namespace dm;

namespace {

// Adds each component type, in order, to an object of its own.
template <class... Ts>
void addEach(std::vector<eng::GameObject*>& made) {
    (made.push_back([] {
        // The comma fold runs this lambda once per type, left to right, so the vector gains one
        // object per listed type in the order of the list. The index lookups in the test below
        // depend on that order.
        eng::GameObject* go = eng::GameObject::Create("probe");
        // This has to be an EXPECT: the lambda returns a pointer, and a failing ASSERT would try
        // to return nothing. It also lets the types after a failing one still be tried.
        EXPECT_NE(go->AddComponent<Ts>(), nullptr);
        return go;
    }()),
     ...);
}

}  // namespace

// Each component gets an object of its own, the world runs a few frames, and only then are the
// defaults read. A start-up or update method that overwrote one of the checked fields would
// therefore fail here just like a wrong initialiser.
TEST(BattleSkeleton, EveryComponentLivesInAWorldWithItsAuthoredDefaults) {
    // Declared ahead of the world, so it is destroyed after it and is still there while the world
    // is torn down.
    dm::RunScope run;
    eng::World world;
    // Only keeps the order of creation for lookup by index; the test never deletes these objects
    // itself.
    std::vector<eng::GameObject*> made;
    // This group must stay first and its opening types must keep their places: LevelOrganiser is
    // read back as made[2], EnemyMeta as made[3] and GameSceneController as made[4]. A type
    // inserted before them shifts those lookups onto the wrong objects, so add new ones further
    // back.
    addEach<MissionHandler, MissionOrganiser, LevelOrganiser, EnemyMeta, GameSceneController,
            Spawner, TargetsAssigner, CharacterPos, EnvironmentHandler, BaseDamageHandler,
            ShieldDetection, PickUpHandler, AirStrikeController, AirStrikePositionHandler,
            LevelDescriptionPanel, GameStatus, IntroCompleteScript>(made);
    // From here on the order no longer matters to the checks, because components of the later
    // groups are found by type and not by index.
    addEach<TankAI, RotateTyres, HeliAI, HeliWeaponsController, HeliMoveForward, VIPHeli,
            DisableParachut, SuicideBomberHandler, SuicideBomberAnimController>(made);
    addEach<AllGameControllers, WeaponController, UniversalController, PlayerStatus, SwitchtoTank,
            SwitchtoMachine, WeaponSwitcher, Switch2MainPlayer, CameraSwitch, TaptoPlay,
            TaptoSwitch, Switcher, WeaponSwitchercs, MouseLooking, MouseLookingMachine,
            MouseLookingMachineTovik, FPSInputCS, CurrentJoysticStatus, JoystickEnabler,
            TankWeaponController, Damage, WeaponAmmoManagerCS, Bullet, TestBulletMover,
            WeaponControllercs, playMissileSound, PlayerHealth, PlayerEventListener,
            PlayerAnimationHandler, GernadeThrow, GernadeAI, ObstacleExplosion>(made);
    addEach<EnemyHealth, DamageByEnemy, DamageManager, DamageManagercs, DamageSideDetection,
            JustDie, EnemyBehavior, Enemy, EnemyController, BaseEnemyController, RunHandler,
            LookAtPlayer, AlertScript, CharacterEnemyFiring, BaseEnemyAnimController,
            FuijiEnemyController, AnimationController, EnemeFiringSounds, StandingTerroristFiring,
            StartFiring, EnemyPointingCivil, EnemyPointingAI, AimAlert, TargetLookAt>(made);
    addEach<UIController, RunTimePopHandler, PopUpPoints, GiftUIController, BaseUI,
            LevelCompleteUIController, LevelFailedUI, TutorialUIController, StoreManager, store,
            ShowWatchVideo, IntegrationManager>(made);
    // The test gives each object just one component, so whatever runs in these frames has to cope
    // without the siblings and scene objects it would meet in a real battle.
    for (int i = 0; i < 3; ++i) world.frame(0.02f);  // first frames and fixed steps run

    auto* level = made[2]->GetComponent<LevelOrganiser>();
    EXPECT_EQ(level->totalEnemiesWaves, 1);
    EXPECT_EQ(level->enemiesInFirstWave, 1);
    EXPECT_FLOAT_EQ(level->levelTime, 300.f);
    // The texts are compared character by character, with their odd spacing and punctuation, so
    // tidying one in the component fails the test.
    EXPECT_EQ(level->levelDescription, "Kill the enemies ......!!!");
    // Round brackets make this five zeros; with braces it would be the two values 5 and 0.
    EXPECT_EQ(level->initialMissilesCount, std::vector<int>(5, 0));
    EXPECT_TRUE(level->IsFillTank);
    // The tank settings are an optional that starts empty, so code that reads them has to check
    // for a value first or be sure that the level has filled them in.
    EXPECT_FALSE(level->tankParams.has_value());
    // Fatal on purpose: the next checks read the front, index 2 and the back, which would be
    // undefined on a list that is too short.
    ASSERT_EQ(level->levelFailedStrings.size(), 9u);
    EXPECT_EQ(level->levelFailedStrings.front(), "The enemies are very dangerous !!!");
    EXPECT_EQ(level->levelFailedStrings[2], "Kill the helicopter  quickly...!!!!");
    EXPECT_EQ(level->levelFailedStrings.back(), "Watch Videos To earn coins");
    // The outer brackets keep the preprocessor from splitting the braced list at its comma into
    // extra macro arguments.
    EXPECT_EQ(level->gun.defaultGunsIds, (std::vector<int>{0, 1}));
    // A plain value made on the spot, so this default is checked without any object or world.
    EXPECT_EQ(GunItem{}.clipSize, 10);

    auto* meta = made[3]->GetComponent<EnemyMeta>();
    EXPECT_EQ(meta->stopPoint, (std::vector<int>{2, 4}));
    EXPECT_EQ(meta->delayPoint, std::vector<int>(10, 0));
    // Both fields are moved off their starting values before copying. Otherwise a copy that merely
    // carried its own defaults could pass.
    meta->template_ = "tank";
    meta->Health = 220;
    EnemyMetaCopy copy = meta->copy();
    EXPECT_EQ(copy.template_, "tank");
    EXPECT_EQ(copy.Health, 220);

    auto* battle = made[4]->GetComponent<GameSceneController>();
    // The battle holds its own time field beside the level's levelTime, and both read 300 here.
    EXPECT_FLOAT_EQ(battle->totalTime, 300.f);
    EXPECT_FLOAT_EQ(battle->armourHealth, 100.f);
    // The count starts at 1, not 0: the first tank wave set off by kills takes it to 2, as the
    // threshold test in waves_test.cpp shows.
    EXPECT_EQ(battle->tankWaveCount, 1);
    EXPECT_EQ(MissionTask{}.listOfTask, (std::array<int, 3>{0, 0, 0}));
    // Names that timers and messages use reach their methods.
    for (const char* name : {"startTouches", "showTime", "AlertEnemies", "DestroyIntroScene",
                             "GameComplete", "GameOver1", "PlayPlayerSound", "EndContinue"})
        EXPECT_NE(battle->methodTable().find(name), nullptr) << name;

    // Exactly one TankAI was added above, so a search by type can only mean that one. The same
    // holds for the other searches below.
    auto* tank = eng::FindObjectOfType<TankAI>();
    EXPECT_EQ(tank->selectedType, TankAI::enemyType::tank);
    // The lookup is by string, so renaming the method without its table entry would still compile
    // and only show up here or at run time.
    EXPECT_NE(tank->methodTable().find("CancelInvokesScript"), nullptr);
    auto* hud = eng::FindObjectOfType<UIController>();
    EXPECT_EQ(hud->gernadesVal, 5);
    EXPECT_FLOAT_EQ(hud->SilencerVal, 15.f);
    // Both the four prices and their order are pinned, as vector equality compares length and
    // position.
    EXPECT_EQ(eng::FindObjectOfType<StoreManager>()->armourPackCoinPrice,
              (std::vector<int>{200, 400, 600, 1000}));
    // This enemyType is nested in EnemyHealth and is a different type from the one in TankAI, even
    // though the names match.
    EXPECT_EQ(eng::FindObjectOfType<EnemyHealth>()->selectedType,
              EnemyHealth::enemyType::character);
    // Pins the number behind the enumerator: putting a new event ahead of it would shift the value
    // and fail here.
    EXPECT_EQ(static_cast<int>(EventName::OnSettingsScreen), 9);
}
