/*
 * Fills in particle systems for gunfire, blasts, fire, smoke and dust by overwriting their
 * settings with fixed values. A preset first resets the system to a common baseline and then sets
 * what differs, so the reset has to come first. The two explosions use the given system as the
 * fireball and hang further systems under it as child objects, built by the blast helpers. Lookup
 * by name goes through one table of names and function pointers, which also supplies the list of
 * names. Nothing is remembered between calls: the results live in the system passed in and in its
 * children.
 */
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
    // A setting left out of this list would keep its value from an earlier preset on the same
    // system, so a field that a preset starts to use needs a baseline here too. Child objects are
    // not touched: running an explosion preset twice on one system adds a second set of children.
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
    // One-shot presets rely on this to clean up after themselves. The looping ones (fire, smoke
    // and rocketTrail) switch it to None, and so does childSystem.
    ps.stopAction = ParticleStopAction::Destroy;
    ps.rateOverTime = 0.f;
    ps.bursts.clear();
    // Replaces the whole shape, so any shape setting in a preset must come after reset. Presets
    // that spray along local +Z leave the axis at the default restored here; the upward ones set
    // +Y themselves.
    ps.shape = ParticleShape{};
    ps.colorOverLifetime.clear();
    ps.sizeOverLifetime.clear();
    ps.additive = false;
    ps.velocityStretch = 0.f;
}

// A child object of the effect with its own system.
ParticleSystem& childSystem(ParticleSystem& parent, const std::string& name) {
    // The new object hangs under the parent's transform, so the child emits from wherever the
    // effect is. The returned reference is to the component on that object: callers set it up in
    // place and do not own it.
    GameObject* go = GameObject::Create(name);
    // Taken once, at creation, so the parent's object needs its tag before the preset runs.
    go->tag = parent.gameObject()->tag;
    go->transform()->SetParent(parent.transform(), false);
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    // Must stay ahead of the next line, because reset sets stopAction to Destroy.
    reset(*ps);
    ps->stopAction = ParticleStopAction::None;  // the parent's object owns the effect
    return *ps;
}

}  // namespace

// Six particles burst out at time 0 and live 0.06 s at most, so the flash is over almost as soon
// as the 0.05 s duration ends.
void ParticlePresets::muzzleFlash(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.05f;
    ps.startLifetime = FloatRange(0.03f, 0.06f);
    ps.startSpeed = FloatRange(2.f, 6.f);
    ps.startSize = FloatRange(0.08f, 0.2f);
    ps.startColor = ColorRange(rgba(1.f, 0.97f, 0.75f), rgba(1.f, 0.7f, 0.25f));
    ps.simulationSpace = ParticleSpace::Local;  // stays on the barrel as it moves
    ps.maxParticles = 12;
    ps.bursts = {{0.f, 6, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 14.f;
    ps.shape.radius = 0.02f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 0.5f, 0.1f, 0)}};
    ps.sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.4f}};
    ps.additive = true;
    ps.velocityStretch = 0.02f;
}

// A single particle at 60 to 80 units a second living 0.15 s covers 9 to 12 units, since drag and
// gravity stay at reset's 0. The one-degree cone keeps it close to the axis.
void ParticlePresets::tracerSpark(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.1f;
    ps.startLifetime = 0.15f;
    ps.startSpeed = FloatRange(60.f, 80.f);
    ps.startSize = 0.06f;
    // Overrides the random 0 to 360 degree angle from reset, so that the streak starts at a known
    // angle.
    ps.startRotation = 0.f;
    ps.startColor = ColorRange(rgba(1.f, 0.9f, 0.5f), rgba(1.f, 0.75f, 0.3f));
    ps.maxParticles = 4;
    ps.bursts = {{0.f, 1, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 1.f;
    // Full opacity for the first 70% of its life, about 0.105 s, then a quick fade.
    ps.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.7f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.additive = true;
    ps.velocityStretch = 0.02f;
}

namespace {

// The white-hot flash of a blast: a few large quads that swell and vanish within a blink.
void blastFlash(ParticleSystem& parent, float size) {
    ParticleSystem& f = childSystem(parent, "Flash");
    f.duration = 0.05f;
    f.startLifetime = FloatRange(0.1f, 0.16f);
    f.startSpeed = 0.f;
    // A size of 5 gives quads of 4 to 5 units, and 10 gives 8 to 10. They have no speed, so the
    // swelling comes from the size curve alone.
    f.startSize = FloatRange(size * 0.8f, size);
    f.startColor = ColorRange(rgba(1.f, 1.f, 0.9f, 1.f), rgba(1.f, 0.9f, 0.6f, 1.f));
    f.maxParticles = 3;
    f.bursts = {{0.f, 2, 1, 0.f}};
    f.shape.kind = Kind::Sphere;
    f.shape.radius = 0.1f;
    f.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 0.7f, 0.3f, 0)}};
    f.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 1.4f}};
    f.additive = true;
}

// Flames licking up from the blast's seat for a moment after the fireball.
void blastFlames(ParticleSystem& parent, float radius, float size, float seconds, int cap) {
    ParticleSystem& f = childSystem(parent, "Fire");
    f.duration = seconds;
    // Held back a little so that the flash and the fireball show first.
    f.startDelay = 0.05f;
    f.startLifetime = FloatRange(0.4f, 0.8f);
    f.startSpeed = FloatRange(1.f, 2.5f);
    f.startSize = FloatRange(size * 0.6f, size);
    f.angularVelocity = FloatRange(-60.f, 60.f);
    f.startColor = ColorRange(rgba(1.f, 0.85f, 0.4f), rgba(1.f, 0.5f, 0.12f));
    // Negative gravity lifts the flames; the smoke and dust presets use the same sign to rise.
    f.gravityModifier = -0.25f;
    f.maxParticles = cap;
    // Over the whole duration this emits cap / 0.6 particles, however long seconds is. A cap of 12
    // over 0.5 s gives 40 a second, 20 in all; 30 over 1.2 s gives about 41.7 a second, 50 in all.
    // The cap limits how many are alive together, not the total. Seconds is a divisor, so it must
    // be above zero.
    f.rateOverTime = float(cap) / 0.6f / seconds;
    f.shape.kind = Kind::Hemisphere;
    // The axis is in the object's own space, so tilting the effect tilts its flames, and likewise
    // the sparks, debris and smoke below.
    f.shape.axis = {0.f, 1.f, 0.f};
    f.shape.radius = radius;
    f.colorOverLifetime = {{0.f, rgba(1, 1, 0.85f, 0.95f)},
                           {0.45f, rgba(1, 0.5f, 0.1f, 0.85f)},
                           {1.f, rgba(0.5f, 0.1f, 0.02f, 0)}};
    f.sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.3f}};
    f.additive = true;
}

// Glowing embers thrown out in arcs, streaking as they fly.
void blastSparks(ParticleSystem& parent, float speed, int count) {
    ParticleSystem& s = childSystem(parent, "Sparks");
    s.duration = 0.05f;
    s.startLifetime = FloatRange(0.5f, 1.1f);
    // Sparks leave at half to full speed: 10 gives 5 to 10, and 18 gives 9 to 18. The spread keeps
    // them from flying out as one even shell.
    s.startSpeed = FloatRange(speed * 0.5f, speed);
    s.startSize = FloatRange(0.08f, 0.16f);
    s.startRotation = 0.f;
    s.startColor = ColorRange(rgba(1.f, 0.95f, 0.6f), rgba(1.f, 0.65f, 0.2f));
    s.gravityModifier = 1.f;
    s.drag = 0.8f;
    s.maxParticles = count;
    // The burst is as large as maxParticles, so the whole count fits at once. The two have to
    // change together.
    s.bursts = {{0.f, count, 1, 0.f}};
    s.shape.kind = Kind::Hemisphere;
    s.shape.axis = {0.f, 1.f, 0.f};
    s.shape.radius = 0.2f;
    s.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.6f, rgba(1, 0.6f, 0.2f, 1)}, {1.f, rgba(1, 0.3f, 0.05f, 0)}};
    s.additive = true;
    s.velocityStretch = 0.04f;
}

// Dark chunks of earth and metal that fly up and fall back.
void blastDebris(ParticleSystem& parent, float speed, float size, int count) {
    ParticleSystem& d = childSystem(parent, "Debris");
    d.duration = 0.1f;
    d.startLifetime = FloatRange(1.f, 1.8f);
    d.startSpeed = FloatRange(speed * 0.55f, speed);
    d.startSize = FloatRange(size * 0.4f, size);
    d.angularVelocity = FloatRange(-720.f, 720.f);
    // Additive blending stays off, as reset left it: adding colours this dark to the picture would
    // hardly show. The smoke below keeps normal blending for the same reason.
    d.startColor = ColorRange(rgba(0.12f, 0.1f, 0.08f), rgba(0.32f, 0.28f, 0.22f));
    d.gravityModifier = 1.5f;
    d.maxParticles = count;
    d.bursts = {{0.f, count, 1, 0.f}};
    d.shape.kind = Kind::Cone;
    d.shape.axis = {0.f, 1.f, 0.f};
    d.shape.angle = 50.f;
    d.shape.radius = 0.5f;
    d.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.85f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
}

// A grey-brown cloud that rolls up after the fire and thins out.
void blastSmoke(ParticleSystem& parent, float radius, float size, int count, float seconds) {
    ParticleSystem& s = childSystem(parent, "Smoke");
    s.duration = 0.5f;
    s.startDelay = 0.12f;
    // Puffs live 60 to 100% of seconds. With the 0.12 s delay and 0.5 s of emission added, the
    // last are gone by 2.82 s in the small blast and 4.12 s in the big one.
    s.startLifetime = FloatRange(seconds * 0.6f, seconds);
    s.startSpeed = FloatRange(0.8f, 2.5f);
    s.startSize = FloatRange(size * 0.5f, size);
    s.angularVelocity = FloatRange(-20.f, 20.f);
    s.startColor = ColorRange(rgba(0.2f, 0.19f, 0.18f, 0.75f), rgba(0.42f, 0.4f, 0.37f, 0.6f));
    s.gravityModifier = -0.1f;
    s.drag = 1.f;
    s.maxParticles = count;
    // Emission lasts 0.5 s, so this yields about 0.4 of count on top of the burst. A count of 16
    // gives roughly 6 + 5 puffs and 40 gives 16 + 13, both under the cap.
    s.rateOverTime = float(count) * 0.8f;
    // Integer division rounds down: 16 gives 5 and 40 gives 13. A count below 3 would give an
    // empty burst and leave the cloud to the rate.
    s.bursts = {{0.f, count / 3, 1, 0.f}};
    s.shape.kind = Kind::Hemisphere;
    s.shape.axis = {0.f, 1.f, 0.f};
    s.shape.radius = radius;
    // Starts fully transparent and reaches full strength at a tenth of its life, so that large
    // puffs do not pop into view.
    s.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 0)}, {0.1f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    s.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 2.5f}};
}

}  // namespace

// The system passed in becomes the fireball itself, and the five blast helpers add the rest as
// children.
void ParticlePresets::smallExplosion(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.15f;
    ps.startLifetime = FloatRange(0.45f, 0.8f);
    ps.startSpeed = FloatRange(2.f, 5.f);
    ps.startSize = FloatRange(1.2f, 2.f);
    ps.angularVelocity = FloatRange(-90.f, 90.f);
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.7f), rgba(1.f, 0.65f, 0.25f));
    ps.gravityModifier = -0.05f;
    ps.drag = 3.f;
    ps.maxParticles = 24;
    // Both bursts must fall inside the 0.15 s duration. Their 16 + 6 = 22 particles fit under the
    // cap of 24, which has to grow with them.
    ps.bursts = {{0.f, 16, 1, 0.f}, {0.05f, 6, 1, 0.f}};
    ps.shape.kind = Kind::Sphere;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)},
                            {0.4f, rgba(1, 0.55f, 0.12f, 0.95f)},
                            {1.f, rgba(0.6f, 0.15f, 0.03f, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.6f}, {0.3f, 1.3f}, {1.f, 1.8f}};
    ps.additive = true;
    // The helpers read the parent for its tag and transform, not for its particle settings, so
    // scaling the fireball does not scale them. Their sizes, speeds and counts are passed in here.
    blastFlash(ps, 5.f);
    blastFlames(ps, 0.5f, 0.9f, 0.5f, 12);
    blastSparks(ps, 10.f, 14);
    blastDebris(ps, 9.f, 0.22f, 12);
    blastSmoke(ps, 0.6f, 2.f, 16, 2.2f);
}

// Built like smallExplosion from the same helpers with larger numbers, so a change to a helper
// affects both blasts.
void ParticlePresets::bigExplosion(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.3f;
    ps.startLifetime = FloatRange(0.5f, 1.0f);
    ps.startSpeed = FloatRange(4.f, 9.f);
    ps.startSize = FloatRange(1.8f, 3.2f);
    ps.angularVelocity = FloatRange(-60.f, 60.f);
    ps.startColor = ColorRange(rgba(1.f, 0.95f, 0.75f), rgba(1.f, 0.65f, 0.25f));
    ps.gravityModifier = -0.05f;
    ps.drag = 2.5f;
    ps.maxParticles = 50;
    // The second wave comes at 0.08 s, inside the 0.3 s duration, and 32 + 12 = 44 particles stay
    // under the cap of 50.
    ps.bursts = {{0.f, 32, 1, 0.f}, {0.08f, 12, 1, 0.f}};
    ps.shape.kind = Kind::Sphere;
    ps.shape.radius = 0.8f;
    ps.colorOverLifetime = {{0.f, rgba(1, 1, 1, 1)},
                            {0.35f, rgba(1, 0.5f, 0.1f, 0.95f)},
                            {0.75f, rgba(0.7f, 0.22f, 0.05f, 0.6f)},
                            {1.f, rgba(0.3f, 0.1f, 0.03f, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.5f}, {0.25f, 1.3f}, {1.f, 1.8f}};
    ps.additive = true;
    blastFlash(ps, 10.f);
    // The flames run for 1.2 s here against 0.5 s in the small blast, over a wider seat.
    blastFlames(ps, 1.2f, 1.6f, 1.2f, 30);
    blastSparks(ps, 18.f, 24);
    blastDebris(ps, 15.f, 0.3f, 24);
    blastSmoke(ps, 1.f, 4.f, 40, 3.5f);
}

// At 30 particles a second living 0.5 to 1 s, about 22 are alive at a time and 30 at most, well
// below the cap of 60.
void ParticlePresets::fire(ParticleSystem& ps) {
    reset(ps);
    ps.looping = true;
    // A looping effect has no natural end, so the object is left for its user to stop and remove.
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

// Eight puffs a second living 3 to 5 s settle at about 32 alive, 40 at most, under the cap of 60.
// Raising the rate past 12 could reach the cap and make the column uneven.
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

// Ten puffs burst out together; the drag slows them quickly, so the cloud spreads mostly by
// growing to 2.5 times its size.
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
    // Full gravity bends the sparks into short arcs during their 0.15 to 0.35 s of life.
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

void ParticlePresets::groundHit(ParticleSystem& ps) {
    reset(ps);
    ps.duration = 0.05f;
    ps.startLifetime = FloatRange(0.35f, 0.8f);
    ps.startSpeed = FloatRange(1.5f, 4.5f);
    ps.startSize = FloatRange(0.12f, 0.3f);
    ps.angularVelocity = FloatRange(-60.f, 60.f);
    // White to light grey, so that a tint keeps its hue. Apply the tint after this preset, which
    // overwrites startColor.
    ps.startColor = ColorRange(rgba(1.f, 1.f, 1.f, 0.85f), rgba(0.8f, 0.8f, 0.8f, 0.7f));
    ps.gravityModifier = 0.6f;  // the dirt falls back, the dust hangs a moment
    ps.drag = 3.f;
    ps.maxParticles = 12;
    ps.bursts = {{0.f, 9, 1, 0.f}};
    ps.shape.kind = Kind::Cone;
    ps.shape.angle = 30.f;
    ps.shape.radius = 0.05f;
    ps.colorOverLifetime = {
        {0.f, rgba(1, 1, 1, 1)}, {0.6f, rgba(1, 1, 1, 0.7f)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.7f}, {1.f, 2.2f}};
}

// Depends on the world space set by reset: puffs stay where they were emitted while the rocket
// moves on, which draws the trail.
void ParticlePresets::rocketTrail(ParticleSystem& ps) {
    reset(ps);
    ps.looping = true;
    ps.stopAction = ParticleStopAction::None;
    ps.startLifetime = FloatRange(0.5f, 0.9f);
    ps.startSpeed = FloatRange(0.2f, 0.6f);
    ps.startSize = FloatRange(0.25f, 0.4f);
    ps.angularVelocity = FloatRange(-40.f, 40.f);
    ps.startColor = ColorRange(rgba(0.85f, 0.83f, 0.8f, 0.55f), rgba(0.65f, 0.63f, 0.6f, 0.45f));
    ps.gravityModifier = -0.03f;
    ps.drag = 1.5f;
    ps.maxParticles = 50;
    // With lives of 0.5 to 0.9 s this keeps about 42 puffs alive, close to the cap of 50, so a
    // higher rate or longer life needs a higher cap.
    ps.rateOverTime = 60.f;
    ps.shape.kind = Kind::Sphere;
    ps.shape.radius = 0.05f;
    // A warm tint on the newest puffs, gone by 15% of their life, makes the trail glow near the
    // rocket.
    ps.colorOverLifetime = {
        {0.f, rgba(1, 0.8f, 0.5f, 1)}, {0.15f, rgba(1, 1, 1, 1)}, {1.f, rgba(1, 1, 1, 0)}};
    ps.sizeOverLifetime = {{0.f, 0.6f}, {1.f, 3.f}};
}

namespace {
struct Named {
    const char* name;
    void (*configure)(ParticleSystem&);
};
// Both apply() and names() read this table, so a new preset becomes reachable by name once it has
// a row here. Row order is the order names() returns.
const Named kPresets[] = {
    {"muzzle_flash", ParticlePresets::muzzleFlash},
    {"tracer_spark", ParticlePresets::tracerSpark},
    {"small_explosion", ParticlePresets::smallExplosion},
    {"big_explosion", ParticlePresets::bigExplosion},
    {"fire", ParticlePresets::fire},
    {"smoke", ParticlePresets::smoke},
    {"dust_puff", ParticlePresets::dustPuff},
    {"hit_spark", ParticlePresets::hitSpark},
    {"ground_hit", ParticlePresets::groundHit},
    {"rocket_trail", ParticlePresets::rocketTrail},
};
}  // namespace

// Compares names exactly, case included, and runs the first match. For an unknown name the system
// is left as it was, without even a reset.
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
