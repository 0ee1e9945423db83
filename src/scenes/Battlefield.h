#pragma once
// The battlefield of the battle scene: ground, sky, roads along the vehicle tracks, the
// player's compound with its fence, bunkers and firing towers, sandbags, rocks and trees for
// cover, and the live bases of the level with their health bars, fire and wrecks. Every
// solid piece carries a collider and a navigation source.
#include <map>
#include <string>
#include <vector>

#include "battle/LevelFile.h"
#include "platform/scene/World.h"

namespace dm {

class BaseDamageHandler;
class ObstacleExplosion;

// What the battle scene wires after the field is built.
struct BattlefieldParts {
    std::map<std::string, BaseDamageHandler*> bases;  // the live bases, by site name
    eng::GameObject* shield = nullptr;                // the dome over the compound (inactive)
    eng::GameObject* levelUpPlayer = nullptr;         // the cheering soldier (inactive)
};

class Battlefield {
  public:
    // Builds the field of a level file; the sites named in liveBases become live bases, the
    // other sites stand as scenery. mission picks the light (1 day, 2 dusk) and textureSet
    // the ground ("snow", "desert" or "" for the moor's grass).
    static BattlefieldParts build(const LevelFile& file, const std::vector<std::string>& liveBases,
                                  int mission, const std::string& textureSet = "");
    // Builds one live base at a site: tagged "Player", with its health, audio source, box
    // collider, the health fill image on its first child's first child, fire and wreck.
    static BaseDamageHandler* buildBase(const std::string& name, const BaseDef& def);
    // Places the level's barrels (explosive) and crates at their points: "Obstacle" objects
    // with a box collider that the player's shots break.
    static std::vector<ObstacleExplosion*> buildObstacles(const LevelFile& file,
                                                          const LevelDef& level);
};

}  // namespace dm
