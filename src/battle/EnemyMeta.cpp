/*
 * Gives a spawn point a position and destination when the scene set neither, and flattens it into
 * a plain record for the spawn sequences.
 */
#include "battle/EnemyMeta.h"

namespace dm {

void EnemyMeta::Awake() {
    // A point with just one of the two set keeps the other null.
    if (!enemyTransform && !destinationPoint) {
        enemyTransform = transform();
        destinationPoint = transform();
    }
}

EnemyMetaCopy EnemyMeta::copy() const {
    EnemyMetaCopy c;
    c.path = path;
    c.enemyTransform = enemyTransform;
    c.speed = speed;
    c.template_ = template_;
    c.stopPoint = stopPoint;
    c.delayPoint = delayPoint;
    c.Type = Type;
    c.Health = Health;
    c.IsGenericShip = IsGenericShip;
    c.ShipType = ShipType;
    c.destinationPoint = destinationPoint;
    c.heliOrigins = heliOrigins;
    c.heliDestinations = heliDestinations;
    return c;
}

}  // namespace dm
