#pragma once
// Every live particle system (enabled, on an active object): the renderer iterates them.
#include <vector>

namespace eng {

class ParticleSystem;

class ParticleRegistry {
  public:
    // The live systems, in the order they were enabled.
    static const std::vector<ParticleSystem*>& systems();
    // Total live particles over every system.
    static int totalParticles();

  private:
    friend class ParticleSystem;
    static void add(ParticleSystem* s);
    static void remove(ParticleSystem* s);
};

}  // namespace eng
