#pragma once
// A game world with the enemy templates, a battle controller that the enemies find through
// the game state (kept on an inactive object, so only the tests drive it) and helpers.
#include <string>

#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/scene/World.h"
#include "prefabs/EnemyPrefabs.h"
#include "support/GameFixture.h"

struct EnemyFixture : GameFixture {
    dm::GameSceneController* battle = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        dm::registerEnemyTemplates(eng::World::current().templates());
        eng::GameObject* holder = eng::GameObject::Create("battle");
        holder->SetActive(false);
        battle = holder->AddComponent<dm::GameSceneController>();
        dm::GameController::Instance()->gameSceneController = battle;
    }
    // The battle is running and the enemies may attack.
    void runBattle() {
        battle->isGameStarted = true;
        battle->canAlert = true;
        battle->isGameOver = battle->isGameCompleted = battle->introInProgress = false;
    }
    eng::GameObject* spawn(const std::string& templ, const glm::vec3& at = glm::vec3(0.f)) {
        eng::GameObject* go = world->instantiate(templ, at);
        EXPECT_NE(go, nullptr) << templ;
        return go;
    }
    int objectsNamed(const std::string& name) const {
        int n = 0;
        for (auto& o : world->objects())
            if (o->name == name && !o->destroyPending()) ++n;
        return n;
    }
};
