#pragma once
// Turns a level file into the battle scene's records: the named points as objects, the
// paths, and MissionHandler -> MissionOrganiser -> LevelOrganiser objects (inactive until the
// battle controller selects them) with EnemyMeta objects at their spawn points. Only the
// selected level is built in full; the others carry their counts.
#include <map>
#include <string>

#include "battle/LevelFile.h"
#include "platform/scene/World.h"

namespace dm {

class AirStrikeController;
class BaseDamageHandler;
class EnemyMeta;
class LevelOrganiser;
class MissionHandler;

class LevelBuilder {
  public:
    // Builds from file (which must outlive the builder).
    explicit LevelBuilder(const LevelFile& file);

    // The object of a named point (made on first use, under the "Points" object); nullptr
    // for a name the file does not have.
    eng::Transform* point(const std::string& name);
    // The object of a named path: "Path_" + name with one child per waypoint; nullptr for a
    // name the file does not have.
    eng::GameObject* path(const std::string& name);
    // Makes a base known by its battlefield name, for the levels that defend it.
    void addBase(const std::string& name, BaseDamageHandler* base);
    // The air strike every level uses.
    void setAirStrike(AirStrikeController* strike);
    // Builds the mission records; the level selectedLevel of mission selectedMission in full.
    MissionHandler* buildMissions(int selectedMission, int selectedLevel);

  private:
    void fillLevel(LevelOrganiser* level, const LevelDef& def, bool full);
    eng::Ref<EnemyMeta> meta(eng::GameObject* parent, const std::string& name, const SpawnDef& s);

    const LevelFile& file_;
    eng::GameObject* pointsRoot_ = nullptr;
    eng::GameObject* pathsRoot_ = nullptr;
    std::map<std::string, eng::Ref<eng::Transform>> points_;
    std::map<std::string, eng::Ref<eng::GameObject>> paths_;
    std::map<std::string, eng::Ref<BaseDamageHandler>> bases_;
    eng::Ref<AirStrikeController> airStrike_;
};

}  // namespace dm
