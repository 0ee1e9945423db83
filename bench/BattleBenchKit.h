#pragma once
// What the battle benchmarks share: the running battle's level, soldiers and vehicles spawned
// at its points, and 200 projectiles kept in the air.
#include <string>
#include <vector>

#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "core/GameController.h"
#include "platform/core/Random.h"
#include "platform/os/Paths.h"
#include "platform/scene/World.h"

namespace bench_kit {
using namespace eng;

inline dm::LevelOrganiser* level() {
    dm::GameSceneController* g = dm::GameController::Instance()->gameSceneController.get();
    return g ? g->currentLevelMeta.get() : nullptr;
}

// Why a benchmark cannot spawn the level's enemies: its level data was not found where the
// program looks for content (a binary copied away from the repository plays an empty field).
inline std::string noLevelReason() {
    return "no level with enemy points was loaded (content folder: " + eng::contentDir() + ")";
}

// Soldiers spread round the level's spawn points, walking to their firing spots; false when the
// running battle has no level or no spawn point.
inline bool spawnSoldiers(int count) {
    dm::LevelOrganiser* l = level();
    if (!l) return false;
    std::vector<dm::EnemyMetaCopy> points;
    for (auto& c : l->chunks)
        for (auto& m : c.positionMeta)
            if (m) points.push_back(m->copy());
    if (points.empty()) return false;
    Rng rng(5);
    for (int i = 0; i < count; ++i) {
        GameObject* go = dm::LevelOrganiser::spawnGroupSoldier(points[size_t(i) % points.size()]);
        if (go)
            go->transform()->setPosition(
                go->transform()->position() +
                glm::vec3(rng.range(-12.f, 12.f), 0, rng.range(-12.f, 12.f)));
    }
    return true;
}

// Every vehicle point of the level gets its vehicle.
inline void spawnVehicles() {
    dm::LevelOrganiser* l = level();
    if (!l) return;
    for (auto* p : {&l->tankParams, &l->HeliParams}) {
        if (!*p) continue;
        for (auto& m : (*p)->initialMeta)
            if (m) dm::LevelOrganiser::spawnPathVehicle(m->copy());
        for (auto& m : (*p)->wavesMeta)
            if (m) dm::LevelOrganiser::spawnPathVehicle(m->copy());
    }
}

// Keeps 200 player and enemy projectiles in the air over the field.
inline void keepProjectiles(Rng& rng) {
    size_t live = 0;
    for (auto& o : World::current().objects())
        if (o->name == "bullet_normal(Clone)" || o->name == "Enemy_bullet_normal(Clone)") ++live;
    for (; live < 200; ++live) {
        bool player = live % 2 == 0;
        glm::vec3 from = player ? glm::vec3(rng.range(-20.f, 20.f), 8, 10)
                                : glm::vec3(rng.range(-60.f, 60.f), 2, rng.range(60.f, 150.f));
        glm::vec3 to(rng.range(-40.f, 40.f), 1, player ? 120.f : 0.f);
        Instantiate(player ? "bullet_normal" : "Enemy_bullet_normal", from,
                    Transform::lookRotation(to - from));
    }
}

}  // namespace bench_kit
