/*
 * Picks one entry of body at random on Awake and copies only its texture and colour to the
 * renderer.
 */
#include "player/ChangeMaterial.h"

#include "platform/core/Random.h"
#include "platform/graphics/MeshRenderer.h"

namespace dm {

std::string& ChangeMaterial::enemyType() {
    static std::string type = "null";
    return type;
}

void ChangeMaterial::Awake() {
    if (!gameObject()->activeInHierarchy() || body.empty()) return;
    // The index relies on Range leaving out its upper bound: three looks give 0 to 2.
    randomTexture = eng::Random::Range(0, int(body.size()));
    if (auto* r = GetComponentInChildren<eng::MeshRenderer>()) {
        r->material.texture = body[size_t(randomTexture)].texture;
        r->material.colour = body[size_t(randomTexture)].colour;
    }
}

}  // namespace dm
