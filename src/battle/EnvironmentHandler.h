#pragma once
// Re-textures the shared scenery materials by level: snow, desert or the scene's own.
// Materials and textures are named assets.
#include <map>
#include <string>

#include "platform/scene/World.h"

namespace dm {

class EnvironmentHandler : public eng::Behaviour {
  public:
    int CurrentLevel = 0;                // the selected level
    std::string buildingMaterial;        // material of the buildings
    std::string tantMaterial;            // material of the tents
    std::string longBuildingMaterial;    // material of the long buildings
    std::string floorMaterial;           // material of the floor
    std::string baseMaterial;            // material of the bases
    std::string desertBuildingsTexture;  // desert look of the buildings
    std::string grassBuildingTexture;    // grass look of the buildings
    std::string snowBuildingTexture;     // snow look of the buildings
    std::string desertTantTexture;       // desert look of the tents
    std::string grassTantTexture;        // grass look of the tents
    std::string snowTantTexture;         // snow look of the tents
    std::string desert_L_B_Texture;      // desert look of the long buildings
    std::string grass_L_B_Texture;       // grass look of the long buildings
    std::string snow_L_B_Texture;        // snow look of the long buildings
    std::string desertFloorTexture;      // desert look of the floor
    std::string grassFloorTexture;       // grass look of the floor
    std::string snowFloorTexture;        // snow look of the floor
    std::string desertBaseTexture;       // desert look of the bases
    std::string grassBaseTexture;        // grass look of the bases
    std::string snowBaseTexture;         // snow look of the bases

    // Applies the texture set of the selected level.
    void Start() override;
    // Gives every material its grass texture back.
    void OnDisable() override;

    // The texture set of a level: "snow" for 6 to 10, "desert" for 11 to 15, else "" (the
    // scene's own).
    static std::string textureSetFor(int level);
    // The shared materials' main textures, by material name (they outlive the scene).
    static std::map<std::string, std::string>& materialTextures();
};

}  // namespace dm
