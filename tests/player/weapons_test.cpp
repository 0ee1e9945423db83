// The player's controller set and guns as the HUD and the battle drive them: selecting
// controllers, the machine gun and rocket switch with its aim hand-over, the cross-hair flag,
// twin guns firing alternately, missiles and the launcher model's messages, free missiles per
// level, and the level's ammunition reaching the character's guns.
#include <gtest/gtest.h>

#include <set>

#include "core/GameController.h"
#include "platform/kits/Minimap.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/AllGameControllers.h"
#include "player/CharacterGunAmmo.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/WeaponAmmoManagerCS.h"
#include "player/WeaponController.h"
#include "prefabs/PlayerPrefabs.h"
#include "support/GameFixture.h"

namespace {

// Notes the messages the rocket-launcher model receives.
class ModelMessages : public eng::Behaviour {
    // Messages are addressed by these strings, so each one has to match the sender's spelling.
    ENG_METHODS(ModelMessages, eng::Behaviour) {
        t.add("Fire", &ModelMessages::Fire);
        t.add("Reloading", &ModelMessages::Reloading);
    }
    // Pairs each message with the game time in seconds when it came, in order of arrival, so a
    // test can check both the sequence and the delay.
    std::vector<std::pair<std::string, double>> got;
    float reloadArg = 0.f;
    void Fire() { got.emplace_back("Fire", eng::Time::timeAsDouble()); }
    void Reloading(float s) {
        reloadArg = s;
        got.emplace_back("Reloading", eng::Time::timeAsDouble());
    }
};

// Builds a player rig before each test. Tests act through the controller set, let frames pass,
// then read the outcome from the controllers, their launchers and the world's objects.
struct PlayerRig : GameFixture {
    eng::GameObject* rig = nullptr;
    dm::AllGameControllers* set = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        eng::PhysicsWorld::get();
        // The flag is static and outlives the test, so TearDown has to put it back to true for
        // whatever runs next.
        dm::WeaponController::desktopKeys = false;
        dm::registerPlayerTemplates(eng::World::current().templates());
        rig = dm::buildPlayerRig().root;
        set = rig->GetComponent<dm::AllGameControllers>();
        // One frame passes before the test body, so tests start from a rig that has already been
        // updated once.
        frames(1, 0.02f);
    }
    void TearDown() override {
        dm::WeaponController::desktopKeys = true;
        GameFixture::TearDown();
    }
    // Index 1 is the turret and index 0 the soldier throughout these tests; at() throws if the rig
    // was built with fewer controllers.
    dm::WeaponController* turret() const { return set->allControllers.at(1).get(); }
    dm::WeaponController* soldier() const { return set->allControllers.at(0).get(); }
    // Matches the whole name, so spawned copies need their "(Clone)" suffix. Objects already
    // marked for destruction are left out, which makes this a count of live objects and not of
    // everything ever spawned.
    int count(const std::string& name) const {
        int n = 0;
        for (auto& o : world->objects())
            if (!o->destroyPending() && o->name == name) ++n;
        return n;
    }
    // Looks only on the transform's own object, not on its children, and gives null when no aim
    // component is there.
    dm::MouseLookingMachineTovik* aimOf(const eng::Ref<eng::Transform>& t) const {
        return t->gameObject()->GetComponent<dm::MouseLookingMachineTovik>();
    }
};

}  // namespace

TEST_F(PlayerRig, RegistersItselfAndSelectsControllers) {
    EXPECT_EQ(dm::GameController::Instance()->refAllController.get(), set);
    EXPECT_EQ(set->getCurrentControllerId(), 0);
    eng::GameObject* soldierObj = soldier()->gameObject();
    eng::GameObject* turretObj = turret()->gameObject();
    EXPECT_TRUE(soldierObj->activeSelf());
    EXPECT_FALSE(turretObj->activeSelf());

    // Selecting a controller has to switch its camera as well as its object, and switch the
    // previous pair off.
    set->setCurrentControllerId(1);
    EXPECT_EQ(set->getCurrentController(), turret());
    EXPECT_TRUE(turretObj->activeSelf());
    EXPECT_FALSE(soldierObj->activeSelf());
    EXPECT_TRUE(set->allControllersCameras[1]->activeSelf());
    EXPECT_FALSE(set->allControllersCameras[0]->activeSelf());
    // Looking up the tag must still find the main camera while the turret's view is on.
    EXPECT_EQ(eng::GameObject::FindWithTag("MainCamera")->name, "MainCamera");

    // Pressing the active machine's button again returns to the character (what the HUD's
    // switcher asks of the set): selecting 0 brings the character rig back.
    set->setCurrentControllerId(0);
    EXPECT_TRUE(soldierObj->activeSelf());
    EXPECT_TRUE(set->mainThirdPerson->activeSelf());
    EXPECT_FALSE(turretObj->activeSelf());
    // Selecting 0 while 0 is current leaves it on.
    set->setCurrentControllerId(0);
    EXPECT_TRUE(soldierObj->activeSelf());
}

// The spot is turned 90 degrees about y. Had the turn been copied, forward.z would be near 0;
// staying near 1 shows that only the position was taken.
TEST_F(PlayerRig, ControllersArePlacedAtPositionsWithoutTurning) {
    eng::GameObject* spot = eng::GameObject::Create("pos");
    spot->transform()->setPosition({12.f, 0.5f, -4.f});
    spot->transform()->setEulerAngles({0.f, 90.f, 0.f});
    set->setControllerPosition(spot->transform(), 1);
    EXPECT_EQ(turret()->transform()->position(), glm::vec3(12.f, 0.5f, -4.f));
    EXPECT_NEAR(turret()->transform()->forward().z, 1.f, 1e-5f);
}

TEST_F(PlayerRig, InitialMissilesPerControllerDefaultToOne) {
    EXPECT_EQ(soldier()->initialMissileCount, 1);
    EXPECT_EQ(turret()->initialMissileCount, 1);
    set->setInitialMissiles({0, 3, 9});  // a longer list than the set is fine
    // Entry i goes to controller i: 0 to the soldier and 3 to the turret, while 9 has no
    // controller to go to.
    EXPECT_EQ(soldier()->initialMissileCount, 0);
    EXPECT_EQ(turret()->initialMissileCount, 3);
}

TEST_F(PlayerRig, SwitchGunShowsOneWeaponAndKeepsTheView) {
    set->setCurrentControllerId(1);
    auto* minimapObj = eng::GameObject::Create("minimap");
    auto* map = minimapObj->AddComponent<eng::Minimap>();
    set->MiniMap = minimapObj;
    auto* gunAim = aimOf(set->MiniGun);
    auto* rocketAim = aimOf(set->RocketLauncher);
    // The two angles differ from each other and are set only on the gun, so finding them on the
    // rocket's aim proves they were handed over.
    gunAim->rotationX = 40.f;
    gunAim->rotationY = -7.f;

    // Id 1 shows the launcher and hides both machine-gun slots; id 0 does the reverse. The minimap
    // follows whichever weapon is shown.
    set->SwitchGun(1);
    EXPECT_TRUE(turret()->RocketLauncher->activeSelf());
    EXPECT_FALSE(turret()->WeaponLists[1]->activeSelf());
    EXPECT_FALSE(turret()->WeaponLists[2]->activeSelf());
    EXPECT_EQ(map->follow.get(), set->RocketLauncher.get());
    EXPECT_FLOAT_EQ(rocketAim->rotationX, 40.f);
    EXPECT_FLOAT_EQ(rocketAim->rotationY, -7.f);

    // Only the rocket's aim moves here, so the gun's 40 is now out of date. The ignored id 7 must
    // leave it at 40, and the real switch to 0 must then bring over -12.
    rocketAim->rotationX = -12.f;
    set->SwitchGun(7);  // any other id changes nothing
    EXPECT_TRUE(turret()->RocketLauncher->activeSelf());
    EXPECT_FLOAT_EQ(gunAim->rotationX, 40.f);

    set->SwitchGun(0);
    EXPECT_FALSE(turret()->RocketLauncher->activeSelf());
    EXPECT_TRUE(turret()->WeaponLists[1]->activeSelf());
    EXPECT_EQ(map->follow.get(), set->MiniGun.get());
    EXPECT_FLOAT_EQ(gunAim->rotationX, -12.f);

    // A controller without a launcher model keeps its guns when asked to hide it.
    set->setCurrentControllerId(0);
    // The state is read first because the test cares only that the call leaves it unchanged, not
    // whether the gun is shown.
    const bool gunShown = soldier()->WeaponLists[1]->activeSelf();
    set->SwitchGun(0);
    EXPECT_EQ(soldier()->WeaponLists[1]->activeSelf(), gunShown);
}

TEST_F(PlayerRig, CrossHairFlagFollowsTheHudsSwitch) {
    set->setCurrentControllerId(1);
    // The flag checked is the one on each launcher component, not the active state of its object.
    auto* gunSight = set->MiniGun->gameObject()->GetComponent<eng::ProjectileLauncher>();
    auto* rocketSight = set->R_L_CrossHair->gameObject()->GetComponent<eng::ProjectileLauncher>();
    eng::GameObject* manager = eng::GameObject::FindWithTag("WeaponManager");
    ASSERT_NE(manager, nullptr);
    // The two message names begin with a different letter case, and both are sent exactly as
    // spelled here.
    manager->SendMessage("HideCrossHairFunc");
    EXPECT_FALSE(gunSight->active);
    EXPECT_FALSE(rocketSight->active);
    manager->SendMessage("showCrossHairFunc");
    EXPECT_TRUE(gunSight->active);
    EXPECT_TRUE(rocketSight->active);
}

TEST_F(PlayerRig, TwinGunsFireAlternatelyAtTheirOwnRate) {
    set->setCurrentControllerId(1);
    std::set<int> slots;
    // One shot is requested per frame for 100 frames of 0.02 s, which is 2 s of held fire.
    for (int i = 0; i < 100; ++i) {
        set->fire(1);
        slots.insert(turret()->CurrentWeapon);
        frames(1, 0.02f);
    }
    // A set drops repeats, so this shows that slots 1 and 2 were both used and slot 0 never was;
    // it does not check the order.
    EXPECT_EQ(slots, (std::set<int>{1, 2}));
    // Counts bullets still alive at the end. The bounds are wide because the exact number depends
    // on the launchers' rate and the bullets' lifetime, but it must stay well below the 100
    // requests.
    const int bullets = count("bullet_normal(Clone)");
    EXPECT_GT(bullets, 10);
    EXPECT_LT(bullets, 60) << "the launchers limit the real rate";

    // Without the second gun every shot is slot 1.
    turret()->doubleMachine = false;
    // No frame runs between these calls, so the slot must already be right when fire returns,
    // whether or not the launcher lets the shot go.
    for (int i = 0; i < 20; ++i) {
        set->fire(1);
        EXPECT_EQ(turret()->CurrentWeapon, 1);
    }
}

TEST_F(PlayerRig, MissilesFireFromTheShownWeaponAndTheModelReloads) {
    set->setCurrentControllerId(1);
    // The recorder is added before the first shot, so a message sent in machine-gun mode would
    // also be noted and would break the count of one below.
    auto* model = turret()->RocketLauncher->AddComponent<ModelMessages>();
    set->fire(0);
    frames(1, 0.02f);
    EXPECT_EQ(count("bullet_rocket_Player(Clone)"), 1) << "machine-gun mode fires from the gun";

    set->SwitchGun(1);
    // Lets 0.8 s pass between the two missiles.
    frames(40, 0.02f);
    set->fire(0);
    set->FireRocketLauncher();
    frames(1, 0.02f);
    // The total of 2 includes the first missile, which must still be flying after those frames.
    EXPECT_EQ(count("bullet_rocket_Player(Clone)"), 2);
    // Only "Fire" may have come after one frame; the reload message follows later.
    ASSERT_EQ(model->got.size(), 1u);
    EXPECT_EQ(model->got[0].first, "Fire");
    frames(40, 0.02f);
    ASSERT_EQ(model->got.size(), 2u);
    EXPECT_EQ(model->got[1].first, "Reloading");
    // 0.75 s is not a whole number of 0.02 s frames: 37 frames make 0.74 and 38 make 0.76. The
    // tolerance therefore allows just over one frame.
    EXPECT_NEAR(model->got[1].second - model->got[0].second, 0.75, 0.021);
    EXPECT_FLOAT_EQ(model->reloadArg, 2.75f);
}

TEST_F(PlayerRig, EmptyOrMissingSlotsDoNothing) {
    set->setCurrentControllerId(1);
    turret()->WeaponLists.push_back(nullptr);
    // Slot 3 is the null entry just added and 9 lies past the end of the list; both must be passed
    // over without a shot.
    turret()->LaunchWeapon(3);
    turret()->LaunchWeapon(9);
    frames(1, 0.02f);
    EXPECT_EQ(count("bullet_normal(Clone)") + count("bullet_rocket_Player(Clone)"), 0);
}

TEST_F(PlayerRig, LevelAmmunitionReachesTheCharactersGuns) {
    auto* relay = soldier()->GetComponent<dm::WeaponAmmoManagerCS>();
    auto* guns = soldier()->GetComponent<dm::CharacterGunAmmo>();
    ASSERT_TRUE(relay && guns);
    auto* rifle = guns->guns.at(0)->GetComponent<eng::ProjectileLauncher>();

    // The carried guns are set before the ammunition, and the list holds gun ids, here just the
    // rifle's 0.
    relay->setDefaultGuns({0});
    // The arguments are gun id, magazine size and total rounds. The magazine is filled out of the
    // total, so 12 rounds with a magazine of 5 leave 12 - 5 = 7 in reserve.
    relay->setAmmos(0, 5, 12);
    EXPECT_EQ(guns->carried, std::vector<int>{0});
    EXPECT_EQ(rifle->magazineSize, 5);
    EXPECT_EQ(rifle->ammoInMagazine, 5);
    EXPECT_EQ(rifle->reserveAmmo, 7);

    int fired = 0;
    // Tries a shot every frame for 8 s, long enough for both reloads: 5 rounds, then 5, then the
    // last 2. Shoot returns false while it cannot fire, so only real shots are counted.
    for (int i = 0; i < 400; ++i) {
        fired += rifle->Shoot() ? 1 : 0;
        frames(1, 0.02f);
    }
    EXPECT_EQ(fired, 12) << "the level's total, reloading on the way";
    relay->AddAmmos(4);  // a pick-up
    // Two seconds without a shot give the rifle time to load the pick-up. All 4 rounds fit in the
    // magazine of 5.
    frames(100, 0.02f);
    EXPECT_EQ(rifle->ammoInMagazine, 4);

    relay->setAmmos(9, 5, 5);  // an unknown gun id is refused with a warning
    EXPECT_EQ(rifle->magazineSize, 5);
}
