/*
 * Recolours the scenery for the selected level and puts the grass look back on disable. Each
 * shared material remembers its renderers with one brightness factor apiece, so a season change is
 * a single colour pushed through all of them. Pieces must be added before Start for the season to
 * reach them.
 */
#include "battle/EnvironmentHandler.h"

#include "core/GameController.h"
#include "platform/graphics/MeshRenderer.h"

namespace dm {

void SharedMaterial::add(eng::MeshRenderer* r, const glm::vec4& grass) {
    if (!r) return;
    // Shade is relative to the grass colour: a piece of brightness 0.3 on grass of 0.6 gets 0.5
    // and stays half as bright in snow. Black grass would divide by zero, so it gives 1.
    const glm::vec3 own(r->material.colour), base(grass);
    // The piece's shade as one brightness factor, so a hue of its own does not tint the
    // other seasons.
    const float lum = glm::dot(own, glm::vec3(0.3f, 0.59f, 0.11f));
    const float baseLum = glm::dot(base, glm::vec3(0.3f, 0.59f, 0.11f));
    users_.push_back(
        {eng::Ref<eng::MeshRenderer>(r), glm::vec3(baseLum > 0.f ? lum / baseLum : 1.f)});
}

void SharedMaterial::setMainTexture(const glm::vec4& texture) {
    texture_ = texture;
    // Shades above 1 can push a channel past full, hence the clamp; alpha comes from the texture
    // unshaded.
    for (const User& u : users_)
        if (eng::MeshRenderer* r = u.renderer.get())
            r->material.colour =
                glm::vec4(glm::min(glm::vec3(texture) * u.shade, glm::vec3(1.f)), texture.w);
}

std::string EnvironmentHandler::textureSetFor(int level) {
    if (level >= 6 && level <= 10) return "snow";
    if (level >= 11 && level <= 15) return "desert";
    return "";
}

namespace {

void give(const SharedMaterialPtr& m, const glm::vec4& texture) {
    if (m) m->setMainTexture(texture);
}

}  // namespace

void EnvironmentHandler::Start() {
    CurrentLevel = GameController::Instance()->SelectedLevel;
    const std::string set = textureSetFor(CurrentLevel);
    if (set.empty()) return;
    const bool snow = set == "snow";
    give(buildingMaterial, snow ? snowBuildingTexture : desertBuildingsTexture);
    give(tantMaterial, snow ? snowTantTexture : desertTantTexture);
    give(longBuildingMaterial, snow ? snow_L_B_Texture : desert_L_B_Texture);
    give(floorMaterial, snow ? snowFloorTexture : desertFloorTexture);
    give(baseMaterial, snow ? snowBaseTexture : desertBaseTexture);
}

void EnvironmentHandler::OnDisable() {
    give(buildingMaterial, grassBuildingTexture);
    give(tantMaterial, grassTantTexture);
    give(longBuildingMaterial, grass_L_B_Texture);
    give(floorMaterial, grassFloorTexture);
    give(baseMaterial, grassBaseTexture);
}

}  // namespace dm
