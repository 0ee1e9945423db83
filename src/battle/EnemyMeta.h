#pragma once
// A spawn point of a level: where an enemy enters, with which template, and the path and
// stops it is handed.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

// A plain copy of a spawn point, as the spawn sequences keep them in their working lists.
struct EnemyMetaCopy {
    eng::Ref<eng::WaypointPath> path;                       // path the spawned enemy follows
    eng::Ref<eng::Transform> enemyTransform;                // spawn position and rotation
    float speed = 2.f;                                      // copied along, not read
    std::string template_;                                  // template instantiated at this point
    std::vector<int> stopPoint{2, 4};                       // waypoints at which the enemy stops
    std::vector<int> delayPoint = std::vector<int>(10, 0);  // per-waypoint delays
    int Type = 0;                                           // copied along, not read
    int Health = 0;                                         // starting health of the spawned enemy
    bool IsGenericShip = false;                             // vehicle type comes from ShipType
    int ShipType = 0;                           // 0 gives type 1, 1 gives type 3, else type 5
    eng::Ref<eng::Transform> destinationPoint;  // where a spawned soldier walks and fires
    std::vector<eng::Ref<eng::Transform>> heliOrigins;       // a chasing helicopter's starts
    std::vector<eng::Ref<eng::Transform>> heliDestinations;  // and the points it chases
};

class EnemyMeta : public eng::Behaviour {
  public:
    eng::Ref<eng::WaypointPath> path;                       // path the spawned enemy follows
    eng::Ref<eng::Transform> enemyTransform;                // spawn position and rotation
    float speed = 2.f;                                      // copied along, not read
    std::string template_;                                  // template instantiated at this point
    std::vector<int> stopPoint{2, 4};                       // waypoints at which the enemy stops
    std::vector<int> delayPoint = std::vector<int>(10, 0);  // per-waypoint delays
    int Type = 0;                                           // copied along, not read
    int Health = 0;                                         // starting health of the spawned enemy
    bool IsGenericShip = false;                             // vehicle type comes from ShipType
    int ShipType = 0;                           // 0 gives type 1, 1 gives type 3, else type 5
    eng::Ref<eng::Transform> destinationPoint;  // where a spawned soldier walks and fires
    std::vector<eng::Ref<eng::Transform>> heliOrigins;       // a chasing helicopter's starts
    std::vector<eng::Ref<eng::Transform>> heliDestinations;  // and the points it chases

    // Points both transforms at this object when neither is set.
    void Awake() override;
    // Every field as a plain record.
    EnemyMetaCopy copy() const;
};

}  // namespace dm
