#include "battle/EnvironmentHandler.h"

#include "core/GameController.h"

namespace dm {

std::map<std::string, std::string>& EnvironmentHandler::materialTextures() {
    static std::map<std::string, std::string> textures;
    return textures;
}

std::string EnvironmentHandler::textureSetFor(int level) {
    if (level >= 6 && level <= 10) return "snow";
    if (level >= 11 && level <= 15) return "desert";
    return "";
}

void EnvironmentHandler::Start() {
    CurrentLevel = GameController::Instance()->SelectedLevel;
    const std::string set = textureSetFor(CurrentLevel);
    if (set.empty()) return;
    const bool snow = set == "snow";
    auto& t = materialTextures();
    t[buildingMaterial] = snow ? snowBuildingTexture : desertBuildingsTexture;
    t[tantMaterial] = snow ? snowTantTexture : desertTantTexture;
    t[longBuildingMaterial] = snow ? snow_L_B_Texture : desert_L_B_Texture;
    t[floorMaterial] = snow ? snowFloorTexture : desertFloorTexture;
    t[baseMaterial] = snow ? snowBaseTexture : desertBaseTexture;
}

void EnvironmentHandler::OnDisable() {
    auto& t = materialTextures();
    t[buildingMaterial] = grassBuildingTexture;
    t[tantMaterial] = grassTantTexture;
    t[longBuildingMaterial] = grass_L_B_Texture;
    t[floorMaterial] = grassFloorTexture;
    t[baseMaterial] = grassBaseTexture;
}

}  // namespace dm
