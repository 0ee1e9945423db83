#pragma once
// Surface look of a submitted mesh: colour, optional texture, glow, transparency.
#include <glm/glm.hpp>
#include <memory>

#include "platform/graphics/Texture.h"

namespace eng {

struct Material {
    glm::vec4 colour{1.0f};  // base colour RGBA, multiplied with texture and vertex colours
    std::shared_ptr<Texture> texture;  // optional base texture
    glm::vec3 emissive{0.0f};          // added after lighting (muzzle flashes, lamps)
    bool transparent = false;          // blended with colour.a and drawn back-to-front
    bool additive = false;  // see-through ones: light added to what lies behind (fire, sparks)
    bool unlit = false;     // skip lighting: colour as given (still fogged)
    bool useVertexColours = true;  // multiply by the mesh's vertex colours when present
    bool doubleSided = false;      // draw back faces too (leaves, flags)
    bool fog = true;               // fade into the fog colour with distance
    bool groundShadow = false;     // a dark see-through disc lying on the ground
    bool castsShadow = true;       // opaque and lit: darkens what lies behind it from the sun
};

}  // namespace eng
