/*
 * Drops randomly sized copies of a template from 20 units above itself, limited by a timer and by
 * the number of tagged enemies.
 */
#include "battle/Spawner.h"

#include "core/Names.h"
#include "platform/core/Random.h"
#include "platform/graphics/MeshRenderer.h"

namespace dm {

void Spawner::Start() {
    if (auto* r = GetComponent<eng::MeshRenderer>()) r->setEnabled(false);
}

void Spawner::Update() {
    if (ObjectSpawn.empty()) return;
    if (float(eng::GameObject::FindGameObjectsWithTag(tags::Enemy).size()) >= ObjectCount) return;
    if (eng::Time::time() - timeSpawnTemp < TimeSpawn) return;
    const float a = float(eng::Random::Between(-Radiun, Radiun - 1));
    const float b = float(eng::Random::Between(-Radiun, Radiun - 1));
    if (eng::GameObject* go =
            eng::Instantiate(ObjectSpawn, transform()->position() + glm::vec3(a, 20.f, b))) {
        const float s = float(eng::Random::Between(5, 19));
        go->transform()->setLocalScale({s, s, s});
    }
    // The timer restarts even when Instantiate gave nothing, so a failed spawn also waits
    // TimeSpawn seconds.
    timeSpawnTemp = eng::Time::time();
}

}  // namespace dm
