#include "player/Bullet.h"

namespace dm {

void Bullet::Start() {
    // to do
}

void Bullet::Update() {
    // to do
}

}  // namespace dm
