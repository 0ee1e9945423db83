#include "battle/AirStrikePositionHandler.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dm {

std::vector<eng::Ref<eng::GameObject>> AirStrikePositionHandler::GetObjects() const {
    std::vector<eng::Ref<eng::GameObject>> out;
    for (eng::Collider* c : eng::Physics::OverlapSphere(transform()->position(), radius)) {
        eng::GameObject* go = c->gameObject();
        // A part named "Enemy" stands for the enemy it belongs to.
        if (go->name == "Enemy" && go->transform()->parent())
            go = go->transform()->parent()->gameObject();
        out.emplace_back(go);
    }
    return out;
}

}  // namespace dm
