#pragma once
// A battle of the shipped level file played headless through a game session: the seeded
// level is entered, its briefing dismissed, and the test drives it from there.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/GameSession.h"
#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace battle_test {

struct ShippedBattle : ::testing::Test {
    std::unique_ptr<dm::GameSession> session;

    // Fresh settings for the next battle (set before enter()).
    void SetUp() override {
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Prefs::SetInt("tutorialCompleted", 1);  // no tutorial card stopping the clock
    }
    void TearDown() override { session.reset(); }

    // Loads the battle of mission m, level l with a seed and starts its clock.
    void enter(int m, int l, uint64_t seed = 1) {
        session.reset();
        dm::SessionOptions o;
        o.scene = "Drenmoor";
        o.mission = m;
        o.level = l;
        o.seed = seed;
        session = std::make_unique<dm::GameSession>(o);
        ASSERT_TRUE(session->start(nullptr));
        run(3.f);
        ASSERT_NE(gsc(), nullptr) << "the battle was refused";
        // A level that opens with its intro: skip it as the player's skip button does.
        if (gsc()->introInProgress)
            if (dm::UIController* ui = hud()) ui->ButtonClicks("SkipIntro");
        gsc()->startGame();
        run(0.4f);
        ASSERT_TRUE(gsc()->isGameStarted);
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds * 60.f + 0.5f); i < n; ++i) session->step();
    }
    dm::GameSceneController* gsc() {
        return dm::GameController::Instance()->gameSceneController.get();
    }
    dm::UIController* hud() { return eng::FindObjectOfType<dm::UIController>(); }
    // The bases' health added up.
    float basesHealth() {
        float sum = 0.f;
        for (const auto& b : gsc()->Players)
            if (b) sum += b->health;
        return sum;
    }
};

}  // namespace battle_test
