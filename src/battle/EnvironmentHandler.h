#pragma once
// Re-textures the scenery's shared materials by level: snow for levels 6 to 10, desert for
// 11 to 15, the scene's own look otherwise; grass again when it is disabled.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

// A material that many scenery pieces wear. Each piece keeps its own shade of the
// material's main texture (a colour in this game's flat-shaded world), so a patch of darker
// grass stays darker whatever the season.
class SharedMaterial {
  public:
    // Puts a renderer on this material, its shade taken from its colour against grass.
    void add(eng::MeshRenderer* r, const glm::vec4& grass);
    // Gives every piece the main texture, in its own shade.
    void setMainTexture(const glm::vec4& texture);
    // The main texture last given.
    const glm::vec4& mainTexture() const { return texture_; }
    // How many pieces wear it.
    size_t users() const { return users_.size(); }

  private:
    struct User {
        eng::Ref<eng::MeshRenderer> renderer;
        glm::vec3 shade{1.f};
    };
    std::vector<User> users_;
    glm::vec4 texture_{1.f};
};

using SharedMaterialPtr = std::shared_ptr<SharedMaterial>;

class EnvironmentHandler : public eng::Behaviour {
  public:
    int CurrentLevel = 0;                    // the selected level
    SharedMaterialPtr buildingMaterial;      // the buildings
    SharedMaterialPtr tantMaterial;          // the tents and sandbags
    SharedMaterialPtr longBuildingMaterial;  // the long buildings and fences
    SharedMaterialPtr floorMaterial;         // the floor
    SharedMaterialPtr baseMaterial;          // the bases
    glm::vec4 desertBuildingsTexture{1.f};   // desert look of the buildings
    glm::vec4 grassBuildingTexture{1.f};     // grass look of the buildings
    glm::vec4 snowBuildingTexture{1.f};      // snow look of the buildings
    glm::vec4 desertTantTexture{1.f};        // desert look of the tents
    glm::vec4 grassTantTexture{1.f};         // grass look of the tents
    glm::vec4 snowTantTexture{1.f};          // snow look of the tents
    glm::vec4 desert_L_B_Texture{1.f};       // desert look of the long buildings
    glm::vec4 grass_L_B_Texture{1.f};        // grass look of the long buildings
    glm::vec4 snow_L_B_Texture{1.f};         // snow look of the long buildings
    glm::vec4 desertFloorTexture{1.f};       // desert look of the floor
    glm::vec4 grassFloorTexture{1.f};        // grass look of the floor
    glm::vec4 snowFloorTexture{1.f};         // snow look of the floor
    glm::vec4 desertBaseTexture{1.f};        // desert look of the bases
    glm::vec4 grassBaseTexture{1.f};         // grass look of the bases
    glm::vec4 snowBaseTexture{1.f};          // snow look of the bases

    // Applies the texture set of the selected level.
    void Start() override;
    // Gives every material its grass texture back.
    void OnDisable() override;

    // The texture set of a level: "snow" for 6 to 10, "desert" for 11 to 15, else "" (the
    // scene's own).
    static std::string textureSetFor(int level);
};

}  // namespace dm
