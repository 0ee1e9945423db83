#include "battle/AirStrikePositionHandler.h"

#include <glm/glm.hpp>

#include "vehicles/SuicideBomberHandler.h"

namespace dm {

std::vector<eng::Ref<eng::GameObject>> AirStrikePositionHandler::GetObjects() const {
    // The enemies and bombers whose objects stand inside the zone, in scene order; a part
    // named "Enemy" stands for its parent.
    std::vector<eng::Ref<eng::GameObject>> out;
    const glm::vec3 centre = transform()->position();
    auto inside = [&](const eng::GameObject* go) {
        return glm::distance(go->transform()->position(), centre) <= radius;
    };
    for (eng::GameObject* go : eng::GameObject::FindGameObjectsWithTag("Enemy")) {
        if (!inside(go)) continue;
        eng::GameObject* who = go;
        if (go->name == "Enemy" && go->transform()->parent())
            who = go->transform()->parent()->gameObject();
        out.emplace_back(who);
    }
    for (SuicideBomberHandler* b : eng::FindObjectsOfType<SuicideBomberHandler>())
        if (b->gameObject()->tag != "Enemy" && inside(b->gameObject()))
            out.emplace_back(b->gameObject());
    return out;
}

}  // namespace dm
