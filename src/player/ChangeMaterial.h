#pragma once
// A random look for a character model: one of its materials, chosen on creation.
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/scene/World.h"

namespace dm {

class ChangeMaterial : public eng::Behaviour {
  public:
    std::vector<eng::Material> body;  // the looks to choose from
    int randomTexture = 0;            // the one chosen

    // Not read.
    static std::string& enemyType();

    // While the object is active: chooses a look and gives its texture and colour to the
    // first mesh renderer of the model.
    void Awake() override;
};

}  // namespace dm
