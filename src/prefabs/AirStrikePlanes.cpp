/*
 * Builds three jets under one root object and moves that root forward each frame, so the jets keep
 * their formation as its children. The template has to be registered before a strike can ask for
 * it by name.
 */
#include "prefabs/AirStrikePlanes.h"

#include "core/Constants.h"
#include "core/Names.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "prefabs/EnemyModels.h"
#include "scenes/SceneKit.h"

namespace dm {

void PlaneFlight::Update() {
    // Scaled by the frame time: at speed 100 a frame of 0.02 s moves the planes 2 metres.
    transform()->setPosition(transform()->position() +
                             transform()->forward() * (speed * eng::Time::deltaTime()));
}

namespace {

void buildPlanes(eng::GameObject& go) {
    // Lead in front, wingmen behind and to the sides; the friendly grey of the air force.
    const glm::vec3 slots[] = {{0.f, 0.f, 0.f}, {-14.f, -1.5f, -12.f}, {14.f, 1.5f, -12.f}};
    for (const glm::vec3& at : slots) {
        eng::GameObject* jet = kit::part(&go, "StrikeJet", models::aircraftBody(),
                                         glm::vec4(0.78f, 0.82f, 0.88f, 1.f), at);
        jet->tag = tags::Particle;
    }
    go.tag = tags::Particle;
    go.AddComponent<PlaneFlight>();
    auto* roar = go.AddComponent<eng::AudioSource>();
    roar->clip = eng::ClipLibrary::get(clips::jet_flyby);
    roar->spatialBlend = 1.f;
    roar->minDistance = 20.f;
    roar->maxDistance = 400.f;
    // The sound setting is read once, while the planes are being built.
    roar->playOnAwake = Constants::isSoundOn();
}

}  // namespace

void registerAirStrikeTemplates(eng::TemplateRegistry& r) {
    r.add("air_strike_planes", buildPlanes);
}

}  // namespace dm
