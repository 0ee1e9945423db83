/*
 * Builds animation clips for soldiers, tanks and helicopters out of functions of time. A sampler
 * receives the time in seconds and a Pose, and writes rotations, translations and scales for named
 * parts. Tables pair a clip name with its length, wrap mode and sampler; the public functions
 * search them and wrap the match in a new clip. The samplers keep no state, so a pose depends on
 * the time alone. Lengths in the tables and periods in the samplers must agree, or loops jump at
 * the seam.
 */
#include "content/ProceduralClips.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Log.h"

namespace dm {
using namespace eng;

namespace {

constexpr float kTau = 6.28318531f;

// A sine of a period (seconds) and a phase (fraction of a period).
float wave(float t, float period, float phase = 0.f) {
    // A looping clip closes without a jump when its length is a whole number of periods, as with 8
    // s over 8 / 3 s, three swings. The period must not be zero.
    return std::sin(kTau * (t / period + phase));
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float smooth(float v) {
    v = clamp01(v);
    // The curve is flat at both ends, so motion starts and stops gently: 0.25 gives about 0.16,
    // 0.5 gives 0.5. Input outside 0 to 1 is clamped, which lets callers pass times before or
    // after their phase.
    return v * v * (3.f - 2.f * v);
}

// A snap up over `attack` seconds and an exponential settle with time constant `decay`.
float kick(float t, float attack, float decay) {
    // Reaches 1 exactly at attack, where the decay takes over from 1. An attack of 0 skips this
    // line for t from 0 on, so it does not divide by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Same, forced to reach zero at the end of the clip so that the pass ends at rest.
float kickToZero(float t, float attack, float decay, float length) {
    // The factor is 1 at the start, 0.75 halfway and 0 at length, so length has to match the
    // clip's length in the table.
    return kick(t, attack, decay) * (1.f - smooth(t / length) * smooth(t / length));
}

AnimationClipPtr make(const std::string& name, float length, WrapMode wrap,
                      AnimationClip::Sampler s) {
    return std::make_shared<AnimationClip>(name, length, wrap, std::move(s));
}

// --- soldier ---

// Arms holding the rifle: right arm raised by rightPitch (negative is forward), the gun
// turned back so that it stays level; the left hand reaches across to the fore-end.
void holdGun(Pose& p, float rightPitch, float leftPitch, float leftRoll) {
    p.rotate("arm_r", {rightPitch, 0.f, 0.f});
    // The gun is a child of arm_r, so it would tip with the arm; the opposite turn cancels that.
    // With the arm at -35 the gun gets +35.
    p.rotate("gun", {-rightPitch, 0.f, 0.f});
    p.rotate("arm_l", {leftPitch, 0.f, leftRoll});
}

void soldierIdle(float t, Pose& p) {
    // Slow breathing, a glance around, the rifle at the low ready.
    float breath = wave(t, 4.f);
    p.rotate("torso", {1.2f * breath, 0.f, 0.f});
    p.scale("torso", {1.f, 1.f + 0.008f * breath, 1.f});
    // The bracket runs from 0 to 2, so the hips sink by up to 0.008 and never rise above the rest
    // pose, which would lift the feet.
    p.translate("hips", {0.f, -0.004f * (1.f + wave(t, 4.f, 0.25f)), 0.f});
    p.rotate("head", {2.f * wave(t, 2.f, 0.1f), 9.f * wave(t, 4.f, 0.3f), 0.f});
    holdGun(p, -35.f + 1.5f * breath, -48.f + 1.5f * breath, 24.f);
    p.rotate("leg_l", {0.f, 0.f, -1.5f});
    p.rotate("leg_r", {0.f, 0.f, 1.5f});
}

void soldierGait(float t, Pose& p, float period, float legSwing, float lean, float bob, float twist,
                 float armSwing, float readyPitch) {
    // At s = 0 the legs pass each other, and at 1 or -1 they are furthest apart. The period must
    // equal the clip's length in kSoldier, 1 s for the walk and 0.6 s for the run.
    float s = wave(t, period);
    p.rotate("leg_l", {-legSwing * s, 0.f, 0.f});
    p.rotate("leg_r", {legSwing * s, 0.f, 0.f});
    // Highest over the standing leg, lowest with the legs apart: twice a stride.
    p.translate("hips", {0.f, bob * std::cos(2.f * kTau * t / period), 0.f});
    p.rotate("hips", {0.f, twist * s, 2.f * s});
    // Turns the shoulders against the hips. The parts are nested, so the twists add up: in the
    // walk 5 - 7 + 2 = 0, which keeps the head facing forward.
    p.rotate("torso", {lean, -1.4f * twist * s, -1.5f * s});
    p.rotate("head", {-0.4f * lean, 0.4f * twist * s, 0.f});
    holdGun(p, readyPitch - 0.4f * armSwing * s, readyPitch - 12.f + armSwing * s, 24.f);
}

void soldierWalk(float t, Pose& p) {
    soldierGait(t, p, 1.0f, 25.f, 4.f, 0.03f, 5.f, 8.f, -35.f);
}
void soldierRun(float t, Pose& p) {
    soldierGait(t, p, 0.6f, 42.f, 14.f, 0.06f, 7.f, 14.f, -45.f);
}

// Recoil runs from 0, steady aim, to 1, full kick: the right arm goes from -80 to -87 while the
// gun slides back 0.08.
void soldierAim(Pose& p, float recoil) {
    holdGun(p, -80.f - 7.f * recoil, -85.f - 4.f * recoil, 30.f);
    p.translate("gun", {0.f, 0.f, -0.08f * recoil});
    p.rotate("torso", {3.f - 3.f * recoil, 0.f, 0.f});
    p.rotate("head", {5.f - 2.f * recoil, 0.f, 0.f});
}

void soldierFire(float t, Pose& p) {
    // Plain kick is enough for this 0.5 s loop: by its end about 0.001 of the recoil is left, so
    // the next pass starts without a visible jump.
    soldierAim(p, kick(t, 0.03f, 0.07f));
    p.rotate("leg_l", {-6.f, 0.f, -3.f});
    p.rotate("leg_r", {6.f, 0.f, 3.f});
}

void soldierHit(float t, Pose& p) {
    float f = kickToZero(t, 0.06f, 0.12f, 0.45f);
    // With f at 0 this is the hold soldierIdle has at time 0, so the arms leave from and return to
    // the low ready.
    holdGun(p, -35.f + 10.f * f, -48.f + 15.f * f, 24.f - 10.f * f);
    p.rotate("torso", {-18.f * f, 4.f * f, 0.f});
    p.rotate("head", {-22.f * f, 0.f, 6.f * f});
    p.translate("hips", {0.f, -0.03f * f, -0.06f * f});
    p.rotate("leg_l", {-8.f * f, 0.f, 0.f});
    p.rotate("leg_r", {4.f * f, 0.f, 0.f});
}

void soldierDie(float t, Pose& p) {
    // The knees give, the body tips over backwards with gravity, hits the ground and
    // bounces once, the arms fly out and the rifle slips from the hand.
    float buckle = smooth(t / 0.25f);
    // The phases overlap: the knees buckle until 0.25 s, the fall runs from 0.12 to 0.87 s and the
    // landing from 0.87 to 1.17 s. All are clamped, so the pose is still by the clip's end at 1.3
    // s, where ClampForever holds it.
    float fall = clamp01((t - 0.12f) / 0.75f);
    // Squaring gives constant acceleration: halfway through the fall the body has tipped a quarter
    // of the way, 22.5 of 90 degrees.
    float g = fall * fall;
    float land = clamp01((t - 0.87f) / 0.3f);
    // Zero at both ends of the landing, so the bounce neither starts with a jump nor changes the
    // final pose.
    float bounce = std::sin(3.14159265f * land) * (1.f - land);
    // The knee drop fades out as the fall takes over, so the two do not add up; the hips end at
    // -0.78.
    p.translate("hips", {0.f, -0.2f * buckle * (1.f - g) - 0.78f * g + 0.05f * bounce, -0.1f * g});
    p.rotate("hips", {-90.f * g + 8.f * bounce, 0.f, 0.f});
    p.rotate("torso", {-10.f * buckle, 0.f, 0.f});
    p.rotate("head", {-25.f * buckle + 15.f * land, 20.f * land, 0.f});
    float fling = smooth((t - 0.1f) / 0.6f);
    holdGun(p, -35.f - 85.f * fling, -48.f - 72.f * fling, 24.f - 64.f * fling);
    p.rotate("arm_r", {0.f, 0.f, 40.f * fling});
    p.translate("gun", {0.f, -0.12f * fling, 0.f});
    p.rotate("gun", {0.f, 0.f, 50.f * fling});
    p.rotate("leg_l", {-15.f * buckle - 10.f * land, 0.f, -10.f * fling});
    p.rotate("leg_r", {-5.f * buckle, 0.f, 12.f * fling});
}

void soldierCrouch(float t, Pose& p) {
    float breath = wave(t, 2.f);
    p.translate("hips", {0.f, -0.35f + 0.005f * breath, 0.f});
    p.rotate("leg_l", {-75.f, 0.f, -4.f});
    p.rotate("leg_r", {50.f, 0.f, 4.f});
    p.rotate("torso", {12.f + 1.f * breath, 0.f, 0.f});
    holdGun(p, -75.f + 1.f * breath, -80.f + 1.f * breath, 30.f);
    p.rotate("head", {-6.f, 3.f * wave(t, 2.f, 0.3f), 0.f});
}

// --- tank ---

void tankIdle(float t, Pose& p) {
    p.rotate("turret", {0.f, 25.f * wave(t, 8.f) + 6.f * wave(t, 8.f / 3.f, 0.2f), 0.f});
    p.rotate("barrel", {-2.f - 2.f * wave(t, 4.f, 0.1f), 0.f, 0.f});
}

void tankFire(float t, Pose& p) {
    float r = kickToZero(t, 0.04f, 0.18f, 0.8f);
    p.translate("barrel", {0.f, 0.f, -0.35f * r});
    p.rotate("barrel", {-3.f * r, 0.f, 0.f});
    p.translate("turret", {0.f, 0.f, -0.05f * r});
    p.rotate("turret", {-1.5f * r, 0.f, 0.f});
}

void tankDrive(float t, Pose& p) {
    p.rotate("turret", {0.8f * wave(t, 1.f), 0.f, 0.6f * wave(t, 0.5f, 0.3f)});
    p.translate("turret", {0.f, 0.01f * wave(t, 0.5f), 0.f});
    p.rotate("barrel", {1.f * wave(t, 1.f, 0.15f), 0.f, 0.f});
}

// --- helicopter ---

void spinRotors(float t, Pose& p) {
    // Both speeds give whole turns per second, so clips lasting whole seconds loop without a jump
    // in the blades. A new rotor clip needs the same care with its length.
    p.rotate("rotor", {0.f, 1440.f * t, 0.f});       // four turns a second
    p.rotate("tail_rotor", {2160.f * t, 0.f, 0.f});  // six turns a second
}

void heliHover(float t, Pose& p) {
    spinRotors(t, p);
    p.rotate("body", {2.f * wave(t, 2.f, 0.25f), 2.f * wave(t, 4.f, 0.5f), 3.f * wave(t, 4.f)});
    p.translate("body", {0.f, 0.15f * wave(t, 4.f / 3.f), 0.f});
}

void heliFly(float t, Pose& p) {
    spinRotors(t, p);
    p.rotate("body", {12.f + 1.f * wave(t, 1.f), 0.f, 2.f * wave(t, 2.f)});
    p.translate("body", {0.f, 0.05f * wave(t, 2.f, 0.25f), 0.f});
}

// One clip of a model. The function must be a plain one with no captured state, as it is held as a
// bare pointer.
struct Entry {
    const char* name;
    float length;
    WrapMode wrap;
    void (*fn)(float, Pose&);
};

// Each length repeats a number used inside its sampler, such as 0.45 in soldierHit, so change both
// together.
const Entry kSoldier[] = {
    {"idle", 4.f, WrapMode::Loop, soldierIdle},
    {"walk", 1.f, WrapMode::Loop, soldierWalk},
    {"run", 0.6f, WrapMode::Loop, soldierRun},
    {"fire", 0.5f, WrapMode::Loop, soldierFire},
    {"hit", 0.45f, WrapMode::Once, soldierHit},
    {"die", 1.3f, WrapMode::ClampForever, soldierDie},
    {"crouch", 2.f, WrapMode::Loop, soldierCrouch},
};
const Entry kTank[] = {
    {"idle", 8.f, WrapMode::Loop, tankIdle},
    {"fire", 0.8f, WrapMode::Once, tankFire},
    {"drive", 1.f, WrapMode::Loop, tankDrive},
};
const Entry kHeli[] = {
    {"hover", 4.f, WrapMode::Loop, heliHover},
    {"fly", 2.f, WrapMode::Loop, heliFly},
    {"idle", 1.f, WrapMode::Loop, spinRotors},
};

// The table's size is deduced from the array, so rows can be added freely. Kind serves just the
// warning text.
template <size_t N>
AnimationClipPtr lookup(const Entry (&table)[N], const std::string& name, const char* kind) {
    for (const Entry& e : table)
        if (name == e.name) return make(e.name, e.length, e.wrap, e.fn);
    Log::warn(std::string("no ") + kind + " clip named \"" + name + "\"");
    return nullptr;
}

template <size_t N>
std::vector<std::string> namesOf(const Entry (&table)[N]) {
    std::vector<std::string> out;
    for (const Entry& e : table) out.push_back(e.name);
    return out;
}

}  // namespace

AnimationClipPtr ProceduralClips::soldier(const std::string& name) {
    return lookup(kSoldier, name, "soldier");
}
AnimationClipPtr ProceduralClips::rollForward() {
    return make("Roll_Forward", 1.f, WrapMode::Once, [](float t, Pose& p) {
        // The clip lasts 1 s, so t is also the fraction done. Halfway the body is upside down,
        // 0.45 lower and 0.8 ahead; it ends upright but 1.6 ahead of its rest position, not back
        // at it.
        const float k = smooth(t);
        p.rotate("body", {360.f * k, 0.f, 0.f});
        p.translate("body", {0.f, -0.45f * std::sin(kTau * 0.5f * k), 1.6f * k});
    });
}

AnimationClipPtr ProceduralClips::tank(const std::string& name) {
    return lookup(kTank, name, "tank");
}
AnimationClipPtr ProceduralClips::helicopter(const std::string& name) {
    return lookup(kHeli, name, "helicopter");
}

std::vector<std::string> ProceduralClips::soldierClipNames() {
    return namesOf(kSoldier);
}
std::vector<std::string> ProceduralClips::tankClipNames() {
    return namesOf(kTank);
}
std::vector<std::string> ProceduralClips::helicopterClipNames() {
    return namesOf(kHeli);
}

std::vector<std::string> ProceduralClips::soldierParts() {
    return {"hips", "torso", "head", "arm_l", "arm_r", "leg_l", "leg_r", "gun"};
}
std::vector<std::string> ProceduralClips::tankParts() {
    // No tank clip here moves "tracks", but the name is listed because a model still has to
    // provide that part.
    return {"turret", "barrel", "tracks"};
}
std::vector<std::string> ProceduralClips::helicopterParts() {
    return {"body", "rotor", "tail_rotor"};
}

}  // namespace dm
