#include "player/ObstacleExplosion.h"

namespace dm {

void ObstacleExplosion::setDamage(float /*val*/) {
    // to do
}

void ObstacleExplosion::ShowEffect() {
    // to do
}

void ObstacleExplosion::ExplosionDamage() {
    // to do
}

}  // namespace dm
