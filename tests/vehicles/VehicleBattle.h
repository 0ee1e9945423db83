#pragma once
// The battle scene built from a test level file, for the vehicles', bombers' and bases' rules
// as they play in a real battle.
#include <gtest/gtest.h>

#include "../battle/TestLevelFile.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/SceneStart.h"
#include "platform/prefs/Prefs.h"
#include "support/GameFixture.h"

namespace vehicles_test {

using nlohmann::json;

struct VehicleBattle : GameFixture {
    battle_test::TempDir dir;

    // Starts the battle scene on a level file and runs the set-up to the briefing.
    dm::GameSceneController* enter(const json& doc, float setUp = 3.f) {
        dm::LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);  // no tutorial card stopping the clock
        dm::createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        run(setUp);
        return dm::GameController::Instance()->gameSceneController.get();
    }
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    // Runs until done() holds or the time is up; true when it held.
    template <class F>
    bool runUntil(float seconds, F done) {
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Removes every enemy on the field (nothing is counted), so only what a test sends acts.
    void clearField() {
        for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag("Enemy")) eng::Destroy(e);
        frames(1);
    }
};

}  // namespace vehicles_test
