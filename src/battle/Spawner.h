#pragma once
// Spawns copies of a template at random around itself while there are few enemies.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class Spawner : public eng::Behaviour {
  public:
    std::string ObjectSpawn;    // template to spawn
    float timeSpawnTemp = 0.f;  // game time of the last spawn
    float TimeSpawn = 20.f;     // seconds between spawns
    float ObjectCount = 0.f;    // spawns only while fewer objects are tagged "Enemy"
    int Radiun = 0;             // horizontal scatter

    // Hides its own renderer.
    void Start() override;
    // Spawns when the time has come and the enemy count allows it.
    void Update() override;
};

}  // namespace dm
