#pragma once
// Holder of named point lists of a scene.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class CharacterPos : public eng::Behaviour {
  public:
    using Points = std::vector<eng::Ref<eng::Transform>>;

    Points player_POS;       // player points
    Points player_tankPOS;   // player tank points
    Points enemy_hiding;     // enemy hiding points
    Points enemy_petroling;  // enemy patrol points
    Points enemy_spawn_pos;  // enemy spawn points
    Points enemy_tank_dest;  // enemy tank destinations
    Points airStrike_POS;    // air strike points
    Points heli_POS;         // helicopter points
    Points heli_DESt;        // helicopter destinations
    Points temp_E_p;         // spare enemy points

    // temp_E_p.
    const Points& temp_EnemyPos() const { return temp_E_p; }
    // enemy_hiding.
    const Points& EnemyHide() const { return enemy_hiding; }
    // enemy_petroling.
    const Points& EnemyPetroling() const { return enemy_petroling; }
    // enemy_spawn_pos.
    const Points& EnemySpawn_Pos() const { return enemy_spawn_pos; }
    // enemy_tank_dest.
    const Points& tankDest_Pos() const { return enemy_tank_dest; }
    // airStrike_POS.
    const Points& airStrike_Pos() const { return airStrike_POS; }
    // heli_POS.
    const Points& heli_Pos() const { return heli_POS; }
    // heli_DESt.
    const Points& heli_Dest() const { return heli_DESt; }
};

}  // namespace dm
