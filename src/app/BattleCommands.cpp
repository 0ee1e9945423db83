/*
 * Tells scripts and the run summary how a battle stands. Both take the result from
 * battleResultNow, which prefers the live battle scene and falls back to the last BattleRecord;
 * the summary's other figures come from that record alone. The script command and the summary
 * section exist only once registerBattleScriptCommands has run.
 */
#include "app/BattleCommands.h"

#include <cmath>

#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/automation/Script.h"
#include "platform/automation/Summary.h"

namespace dm {
using namespace eng;

namespace {

nlohmann::json byKind(const std::array<int, 3>& v) {
    return {{"soldiers", v[0]}, {"tanks", v[1]}, {"helicopters", v[2]}};
}

nlohmann::json byEnemyKind(const std::array<int, kEnemyKinds>& v) {
    nlohmann::json j = nlohmann::json::object();
    for (int k = 0; k < kEnemyKinds; ++k) j[enemyKindName(EnemyKind(k))] = v[size_t(k)];
    return j;
}

}  // namespace

std::string battleResultNow() {
    if (GameController* gc = GameController::InstanceIfExists())
        if (GameSceneController* b = gc->gameSceneController.get(); b && b->currentLevelMeta) {
            // Completion is tested first, so a battle with both flags set counts as won.
            if (b->isGameCompleted) return "won";
            if (b->isGameOver) return "lost";
            return "running";
        }
    const BattleRecord& r = BattleRecord::last();
    return r.valid ? r.result : "none";
}

void registerBattleScriptCommands() {
    // Later calls return at once, so nothing is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRegistry::add(
        {"expect.battle", 1, 1, false,
         [](const std::vector<std::string>& a) -> std::string {
             // An empty string accepts the argument. The "none" of battleResultNow is refused
             // here, so a script cannot expect it.
             return a[0] == "won" || a[0] == "lost" || a[0] == "running"
                        ? ""
                        : "expect.battle takes won, lost or running, not \"" + a[0] + "\"";
         },
         [](ScriptContext& c) {
             const std::string now = battleResultNow();
             return now == c.args[0] ? StepResult::done() : StepResult::fail("battle is " + now);
         },
         "expect.battle won|lost|running: the battle (or the last one) is so"});
    RunSummary::addContributor("battle", [](nlohmann::json& j) {
        const BattleRecord& r = BattleRecord::last();
        // Without a valid record the section gets no fields, even while a battle is running.
        if (!r.valid) return;
        j["result"] = battleResultNow();
        j["kills"] = byKind(r.kills);
        j["targets"] = byKind(r.targets);
        // Kept to three decimals: 0.45678 becomes 0.457.
        j["health"] = std::round(double(r.healthFraction()) * 1000.0) / 1000.0;
        j["mission"] = r.mission;
        j["level"] = r.level;
        j["spawned"] = byEnemyKind(r.spawned);
        j["killed"] = byEnemyKind(r.killed);
        nlohmann::json used = nlohmann::json::object();
        for (int u = 0; u < kPaidUses; ++u) used[paidUseName(PaidUse(u))] = r.used[size_t(u)];
        j["used"] = used;
    });
}

}  // namespace dm
