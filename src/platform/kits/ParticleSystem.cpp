/*
 * Simulates particles in steps: each Update ages and moves the live ones, emits new ones from the
 * steady rate and the bursts, then checks whether the effect has ended. Motion is kept in
 * simPosition and simVelocity. integrate copies these to position and velocity, and for local
 * simulation syncToTransform then overwrites the copies with world-space values, so it has to run
 * after movement and emission. Being registered depends on being enabled, not on playing.
 */
#include "platform/kits/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/kits/ParticleRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;

// Value of a colour gradient at life fraction t (keys in any order are sorted by the caller).
glm::vec4 gradientAt(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return glm::vec4(1.f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

// Keys must be in time order. With factor 1 at 0.2 and 3 at 0.6, t = 0.3 gives f = 0.25 and a
// factor of 1.5; outside the keys the end values hold.
float curveAt(const std::vector<SizeKey>& keys, float t) {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().time) return keys.front().factor;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return keys[i - 1].factor + (keys[i].factor - keys[i - 1].factor) * f;
        }
    }
    return keys.back().factor;
}

// Two unit vectors that make a right-angled frame with a.
void perpendiculars(const glm::vec3& a, glm::vec3& u, glm::vec3& v) {
    // The helper changes when a is nearly vertical, because its cross product with a parallel axis
    // would be zero and could not be normalised.
    glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, a));
    v = glm::cross(a, u);
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(1) {}

ParticleSystem::~ParticleSystem() {
    // Covers destruction without a preceding OnDisable, which would leave a dangling pointer in
    // the registry.
    ParticleRegistry::remove(this);
}

void ParticleSystem::OnEnable() {
    ParticleRegistry::add(this);
}

void ParticleSystem::OnDisable() {
    ParticleRegistry::remove(this);
}

void ParticleSystem::Start() {
    // A non-zero plays_ means Play was called before Start; playing again would reset its clock.
    if (playOnAwake && plays_ == 0) Play(false);
}

void ParticleSystem::OnReuse() {
    // Play leaves existing particles alone, so those of the previous use have to be dropped here.
    particles_.clear();
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    emitting_ = true;
    finished_ = false;
    time_ = 0.0;
    emitCarry_ = 0.0;
    ++plays_;
    uint64_t s = seed ? seed : instanceId() * 0x9E3779B97F4A7C15ULL + 1;
    // The play count shifts the seed, so replays differ from each other, while a fixed seed gives
    // the same series of plays.
    rng_.reseed(s + uint64_t(plays_ - 1) * 0x632BE59BD9B4E019ULL);
    if (withChildren)
        for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Play(false);
}

// Ends emission only; live particles keep moving in later updates until they expire.
void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    emitting_ = false;
    if (withChildren)
        for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Clear(false);
}

bool ParticleSystem::isAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (withChildren)
        for (ParticleSystem* c : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (c != this && c->isAlive(false)) return true;
    return false;
}

float ParticleSystem::pick(const FloatRange& r) {
    // A range with equal ends takes no random number, so widening one shifts the values drawn
    // after it.
    return r.min == r.max ? r.min : rng_.range(r.min, r.max);
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) emitAt(0.f);
    // emitAt leaves position in local coordinates, so it has to be converted before anything reads
    // it.
    if (simulationSpace == ParticleSpace::Local) syncToTransform();
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (emitting_ || !particles_.empty()) simulate(dt);
    finishIfDone();
}

void ParticleSystem::simulate(float dt) {
    if (!(dt > 0.f)) return;
    glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    if (simulationSpace == ParticleSpace::Local)
        gravity = glm::inverse(transform()->rotation()) * gravity;

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is aged too. The order
            // of particles_ is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        integrate(p, dt, gravity);
        ++i;
    }

    // Emission follows the ageing loop because emitAt already advances a new particle to the end
    // of the step.
    if (emitting_) {
        const double dur = std::max(1e-3, double(duration));
        const double e1 = time_ + dt - startDelay;  // emission clock at the end of this step
        if (e1 > 0.0) {
            // With a startDelay of 1, a time_ of 0.9 and a dt of 0.2, the clock runs from 0 to
            // 0.1, so only the part after the delay emits.
            const double e0 = std::max(0.0, time_ - startDelay);
            const double end = looping ? e1 : std::min(e1, dur);
            if (end > e0) {
                // Steady emission, spread evenly over the step so that it does not clump.
                emitCarry_ += double(std::max(0.f, rateOverTime)) * (end - e0);
                // A rate of 25 over 0.1 s emits 2 and carries 0.5 over. The small margin counts a
                // sum that rounding left just below a whole number, and the clamp below stops it
                // from making the carry negative.
                int n = int(std::floor(emitCarry_ + 1e-6));
                emitCarry_ = std::max(0.0, emitCarry_ - n);
                for (int k = 0; k < n; ++k) {
                    double born = e0 + (end - e0) * double(k + 1) / double(n);
                    emitAt(float(e1 - born));
                }
                // Bursts of every cycle that this step crosses, in [e0, end).
                int firstCycle = int(std::floor(e0 / dur));
                // The limit of 1000 cycles past the first bounds the work when a long step meets a
                // very short duration.
                int lastCycle = std::min(int(std::floor(end / dur)), firstCycle + 1000);
                for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
                    for (const ParticleBurst& b : bursts) {
                        for (int c = 0; c < std::max(1, b.cycles); ++c) {
                            double at = b.time + double(c) * b.interval;
                            // Repeats do not run past their cycle: with duration 1, time 0 and
                            // interval 0.4 they fire at 0, 0.4 and 0.8.
                            if (c > 0 && at >= dur) break;
                            double when = cycle * dur + at;
                            // The half-open range makes a burst that falls on a step boundary fire
                            // in one step, not in both.
                            if (when >= e0 && when < end)
                                for (int k = 0; k < b.count; ++k) emitAt(float(e1 - when));
                        }
                    }
                }
            }
            if (!looping && e1 >= dur) emitting_ = false;
        }
    }
    time_ += dt;
    if (simulationSpace == ParticleSpace::Local) syncToTransform();
}

void ParticleSystem::emitAt(float ageAtEnd) {
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    p.lifetime = std::max(1e-3f, pick(startLifetime));
    // In a long step a particle can be born and expire before the end, so it is not stored.
    if (ageAtEnd >= p.lifetime) return;

    glm::vec3 axis =
        glm::length(shape.axis) > 1e-6f ? glm::normalize(shape.axis) : glm::vec3(0.f, 0.f, 1.f);
    glm::vec3 u, v;
    perpendiculars(axis, u, v);
    glm::vec3 pos(0.f), dir = axis;
    auto randomUnit = [&] {
        float z = rng_.range(-1.f, 1.f);
        float phi = rng_.range(0.f, glm::two_pi<float>());
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    };
    switch (shape.kind) {
        case ParticleShape::Kind::Point:
            dir = randomUnit();
            break;
        case ParticleShape::Kind::Cone: {
            float cosMax = std::cos(glm::radians(std::clamp(shape.angle, 0.f, 90.f)));
            // Drawing the cosine evenly spreads directions evenly over the cone's solid angle. For
            // 60 degrees cosMax is 0.5, and a draw of 0.5 gives 0.75, about 41 degrees.
            float cosT = 1.f - rng_.value() * (1.f - cosMax);
            float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
            float phi = rng_.range(0.f, glm::two_pi<float>());
            glm::vec3 radial = u * std::cos(phi) + v * std::sin(phi);
            dir = axis * cosT + radial * sinT;
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius. The cube root in the sphere case does the same for volume.
            if (shape.radius > 0.f) pos = radial * (shape.radius * std::sqrt(rng_.value()));
            break;
        }
        case ParticleShape::Kind::Sphere:
        case ParticleShape::Kind::Hemisphere: {
            dir = randomUnit();
            if (shape.kind == ParticleShape::Kind::Hemisphere && glm::dot(dir, axis) < 0.f)
                dir = -dir;
            float r = shape.fromShell ? shape.radius : shape.radius * std::cbrt(rng_.value());
            pos = dir * r;
            break;
        }
    }

    float speed = pick(startSpeed);
    if (simulationSpace == ParticleSpace::World) {
        p.simPosition = transform()->TransformPoint(pos);
        // Only the rotation is applied to the direction, so the transform's scale does not change
        // the speed.
        p.simVelocity = transform()->rotation() * dir * speed;
    } else {
        p.simPosition = pos;
        p.simVelocity = dir * speed;
    }
    p.startSize = pick(startSize);
    p.startColor = glm::mix(startColor.min, startColor.max, rng_.value());
    p.rotation = pick(startRotation);
    p.angularVelocity = pick(angularVelocity);

    glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    if (simulationSpace == ParticleSpace::Local)
        gravity = glm::inverse(transform()->rotation()) * gravity;
    p.age = ageAtEnd;
    integrate(p, ageAtEnd, gravity);
    particles_.push_back(p);
}

void ParticleSystem::integrate(Particle& p, float dt, const glm::vec3& gravity) const {
    if (dt > 0.f) {
        // Exact under constant gravity, so the path does not depend on the frame rate.
        p.simPosition += (p.simVelocity + 0.5f * gravity * dt) * dt;
        p.simVelocity += gravity * dt;
        // Clamped at zero so that strong drag in a long step stops the particle instead of
        // reversing it: drag 30 over 0.05 s would give -0.5.
        if (drag > 0.f) p.simVelocity *= std::max(0.f, 1.f - drag * dt);
        p.rotation += p.angularVelocity * dt;
    }
    // Outside the dt test, so a particle emitted with age 0 still gets its size, colour and
    // position.
    float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.size = p.startSize * curveAt(sizeOverLifetime, life);
    p.color = p.startColor * gradientAt(colorOverLifetime, life);
    p.position = p.simPosition;
    p.velocity = p.simVelocity;
}

void ParticleSystem::syncToTransform() {
    if (simulationSpace != ParticleSpace::Local) return;
    const glm::mat4& m = transform()->localToWorldMatrix();
    glm::quat r = transform()->rotation();
    for (Particle& p : particles_) {
        p.position = glm::vec3(m * glm::vec4(p.simPosition, 1.f));
        p.velocity = r * p.simVelocity;
    }
}

void ParticleSystem::finishIfDone() {
    // Particles from Emit alone do not trigger the stop action, since that needs a Play; live
    // children also hold it back.
    if (plays_ == 0 || finished_ || isAlive(true)) return;
    // Both flags change before the action runs, so a Play called from the message handler is not
    // undone here.
    finished_ = true;
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            World::current().destroy(gameObject());
            break;
        case ParticleStopAction::Callback:
            gameObject()->SendMessage("OnParticleSystemStopped");
            break;
    }
}

}  // namespace eng
