#pragma once
// The level's air strike: spends one, shows blasts and planes, and destroys the enemies in
// the zone of the player's firing position.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"

namespace dm {

class AirStrikePositionHandler;

class AirStrikeController : public eng::Behaviour {
    ENG_METHODS(AirStrikeController, eng::Behaviour) {
        t.add("EffectEnemies", &AirStrikeController::EffectEnemies);
    }

    std::string blast;                                  // blast effect at each strike point
    std::vector<eng::Ref<eng::Transform>> targets;      // the strike points
    float airstrikeTime = 0.f;                          // game time of the last strike
    eng::Ref<AirStrikePositionHandler> centerPosition;  // zone of the centre position
    eng::Ref<AirStrikePositionHandler> leftPosition;    // zone of the left position
    eng::Ref<AirStrikePositionHandler> rightPosition;   // zone of the right position
    int playerCurrentPos = 0;                           // firing position at the last strike
    eng::Ref<AirStrikePositionHandler> airStrikePositionHandler;  // zone of the current strike
    eng::ClipPtr airStrikeSound;                                  // sound of the strike
    std::string airStrikeParent;                                  // template of the strike planes
    glm::vec3 planesPosition{0.f, 60.f, -40.f};  // where the strike planes enter (this scene's)
    glm::vec3 planesEuler{0.f, 0.f, 0.f};        // their heading

    // Sets airstrikeTime to two seconds ago.
    void Start() override;
    // Runs a strike (at most one per 2 s).
    void ShowAirstrike();
    // Planes, sound and the kill sequence.
    void EffectEnemies();
    // Destroys the zone's enemies one by one.
    eng::Sequence killEnemies();
};

}  // namespace dm
