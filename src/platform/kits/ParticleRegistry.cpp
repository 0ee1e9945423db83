/*
 * Keeps non-owning pointers in one shared list that the systems join and leave themselves. add
 * skips a pointer already listed and remove tolerates an absent one, so repeated enable or disable
 * calls leave at most one entry.
 */
#include "platform/kits/ParticleRegistry.h"

#include <algorithm>

#include "platform/kits/ParticleSystem.h"

namespace eng {
namespace {
std::vector<ParticleSystem*>& list() {
    static std::vector<ParticleSystem*> v;
    return v;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleRegistry::systems() {
    return list();
}

int ParticleRegistry::totalParticles() {
    int n = 0;
    for (const ParticleSystem* s : list()) n += s->particleCount();
    return n;
}

void ParticleRegistry::add(ParticleSystem* s) {
    auto& v = list();
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void ParticleRegistry::remove(ParticleSystem* s) {
    std::erase(list(), s);
}

}  // namespace eng
