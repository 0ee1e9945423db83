#include "content/ParticlePresets.h"

#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace dm {
using namespace eng;

namespace {

using Kind = ParticleShape::Kind;

glm::vec4 rgba(float r, float g, float b, float a = 1.f) {
    return {r, g, b, a};
}

// Puts every setting back to a plain state so that a preset starts from the same place.
void reset(ParticleSystem& ps) {
    ps.duration = 1.f;
    ps.looping = false;
    ps.playOnAwake = true;
    ps.startDelay = 0.f;
    ps.startLifetime = 1.f;
    ps.startSpeed = 1.f;
    ps.startSize = 1.f;
    ps.startRotation = FloatRange(0.f, 360.f);
    ps.angularVelocity = 0.f;
    ps.startColor = ColorRange(glm::vec4(1.f));
    ps.gravityModifier = 0.f;
    ps.drag = 0.f;
    ps.simulationSpace = ParticleSpace::World;
    ps.maxParticles = 200;
    ps.useUnscaledTime = false;
    ps.stopAction = ParticleStopAction::Destroy;
    ps.rateOverTime = 0.f;
    ps.bursts.clear();
    ps.shape = ParticleShape{};
    ps.colorOverLifetime.clear();
    ps.sizeOverLifetime.clear();
    ps.additive = false;
    ps.velocityStretch = 0.f;
}

// A child object of the effect with its own system.
ParticleSystem& childSystem(ParticleSystem& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->tag = parent.gameObject()->tag;
    go->transform()->SetParent(parent.transform(), false);
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    reset(*ps);
    ps->stopAction = ParticleStopAction::None;  // the parent's object owns the effect
    return *ps;
}

}  // namespace

void ParticlePresets::muzzleFlash(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.05f;
    ps.startLifetime = FloatRange(0.04f, 0.08f);
    ps.startSpeed = FloatRange(1.f, 4.f);
    ps.startSize = FloatRange(0.15f, 0.35f);
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.6f), rgba(1.f, 0.65f, 0.2f));
    ps.simulationSpace = ParticleSpace::Local;  // stays on the barrel as it moves
    ps.maxParticles = 16;
    ps.bursts = {{0.f, 8, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 12.f;
    ps.shape.radius = 0.02f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 0.5f, 0.1f, 0)}};
    ps.sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.4f}};
    ps.additive = true;
}

void ParticlePresets::tracerSpark(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.1f;
    ps.startLifetime = 0.15f;
    ps.startSpeed = FloatRange(60.f, 80.f);
    ps.startSize = 0.06f;
    ps.startRotation = 0.f;
    ps.startColor = ColorRange(rgba(1.f, 0.9f, 0.5f), rgba(1.f, 0.75f, 0.3f));
    ps.maxParticles = 4;
    ps.bursts = {{0.f, 1, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 1.f;
    ps.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.7f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.additive = true;
    ps.velocityStretch = 0.02f;
}

void ParticlePresets::smallExplosion(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.2f;
    ps.startLifetime = FloatRange(0.4f, 0.8f);
    ps.startSpeed = FloatRange(2.f, 5.f);
    ps.startSize = FloatRange(0.5f, 1.2f);
    ps.angularVelocity = FloatRange(-90.f, 90.f);
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.7f), rgba(1.f, 0.7f, 0.3f));
    ps.gravityModifier = -0.05f;
    ps.drag = 3.f;
    ps.maxParticles = 40;
    ps.bursts = {{0.f, 20, 1, 0.f}, {0.05f, 6, 1, 0.f}};
    ps.shape.kind = Kind::Sphere;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)},
                            {0.25f, rgba(1, 0.55f, 0.15f, 0.9f)},
                            {0.6f, rgba(0.35f, 0.32f, 0.3f, 0.6f)},
                            {1.f, rgba(0.25f, 0.25f, 0.25f, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.6f}, {0.3f, 1.4f}, {1.f, 2.f}};
    ps.additive = true;
}

void ParticlePresets::bigExplosion(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.3f;
    ps.startLifetime = FloatRange(0.5f, 1.0f);
    ps.startSpeed = FloatRange(4.f, 9.f);
    ps.startSize = FloatRange(1.5f, 3.f);
    ps.angularVelocity = FloatRange(-60.f, 60.f);
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.75f), rgba(1.f, 0.65f, 0.25f));
    ps.gravityModifier = -0.05f;
    ps.drag = 2.5f;
    ps.maxParticles = 80;
    ps.bursts = {{0.f, 40, 1, 0.f}, {0.08f, 12, 1, 0.f}};
    ps.shape.kind = Kind::Sphere;
    ps.shape.radius = 0.8f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)},
                            {0.3f, rgba(1, 0.5f, 0.1f, 0.95f)},
                            {0.7f, rgba(0.5f, 0.2f, 0.05f, 0.5f)},
                            {1.f, rgba(0.2f, 0.1f, 0.05f, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.5f}, {0.25f, 1.3f}, {1.f, 1.8f}};
    ps.additive = true;

    ParticleSystem& smokeCloud = childSystem(ps, "Smoke");
    smokeCloud.duration = 0.6f;
    smokeCloud.startDelay = 0.1f;
    smokeCloud.startLifetime = FloatRange(2.f, 3.5f);
    smokeCloud.startSpeed = FloatRange(1.f, 3.f);
    smokeCloud.startSize = FloatRange(2.f, 4.f);
    smokeCloud.angularVelocity = FloatRange(-20.f, 20.f);
    smokeCloud.startColor =
        ColorRange(rgba(0.22f, 0.21f, 0.2f, 0.8f), rgba(0.35f, 0.33f, 0.3f, 0.7f));
    smokeCloud.gravityModifier = -0.1f;
    smokeCloud.drag = 1.f;
    smokeCloud.maxParticles = 60;
    smokeCloud.rateOverTime = 30.f;
    smokeCloud.bursts = {{0.f, 15, 1, 0.f}};
    smokeCloud.shape.kind = Kind::Hemisphere;
    smokeCloud.shape.axis = {0.f, 1.f, 0.f};
    smokeCloud.shape.radius = 1.f;
    smokeCloud.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 0)}, {0.1f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    smokeCloud.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 2.5f}};

    ParticleSystem& debris = childSystem(ps, "Debris");
    debris.duration = 0.1f;
    debris.startLifetime = FloatRange(1.f, 2.f);
    debris.startSpeed = FloatRange(8.f, 15.f);
    debris.startSize = FloatRange(0.1f, 0.25f);
    debris.angularVelocity = FloatRange(-720.f, 720.f);
    debris.startColor = ColorRange(rgba(0.15f, 0.13f, 0.1f), rgba(0.35f, 0.3f, 0.25f));
    debris.gravityModifier = 1.5f;
    debris.maxParticles = 40;
    debris.bursts = {{0.f, 25, 1, 0.f}};
    debris.shape.kind = Kind::Cone;
    debris.shape.axis = {0.f, 1.f, 0.f};
    debris.shape.angle = 50.f;
    debris.shape.radius = 0.5f;
    debris.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.85f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
}

void ParticlePresets::fire(ParticleSystem& ps) {
    reset(ps);
    ps.looping = true;
    ps.stopAction = ParticleStopAction::None;
    ps.startLifetime = FloatRange(0.5f, 1.f);
    ps.startSpeed = FloatRange(1.f, 2.f);
    ps.startSize = FloatRange(0.4f, 0.8f);
    ps.angularVelocity = FloatRange(-45.f, 45.f);
    ps.startColor = ColorRange(rgba(1.f, 0.85f, 0.4f), rgba(1.f, 0.6f, 0.2f));
    ps.gravityModifier = -0.2f;
    ps.maxParticles = 60;
    ps.rateOverTime = 30.f;
    ps.shape.kind = Kind::Cone;
    ps.shape.axis = {0.f, 1.f, 0.f};
    ps.shape.angle = 10.f;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 0.8f, 0.9f)},
                            {0.4f, rgba(1, 0.55f, 0.1f, 0.8f)},
                            {1.f, rgba(0.6f, 0.1f, 0.02f, 0)}};
    ps.sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.2f}};
    ps.additive = true;
}

void ParticlePresets::smoke(ParticleSystem& ps) {
    reset(ps);
    ps.looping = true;
    ps.stopAction = ParticleStopAction::None;
    ps.startLifetime = FloatRange(3.f, 5.f);
    ps.startSpeed = FloatRange(0.8f, 1.5f);
    ps.startSize = FloatRange(0.8f, 1.5f);
    ps.angularVelocity = FloatRange(-15.f, 15.f);
    ps.startColor = ColorRange(rgba(0.12f, 0.12f, 0.12f, 0.55f), rgba(0.25f, 0.24f, 0.23f, 0.45f));
    ps.gravityModifier = -0.02f;
    ps.maxParticles = 60;
    ps.rateOverTime = 8.f;
    ps.shape.kind = Kind::Cone;
    ps.shape.axis = {0.f, 1.f, 0.f};
    ps.shape.angle = 15.f;
    ps.shape.radius = 0.4f;
    ps.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 0)}, {0.15f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.sizeOverLifetime = {{0.f, 1.f}, {1.f, 3.f}};
}

void ParticlePresets::dustPuff(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.1f;
    ps.startLifetime = FloatRange(0.6f, 1.2f);
    ps.startSpeed = FloatRange(0.5f, 1.5f);
    ps.startSize = FloatRange(0.3f, 0.6f);
    ps.angularVelocity = FloatRange(-30.f, 30.f);
    ps.startColor = ColorRange(rgba(0.55f, 0.5f, 0.42f, 0.6f), rgba(0.65f, 0.6f, 0.5f, 0.5f));
    ps.gravityModifier = -0.05f;
    ps.drag = 2.f;
    ps.maxParticles = 20;
    ps.bursts = {{0.f, 10, 1, 0.f}};
    ps.shape.kind = Kind::Hemisphere;
    ps.shape.axis = {0.f, 1.f, 0.f};
    ps.shape.radius = 0.2f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.sizeOverLifetime = {{0.f, 1.f}, {1.f, 2.5f}};
}

void ParticlePresets::hitSpark(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.05f;
    ps.startLifetime = FloatRange(0.15f, 0.35f);
    ps.startSpeed = FloatRange(3.f, 8.f);
    ps.startSize = FloatRange(0.04f, 0.08f);
    ps.startRotation = 0.f;
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.6f), rgba(1.f, 0.7f, 0.25f));
    ps.gravityModifier = 1.f;
    ps.maxParticles = 24;
    ps.bursts = {{0.f, 12, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 60.f;
    ps.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.5f, rgba(1, 0.6f, 0.2f, 1)}, {1.f, rgba(1, 0.3f, 0.05f, 0)}};
    ps.additive = true;
    ps.velocityStretch = 0.03f;
}

namespace {
struct Named {
    const char* name;
    void (*configure)(ParticleSystem&);
};
const Named kPresets[] = {
    {"muzzle_flash", ParticlePresets::muzzleFlash},
    {"tracer_spark", ParticlePresets::tracerSpark},
    {"small_explosion", ParticlePresets::smallExplosion},
    {"big_explosion", ParticlePresets::bigExplosion},
    {"fire", ParticlePresets::fire},
    {"smoke", ParticlePresets::smoke},
    {"dust_puff", ParticlePresets::dustPuff},
    {"hit_spark", ParticlePresets::hitSpark},
};
}  // namespace

bool ParticlePresets::apply(const std::string& name, ParticleSystem& ps) {
    for (const Named& p : kPresets) {
        if (name == p.name) {
            p.configure(ps);
            return true;
        }
    }
    Log::warn("no particle preset named \"" + name + "\"");
    return false;
}

std::vector<std::string> ParticlePresets::names() {
    std::vector<std::string> out;
    for (const Named& p : kPresets) out.push_back(p.name);
    return out;
}

}  // namespace dm
