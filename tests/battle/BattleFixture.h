/*
 * Assembles a battle from plain objects so that a test can drive the controller against a level it
 * configured itself. build() comes first: it creates mission, level, bases and controller in one
 * batch and fills the pointers that the tests and the other helpers use. startRunning() then steps
 * frames past the briefing and starts the clock. Copies of the two templates carry a probe that
 * writes into one log shared by the whole process, which SetUp() empties so that no test sees
 * another's spawns.
 */
#pragma once
// A battle put together in code: a mission holding one level that a test configures, its
// bases, the battle controller, and enemy templates whose copies record what the spawner
// handed them on their first frame.
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseDamageHandler.h"
#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "battle/MissionHandler.h"
#include "battle/MissionOrganiser.h"
#include "core/GameController.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/EnemyController.h"
#include "infantry/EnemyHealth.h"
#include "platform/kits/WaypointMover.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"
#include "vehicles/TankAI.h"

namespace battle_test {

// What a spawned enemy was given, seen on its first frame.
struct Spawned {
    std::string name;
    glm::vec3 pos{0.f};
    int health = 0;
    eng::Transform* destination = nullptr;
    std::vector<int> stopPoint;
    bool freeTank = false;
    // Stays -1, and health stays 0, when the copy has no EnemyHealth.
    int index = -1;
};

// A static inside an inline function is one object for the whole program, so the probe and tests
// in different source files share the same log.
inline std::vector<Spawned>& spawnLog() {
    static std::vector<Spawned> log;
    return log;
}

// Added first to the test templates: records the spawner's settings before anything else.
class SpawnProbe : public eng::Behaviour {
  public:
    // Fields whose component is absent keep their defaults: a t_tank copy has no
    // CharacterEnemyFiring or EnemyController, so its destination is null and its stopPoint empty.
    void Start() override {
        Spawned s;
        s.name = gameObject()->name;
        s.pos = transform()->position();
        if (auto* h = GetComponent<dm::EnemyHealth>()) {
            s.health = h->health;
            // Either flag sets it, so the log does not tell a free tank from a free helicopter.
            s.freeTank = h->IsFreeeTank || h->isFreeHeli;
            s.index = h->Index;
        }
        if (auto* f = GetComponent<dm::CharacterEnemyFiring>())
            s.destination = f->destination.get();
        if (auto* c = GetComponent<dm::EnemyController>()) s.stopPoint = c->stopPoint;
        spawnLog().push_back(s);
    }
};

// The pointers are null until build() has run. build() appends to bases without clearing it, so
// call it once per test.
struct BattleFixture : GameFixture {
    dm::LevelOrganiser* level = nullptr;
    dm::GameSceneController* gsc = nullptr;
    std::vector<dm::BaseDamageHandler*> bases;
    eng::GameObject* levelObject = nullptr;
    std::vector<std::pair<bool, int>> warnings;  // base-attack messages, in order

    void SetUp() override {
        GameFixture::SetUp();
        spawnLog().clear();
        {
            // Registered after the base set-up, because templates go into the world that is
            // current at that moment.
            eng::World::current().registerTemplate("t_soldier", [](eng::GameObject& go) {
                go.AddComponent<SpawnProbe>();
                go.AddComponent<dm::EnemyHealth>();
                go.AddComponent<dm::CharacterEnemyFiring>();
                go.AddComponent<dm::EnemyController>();
            });
            eng::World::current().registerTemplate("t_tank", [](eng::GameObject& go) {
                go.AddComponent<SpawnProbe>();
                go.AddComponent<dm::EnemyHealth>()->selectedType = dm::EnemyHealth::enemyType::tank;
                go.AddComponent<dm::TankAI>();
            });
        }
    }

    // A spawn point object of the level at pos.
    dm::EnemyMeta* point(const std::string& templ, glm::vec3 pos, int health = 100,
                         eng::Transform* destination = nullptr) {
        // Needs levelObject, so call it from the configure callback or after build(). The position
        // is set after parenting, so attaching the point cannot change it.
        eng::GameObject* go = eng::GameObject::Create("SpawnPoint");
        go->transform()->SetParent(levelObject->transform(), false);
        go->transform()->setPosition(pos);
        auto* m = go->AddComponent<dm::EnemyMeta>();
        m->template_ = templ;
        m->Health = health;
        m->enemyTransform = go->transform();
        m->destinationPoint = destination;
        return m;
    }
    std::vector<eng::Ref<dm::EnemyMeta>> points(const std::string& templ, int n, float z) {
        std::vector<eng::Ref<dm::EnemyMeta>> out;
        // Ten units apart along x: n = 3 gives x = 0, 10 and 20, all at the same z. An n of zero
        // gives an empty list.
        for (int i = 0; i < n; ++i) out.emplace_back(point(templ, {float(i) * 10.f, 0, z}));
        return out;
    }

    // Builds the mission and the (still inactive) level, lets configure fill it, then adds
    // bases of the given full health and the battle controller, whose Awake activates it all.
    void build(const std::function<void(dm::LevelOrganiser&)>& configure,
               std::vector<float> baseHealth = {100.f}) {
        // Components are added before their fields are filled in, a base's health for example, so
        // the whole assembly sits in one batch.
        world->batch([&] {
            eng::GameObject* root = eng::GameObject::Create("MissionHandler");
            auto* handler = root->AddComponent<dm::MissionHandler>();
            eng::GameObject* mo = eng::GameObject::Create("Mission1");
            mo->transform()->SetParent(root->transform(), false);
            // Switched off before the component is added, as the level is below, so that the
            // controller decides when they come alive.
            mo->SetActive(false);
            auto* mission = mo->AddComponent<dm::MissionOrganiser>();
            handler->missionArray.emplace_back(mission);
            levelObject = eng::GameObject::Create("Level1");
            levelObject->transform()->SetParent(mo->transform(), false);
            levelObject->SetActive(false);
            level = levelObject->AddComponent<dm::LevelOrganiser>();
            mission->levelsArray.emplace_back(level);
            // Tank and helicopter parameters exist from here on, so configure can write through
            // them with an arrow. HumveeParams is left as it is, and a test that wants Humvees
            // must assign it first.
            level->tankParams = dm::weaponVehicle{};
            level->HeliParams = dm::weaponVehicle{};
            for (size_t i = 0; i < baseHealth.size(); ++i) {
                eng::GameObject* b = eng::GameObject::Create("Base" + std::to_string(i));
                // The tag of a standing base; a destroyed one becomes Untagged, which the tests
                // check.
                b->tag = "Player";
                auto* h = b->AddComponent<dm::BaseDamageHandler>();
                h->health = baseHealth[i];
                bases.push_back(h);
                level->bases.emplace_back(h);
            }
            level->NumberOfBase = int(baseHealth.size());
            // Runs after the bases exist, so it can reach level.bases[0], and may overwrite
            // anything set above. The controller is not created yet, so gsc is still null inside
            // it.
            configure(*level);
            eng::GameObject* host = eng::GameObject::Create("GameSceneController");
            host->AddComponent<eng::AudioSource>();
            gsc = host->AddComponent<dm::GameSceneController>();
            gsc->CenterPosition = eng::GameObject::Create("Centre");
            gsc->LeftPosition = eng::GameObject::Create("Left");
            gsc->LeftPosition->transform()->setPosition({-40, 7, 30});
            gsc->RightPosition = eng::GameObject::Create("Right");
            gsc->RightPosition->transform()->setPosition({40, 7, 20});
            gsc->CurrentPlayer = eng::GameObject::Create("Player");
            // Both lists are in the order centre, left, right: the left position may turn from 30
            // to 150 degrees, the right one from -117 to 3.
            gsc->MinimunX = {-60, 30, -117};
            gsc->MaximumX = {60, 150, 3};
            gsc->baseAttackListener = [this](bool d, int i) { warnings.push_back({d, i}); };
        });
    }

    // Rounds to the nearest frame at 60 a second: 1.62 s is 97.2, so 97 frames. Without the added
    // half, a product just below a whole number would lose a frame.
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }

    // Runs the set-up to the briefing, starts the level and lets kills count.
    void startRunning() {
        // Three seconds reach the briefing; the 0.4 s after startGame() pass the first 0.3 s, in
        // which kills do not count. That time comes off the level's clock. A failed ASSERT leaves
        // only this helper, not the calling test.
        run(3.f);
        gsc->startGame();
        run(0.4f);
        ASSERT_TRUE(gsc->isGameStarted);
    }

    // Compares whole names, so give the name exactly as the spawned copy carries it.
    int spawnedNamed(const std::string& name) const {
        int n = 0;
        for (const Spawned& s : spawnLog()) n += s.name == name;
        return n;
    }
};

}  // namespace battle_test
