#pragma once
// The battlefield of the battle scene: ground, sky, roads along the vehicle tracks, the
// player's compound with its fence, bunkers and firing towers, sandbags, rocks and trees for
// cover, and the live bases of the level with their health bars, fire and wrecks. Every
// solid piece carries a collider and a navigation source.
#include <map>
#include <string>
#include <vector>

#include "battle/EnvironmentHandler.h"
#include "battle/LevelFile.h"
#include "platform/scene/World.h"

namespace dm {

class BaseDamageHandler;
class ObstacleExplosion;

// The materials the scenery shares, for the environment handler's seasons.
struct SceneryMaterials {
    SharedMaterialPtr building;      // the sites that are not live bases
    SharedMaterialPtr tant;          // the sandbags
    SharedMaterialPtr longBuilding;  // the compound's fence
    SharedMaterialPtr floor;         // the ground and its grass patches
    SharedMaterialPtr base;          // the live bases
};

// What the battle scene wires after the field is built.
struct BattlefieldParts {
    SceneryMaterials materials;                       // what the environment re-textures
    std::map<std::string, BaseDamageHandler*> bases;  // the live bases, by site name
    eng::GameObject* shield = nullptr;                // the dome over the compound (inactive)
    eng::GameObject* levelUpPlayer = nullptr;         // the cheering soldier (inactive)
};

class Battlefield {
  public:
    // Builds the field of a level file; the sites named in liveBases become live bases, the
    // other sites stand as scenery. mission picks the light (1 day, 2 dusk), level the look
    // (green, snow or desert: its trees, rocks and air; the environment handler recolours
    // the shared materials).
    static BattlefieldParts build(const LevelFile& file, const std::vector<std::string>& liveBases,
                                  int mission, int level = 1);
    // Hands the field's shared materials and their grass, snow and desert looks to the
    // environment handler, which picks the season by level.
    static void wireEnvironment(EnvironmentHandler& handler, const BattlefieldParts& parts,
                                int mission);
    // Builds one live base at a site: tagged "Player", with its health, audio source, box
    // collider, the health fill image on its first child's first child, fire and wreck.
    static BaseDamageHandler* buildBase(const std::string& name, const BaseDef& def);
    // The field's own models of an outpost for a scene that only shows them (the menu's
    // backdrop), without colliders: a base site of a kind ("bunker", "depot", "tower"), a
    // firing tower whose deck stands deckHeight high, and a two-layer row of sandbags.
    static eng::GameObject* siteModel(eng::GameObject* parent, const std::string& kind,
                                      glm::vec3 at, float yaw);
    static eng::GameObject* towerModel(eng::GameObject* parent, glm::vec3 at, float deckHeight,
                                       float yaw);
    static eng::GameObject* sandbagRow(eng::GameObject* parent, glm::vec3 at, float yaw, int bags);
    // Places the level's barrels (explosive) and crates at their points: "Obstacle" objects
    // with a box collider that the player's shots break.
    static std::vector<ObstacleExplosion*> buildObstacles(const LevelFile& file,
                                                          const LevelDef& level);
};

}  // namespace dm
