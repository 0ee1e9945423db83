#pragma once
// A particle emitter: emits over time and in bursts, moves its particles (speed, gravity,
// drag), and fades and sizes them over their lifetime. The renderer draws every live
// system's particles (see ParticleRegistry) as camera-facing quads.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Random.h"
#include "platform/scene/Behaviour.h"

namespace eng {

// One live particle as the renderer reads it.
struct Particle {
    glm::vec3 position{0.f};  // world position of the quad's centre
    glm::vec3 velocity{0.f};  // world velocity (units per second)
    glm::vec4 color{1.f};     // RGBA, 0..1
    float size = 1.f;         // quad edge length in world units
    float rotation = 0.f;     // degrees about the view axis
    float age = 0.f;          // seconds since birth
    float lifetime = 1.f;     // seconds it lives
    // Simulation state (world or local space, as the system simulates).
    glm::vec3 simPosition{0.f};
    glm::vec3 simVelocity{0.f};
    glm::vec4 startColor{1.f};
    float startSize = 1.f;
    float angularVelocity = 0.f;  // degrees per second
};

// A value drawn uniformly between min and max.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;
    FloatRange() = default;
    // Always v.
    FloatRange(float v) : min(v), max(v) {}
    // Anywhere from lo to hi.
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn uniformly on the line between min and max.
struct ColorRange {
    glm::vec4 min{1.f};
    glm::vec4 max{1.f};
    ColorRange() = default;
    // Always c.
    ColorRange(const glm::vec4& c) : min(c), max(c) {}
    // Anywhere between lo and hi.
    ColorRange(const glm::vec4& lo, const glm::vec4& hi) : min(lo), max(hi) {}
};

// A key of a colour gradient over a particle's life (time 0..1).
struct ColorKey {
    float time = 0.f;
    glm::vec4 color{1.f};
};

// A key of a size curve over a particle's life (time 0..1, factor on the start size).
struct SizeKey {
    float time = 0.f;
    float factor = 1.f;
};

// A number of particles emitted at once at a time within each cycle of the system.
struct ParticleBurst {
    float time = 0.f;      // seconds after the start of each cycle
    int count = 10;        // particles emitted
    int cycles = 1;        // how many times it repeats within a cycle
    float interval = 0.f;  // seconds between repeats
};

// Where particles are born and which way they go, in the system's local space.
struct ParticleShape {
    enum class Kind { Point, Cone, Sphere, Hemisphere };
    Kind kind = Kind::Cone;         // birth shape
    glm::vec3 axis{0.f, 0.f, 1.f};  // cone and hemisphere direction (local)
    float angle = 25.f;             // cone half-angle in degrees
    float radius = 0.f;             // cone base or sphere radius
    bool fromShell = false;         // spheres: born on the surface instead of inside
};

enum class ParticleSpace { World, Local };

// What a system does once it has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

class ParticleSystem : public Behaviour {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- main ---
    // Seconds of one cycle of emission.
    float duration = 1.f;
    // Repeat the cycle until stopped.
    bool looping = true;
    // Play when the object first runs (before its first Update).
    bool playOnAwake = true;
    // Seconds after Play before emission begins.
    float startDelay = 0.f;
    // Seconds each particle lives.
    FloatRange startLifetime{1.f};
    // Units per second a particle starts with, along the shape's direction.
    FloatRange startSpeed{5.f};
    // Quad edge length at birth.
    FloatRange startSize{1.f};
    // Starting rotation in degrees.
    FloatRange startRotation{0.f};
    // Spin in degrees per second.
    FloatRange angularVelocity{0.f};
    // Colour at birth.
    ColorRange startColor{};
    // Multiple of world gravity (9.81 down) pulling the particles; negative rises.
    float gravityModifier = 0.f;
    // Fraction of speed lost per second.
    float drag = 0.f;
    // Simulate in world space (particles stay behind when the object moves) or local space.
    ParticleSpace simulationSpace = ParticleSpace::World;
    // Live particles at most; emission beyond it is dropped.
    int maxParticles = 1000;
    // Run on unscaled time (keeps going while the game is paused).
    bool useUnscaledTime = false;
    // What happens once stopped and empty.
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Seed of the system's own random stream; 0 picks one from the object's id.
    uint64_t seed = 0;

    // --- emission ---
    // Particles per second.
    float rateOverTime = 10.f;
    // Bursts within each cycle.
    std::vector<ParticleBurst> bursts;
    // Birth shape.
    ParticleShape shape;

    // --- over lifetime ---
    // Colour multiplied onto the start colour over life (2 to 4 keys in time order; empty = none).
    std::vector<ColorKey> colorOverLifetime;
    // Factor on the start size over life (keys in time order; empty = none).
    std::vector<SizeKey> sizeOverLifetime;

    // --- drawing hints ---
    // Blend additively (fire, flashes) instead of by alpha (smoke, dust).
    bool additive = false;
    // The renderer stretches quads along the velocity by this many seconds of travel.
    float velocityStretch = 0.f;

    // Starts (or restarts) emission from the beginning of a cycle, children too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles fade out as usual.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits n particles now.
    void Emit(int n);
    // True from Play until stopped or finished.
    bool isPlaying() const { return playing_; }
    // True while new particles are being emitted.
    bool isEmitting() const { return emitting_; }
    // True while emitting or any particle lives (in child systems too when asked).
    bool isAlive(bool withChildren = true) const;
    // Number of live particles.
    int particleCount() const { return int(particles_.size()); }
    // Seconds since Play.
    float time() const { return float(time_); }
    // Advances the system by dt seconds (the Update call does this with the frame time).
    void simulate(float dt);
    // The live particles (world positions).
    const std::vector<Particle>& particles() const { return particles_; }
    // Recomputes the world positions of a local-space system from where its object is now.
    void syncToTransform();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // A pooled effect handed out again: starts afresh, as a new one would.
    void OnReuse() override;

  private:
    void emitAt(float ageAtEnd);
    void integrate(Particle& p, float dt, const glm::vec3& gravity) const;
    void finishIfDone();
    float pick(const FloatRange& r);

    std::vector<Particle> particles_;
    Rng rng_;
    double time_ = 0.0;
    double emitCarry_ = 0.0;
    bool playing_ = false;
    bool emitting_ = false;
    bool finished_ = false;  // the stop action has run for this play
    uint32_t plays_ = 0;
};

}  // namespace eng
