/*
 * Synthesises sounds as sample buffers by layering tones, noise and crackles, shaping them with
 * envelopes and filters and summing them at offsets in seconds. registerGameClips() gives the clip
 * library a maker for each name in gameClipNames(); the maker seeds a random generator, picks a
 * music, effect or voice recipe and sets the final level. The random layers of a recipe draw from
 * that one generator in turn, so adding or reordering a draw changes the noise that follows it. A
 * recipe's length must stay equal to its entry in kClipFrames, which measureClip() reports without
 * making the sound.
 */
#include "content/GameClips.h"
// The sound effects, and the registration of every game clip with the clip library.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>

#include "content/ClipRecipeHash.h"
#include "content/GameClipRecipes.h"

namespace dm::sound {
using namespace eng::synth;
namespace {

using namespace ins;

constexpr float kPiF = std::numbers::pi_v<float>;
constexpr float kMusicRms = 0.15f;  // level of every music loop (effects peak far above it)

// --- building blocks ---

// A struck piece of metal: inharmonic partials, the higher ones dying sooner.
Buffer metalRing(Rng& rng, float hz, float decay, float seconds) {
    static const float kRatio[] = {1.f, 2.32f, 3.87f, 5.12f, 6.9f};
    static const float kAmp[] = {1.f, 0.6f, 0.45f, 0.3f, 0.2f};
    Buffer out = silence(seconds);
    for (int k = 0; k < 5; ++k) {
        // The random detune, about 1.5 percent at most, makes two rings of the same hz differ
        // slightly.
        const float f = hz * kRatio[k] * (1.f + 0.015f * rng.bipolar());
        // The ratios rise, so once one partial is too high the rest are too. At 22050 Hz
        // (kClipFrames has 44100 frames for a 2 s loop) the limit is 9922.5 Hz: a 4600 Hz ring
        // keeps just its first partial, since 4600 * 2.32 is 10672.
        if (f > 0.45f * kSampleRate) break;
        Buffer p = tone(Wave::Sine, seconds, f, 0.f, kAmp[k]);
        // The fifth partial (k = 4) gets decay / 3.4, so a decay of 0.5 s shrinks to about 0.15 s.
        envelopePerc(p, 0.0005f, decay / (1.f + 0.6f * float(k)));
        mixAt(out, p, 0.f);
    }
    return out;
}

// A short mechanical click: a tick of band-passed noise and a brief ring.
Buffer mechClick(Rng& rng, float hz, float level) {
    Buffer n = noise(rng, 0.05f);
    bandpass(n, hz, 2.5f);
    envelopePerc(n, 0.0003f, 0.008f);
    Buffer ring = tone(Wave::Sine, 0.05f, hz * 0.8f, 0.f, 0.6f);
    envelopePerc(ring, 0.0005f, 0.02f);
    mixAt(n, ring, 0.f);
    // A level of 1 means a gain of 3. Samples may pass 1 here because registerGameClips()
    // normalises the finished effect.
    scale(n, level * 3.f);
    return n;
}

// A swept band of noise: wind, whooshes, hiss.
Buffer whoosh(Rng& rng, float seconds, float f0, float f1, float q) {
    // The band has no envelope of its own; callers shape it, or the mix it goes into, afterwards.
    Buffer b = noise(rng, seconds);
    bandpassSweep(b, f0, f1, q);
    return b;
}

// A chain of notes played by an instrument: (start seconds, length seconds, midi).
Buffer jingle(std::initializer_list<std::array<float, 3>> notes,
              const std::function<Buffer(float hz, float seconds)>& ins) {
    // Starts empty and grows as notes are mixed in, so the length is set by the note that ends
    // last, not by the order of the list.
    Buffer out;
    for (const auto& n : notes) mixAt(out, ins(midiToHz(n[2]), n[1]), n[0]);
    return out;
}

// An explosion: a bright blast closing down to a rumble, a sub thump and flying debris.
Buffer blast(Rng& rng, float seconds, float size) {
    Buffer b = noise(rng, seconds);
    // A larger size closes the filter further and, below, lengthens the decays: size 2 ends at 55
    // Hz with a decay of 0.36 s, size 1 at 110 Hz with 0.18 s.
    lowpassSweep(b, 4500.f, 110.f / size, 0.8f);
    envelopePerc(b, 0.003f, 0.18f * size);
    fadeOut(b, seconds * 0.3f);

    Buffer sub = tone(Wave::Sine, seconds, 95.f / std::sqrt(size), 28.f);
    envelopePerc(sub, 0.004f, 0.16f * size);
    mixAt(b, sub, 0.f, 1.3f);

    Buffer rumble = brownNoise(rng, seconds);
    lowpass(rumble, 260.f);
    envelopePerc(rumble, 0.02f, 0.35f * size);
    mixAt(b, rumble, 0.f, 0.7f);

    Buffer debris = crackle(rng, seconds * 0.8f, 70.f * size, 0.9f);
    highpass(debris, 1800.f);
    envelopeAdsr(debris, 0.05f, 0.2f, 0.5f, seconds * 0.5f);
    mixAt(b, debris, 0.04f, 0.5f);

    drive(b, 2.2f);
    // The last argument adds a 0.3 s tail: explosion_small asks for 1.4 s and comes out at 1.7 s,
    // or 37485 frames.
    reverb(b, 0.6f + 0.1f * size, 0.5f, 0.25f, 0.3f);
    // A second fade is needed because the reverb tail was added after the first one.
    fadeOut(b, 0.25f);
    return b;
}

// A gunshot: a bright crack, a body thump and a short room tail. heavy > 1 is deeper and longer.
Buffer gunshot(Rng& rng, float heavy, float distance) {
    const float len = 0.3f * heavy;
    Buffer crack = noise(rng, len);
    // Distance dulls the crack: enemy_gun_fire, with heavy 0.9 and distance 1.6, starts at 9000 /
    // 1.44 = 6250 Hz. Both factors must stay above zero, as they are divisors.
    lowpassSweep(crack, 9000.f / (heavy * distance), 700.f / heavy, 0.7f);
    envelopePerc(crack, 0.0005f, 0.022f * heavy);

    Buffer body = tone(Wave::Sine, len, 190.f / heavy, 50.f / heavy);
    envelopePerc(body, 0.001f, 0.045f * heavy);
    mixAt(crack, body, 0.f, 0.9f);

    // The tail outlasts the crack and so sets the clip's length: gun_fire has 0.3 * 1.5 = 0.45 s
    // plus 0.2 s of reverb, 14333 frames in all.
    Buffer tail = noise(rng, len * 1.5f);
    lowpass(tail, 900.f / heavy);
    envelopePerc(tail, 0.004f, 0.09f * heavy);
    mixAt(crack, tail, 0.f, 0.35f);

    drive(crack, 2.f + heavy * 0.5f);
    // At distance 1 the extra terms vanish and leave 0.3 and 0.2; at 1.6 they raise these to 0.48
    // and 0.5, so a far shot is mostly room sound.
    reverb(crack, 0.3f + 0.3f * (distance - 1.f), 0.6f, 0.2f + 0.5f * (distance - 1.f), 0.2f);
    fadeOut(crack, 0.06f);
    return crack;
}

// An engine: firing pulses at hz through a low-pass, with noise and a wobble; loops seamlessly.
Buffer engineLoop(Rng& rng, float seconds, float hz, float cutoff, float grit) {
    const float xfade = 0.3f;
    // Makes the sound longer by the crossfade, which makeSeamlessLoop() uses up again, so 2.3 s
    // ends as exactly 2 s.
    const float len = seconds + xfade;
    Buffer b = tone(Wave::Saw, len, hz, 0.f, 0.6f);
    mixAt(b, tone(Wave::Pulse, len, hz * 2.f, 0.f, 0.35f), 0.f);
    // cycle-to-cycle roughness of a combustion engine
    Buffer rough = noise(rng, len);
    lowpass(rough, hz * 1.5f);
    // The low-pass leaves little of the noise, so it is brought back to a peak of 1; the factor
    // below then stays between 0.5 and 1 and does not change sign.
    normalize(rough, 1.f);
    for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.75f + 0.25f * rough[i];
    lowpass(b, cutoff, 1.2f);
    drive(b, 1.5f + grit);
    Buffer rumble = brownNoise(rng, len, 0.5f);
    lowpass(rumble, cutoff * 0.5f);
    mixAt(b, rumble, 0.f);
    // With seconds = 2 this is 2 Hz, four swells per loop. A rate not tied to the loop length
    // would be cut off in mid-swell at the seam.
    tremolo(b, 4.f / seconds, 0.15f);  // whole cycles per loop
    // Comes last, so that the filters, the drive and the tremolo have already acted on both ends
    // being blended.
    makeSeamlessLoop(b, xfade);
    return b;
}

// --- interface ---

Buffer buttonClick(Rng& rng) {
    Buffer b = tone(Wave::Sine, 0.07f, 2200.f, 1400.f);
    envelopePerc(b, 0.0005f, 0.018f);
    Buffer n = noise(rng, 0.02f, 0.5f);
    highpass(n, 3000.f);
    envelopePerc(n, 0.0003f, 0.004f);
    mixAt(b, n, 0.f);
    drive(b, 1.8f);
    return b;
}

// Four brass notes fall by semitones, played an octave below their listed pitch. The generator is
// unused but keeps the signature that Recipe needs.
Buffer gameOver(Rng&) {
    Buffer b = jingle({{0.f, 0.35f, 67}, {0.4f, 0.35f, 66}, {0.8f, 0.35f, 65}, {1.2f, 1.1f, 64}},
                      [](float hz, float s) { return brass(hz * 0.5f, s, 1.f); });
    // Enters with the last brass note at 1.2 s, an octave below it: 64 halved in frequency is 52,
    // and this is 40.
    Buffer low =
        jingle({{1.2f, 1.2f, 40}}, [](float hz, float s) { return bass(hz, s, 1.f, 0.2f); });
    mixAt(b, low, 0.f, 0.8f);
    reverb(b, 0.8f, 0.5f, 0.5f, 0.8f);
    fadeOut(b, 0.4f);
    return b;
}

Buffer storeProduct(Rng& rng) {
    Buffer b = mechClick(rng, 1800.f, 0.6f);
    mixAt(b, mechClick(rng, 2600.f, 0.5f), 0.04f);
    mixAt(b, bell(1318.5f, 0.8f), 0.07f);
    mixAt(b, bell(1760.f, 0.7f), 0.12f);
    Buffer sparkle = crackle(rng, 0.5f, 90.f);
    highpass(sparkle, 5000.f);
    envelopePerc(sparkle, 0.01f, 0.15f);
    mixAt(b, sparkle, 0.08f, 0.5f);
    // Cutting to length comes before the fade; the other way round the cut could remove the faded
    // part and end the clip with a click.
    b.resize(size_t(samplesFor(0.9f)));
    fadeOut(b, 0.3f);
    return b;
}

Buffer silencerShot(Rng& rng) {
    Buffer b = noise(rng, 0.3f);
    bandpass(b, 1200.f, 1.1f);
    envelopePerc(b, 0.002f, 0.03f);
    Buffer thump = tone(Wave::Sine, 0.2f, 130.f, 60.f);
    envelopePerc(thump, 0.002f, 0.04f);
    mixAt(b, thump, 0.f, 0.8f);
    // Two quiet clicks after the muffled shot suggest the gun's action. Both end before 0.3 s, so
    // the length stays that of the noise.
    mixAt(b, mechClick(rng, 2200.f, 0.35f), 0.06f);
    mixAt(b, mechClick(rng, 1700.f, 0.3f), 0.11f);
    fadeOut(b, 0.05f);
    return b;
}

Buffer coin(Rng&) {
    Buffer b = tone(Wave::Square, 0.07f, 987.8f, 0.f, 0.6f);
    envelopeAdsr(b, 0.002f, 0.01f, 0.9f, 0.005f);
    Buffer second = tone(Wave::Square, 0.3f, 1318.5f, 0.f, 0.6f);
    envelopePerc(second, 0.002f, 0.09f);
    // The second, higher note starts exactly where the first, 0.07 s long, stops, which makes the
    // clip 0.37 s long.
    mixAt(b, second, 0.07f);
    lowpass(b, 6000.f);
    return b;
}

Buffer reward(Rng& rng) {
    Buffer b;
    const float notes[] = {72, 76, 79, 84, 88};
    // The five notes climb a C major chord 0.09 s apart, the last starting at 0.36 s; the bells
    // ring over one another.
    for (int i = 0; i < 5; ++i) mixAt(b, bell(midiToHz(notes[i]), 0.8f), 0.09f * float(i));
    Buffer shimmer = noise(rng, 1.f);
    bandpassSweep(shimmer, 3000.f, 8000.f, 2.f);
    envelopeAdsr(shimmer, 0.3f, 0.2f, 0.6f, 0.5f);
    mixAt(b, shimmer, 0.1f, 0.25f);
    echo(b, 0.14f, 0.3f, 0.3f, 0.3f);
    b.resize(size_t(samplesFor(1.5f)));
    fadeOut(b, 0.4f);
    return b;
}

Buffer spinTick(Rng& rng) {
    Buffer b = noise(rng, 0.05f);
    bandpass(b, 2500.f, 4.f);
    envelopePerc(b, 0.0005f, 0.01f);
    Buffer knock = tone(Wave::Sine, 0.05f, 1200.f, 900.f, 0.6f);
    envelopePerc(knock, 0.0005f, 0.014f);
    mixAt(b, knock, 0.f);
    drive(b, 2.f);
    return b;
}

Buffer spinWin(Rng& rng) {
    Buffer b = jingle({{0.f, 0.1f, 72}, {0.1f, 0.1f, 76}, {0.2f, 0.1f, 79}, {0.3f, 0.9f, 84}},
                      [](float hz, float s) { return brass(hz, s, 1.f); });
    // Fills in the chord under the held top note 84, which also starts at 0.3 s and lasts 0.9 s.
    for (float m : {76.f, 79.f}) mixAt(b, brass(midiToHz(m), 0.9f, 0.6f), 0.3f);
    // Bells at 96, 100 and 104, played twice, 0.1 s apart from 0.3 s to 0.8 s.
    for (int i = 0; i < 6; ++i)
        mixAt(b, bell(midiToHz(96.f + float(i % 3) * 4.f), 0.3f), 0.3f + 0.1f * float(i));
    Buffer roll = noise(rng, 0.3f);
    bandpass(roll, 3000.f, 0.8f);
    // Chopping the noise 30 times a second turns it into a drum roll of nine strokes, over just as
    // the held chord starts.
    tremolo(roll, 30.f, 0.8f);
    mixAt(b, roll, 0.f, 0.2f);
    reverb(b, 0.75f, 0.5f, 0.4f, 0.6f);
    b.resize(size_t(samplesFor(2.1f)));
    fadeOut(b, 0.5f);
    return b;
}

Buffer levelComplete(Rng& rng) {
    Buffer b = jingle({{0.f, 0.13f, 67}, {0.16f, 0.13f, 67}, {0.32f, 0.13f, 67}, {0.48f, 1.2f, 72}},
                      [](float hz, float s) { return brass(hz, s, 1.f); });
    // Adds the two lower chord notes beneath the final 72, starting with it at 0.48 s.
    for (float m : {64.f, 67.f}) mixAt(b, brass(midiToHz(m), 1.2f, 0.6f), 0.48f);
    mixAt(b, bass(midiToHz(36), 1.3f, 1.f, 0.2f), 0.48f, 0.7f);
    // The drum roll swells from 0.4 to 0.9 in steps of 0.1, its last stroke at 0.25 s; the
    // full-strength hit then lands on the final chord.
    for (int i = 0; i < 6; ++i)
        mixAt(b, timpani(rng, 0.4f + 0.1f * float(i), 55.f), 0.05f * float(i));
    mixAt(b, timpani(rng, 1.f, 65.f), 0.48f);
    reverb(b, 0.8f, 0.5f, 0.45f, 0.8f);
    b.resize(size_t(samplesFor(2.6f)));
    fadeOut(b, 0.5f);
    return b;
}

Buffer levelFail(Rng&) {
    Buffer b = jingle({{0.f, 0.38f, 64}, {0.42f, 0.38f, 63}, {0.84f, 0.38f, 62}},
                      [](float hz, float s) { return brass(hz * 0.5f, s, 1.f); });
    // The last note needs its own oscillator because its pitch moves: about 138.6 Hz, swinging 2.5
    // percent either way six times a second.
    Buffer last = toneFn(
        Wave::Saw, 1.3f,
        [](float t) {
            return midiToHz(61) * 0.5f * (1.f + 0.025f * std::sin(2.f * kPiF * 6.f * t));
        },
        0.7f);
    lowpass(last, 900.f);
    envelopeAdsr(last, 0.04f, 0.2f, 0.8f, 0.5f);
    // 1.26 s is three steps of 0.42 s, so the long note falls on the beat set by the three before
    // it.
    mixAt(b, last, 1.26f);
    reverb(b, 0.7f, 0.5f, 0.4f, 0.5f);
    fadeOut(b, 0.3f);
    return b;
}

Buffer star(Rng&) {
    Buffer b = tone(Wave::Sine, 0.12f, 1500.f, 3000.f, 0.5f);
    envelopeAdsr(b, 0.01f, 0.05f, 0.6f, 0.05f);
    // The two bells are a fifth apart and enter as the rising chirp ends.
    mixAt(b, bell(2093.f, 1.f), 0.08f);
    mixAt(b, bell(3136.f, 0.5f), 0.14f);
    echo(b, 0.11f, 0.3f, 0.35f, 0.2f);
    b.resize(size_t(samplesFor(0.9f)));
    fadeOut(b, 0.3f);
    return b;
}

Buffer popup(Rng&) {
    Buffer b = tone(Wave::Sine, 0.15f, 320.f, 760.f);
    // Doubles the rising tone an octave higher; both are mixed first so that one envelope shapes
    // them together.
    mixAt(b, tone(Wave::Triangle, 0.15f, 640.f, 1520.f, 0.25f), 0.f);
    envelopeAdsr(b, 0.006f, 0.04f, 0.7f, 0.07f);
    return b;
}

Buffer errorBuzz(Rng&) {
    Buffer b;
    for (float at : {0.f, 0.2f}) {
        Buffer p = tone(Wave::Square, 0.15f, 140.f, 0.f, 0.6f);
        // Two squares 7 Hz apart beat against each other, and their overtones beat faster, which
        // gives the rough buzz.
        mixAt(p, tone(Wave::Square, 0.15f, 147.f, 0.f, 0.6f), 0.f);
        lowpass(p, 1500.f);
        envelopeAdsr(p, 0.004f, 0.02f, 0.9f, 0.02f);
        mixAt(b, p, at);
    }
    // The second pulse ends at 0.35 s, so this pads with silence instead of cutting.
    b.resize(size_t(samplesFor(0.4f)), 0.f);
    return b;
}

// --- weapons ---

Buffer rocketLaunch(Rng& rng, bool missile) {
    // Not the final length: the rocket's rush starts at 0.02 s and the reverb adds 0.3 s, giving
    // 1.72 s; the missile's whine starts at 0.05 s, giving 2.15 s. Both totals are in kClipFrames.
    const float len = missile ? 1.8f : 1.4f;
    Buffer b = noise(rng, 0.25f);
    lowpass(b, 2500.f);
    envelopePerc(b, 0.001f, 0.03f);
    Buffer thump = tone(Wave::Sine, 0.4f, 110.f, 40.f);
    envelopePerc(thump, 0.002f, 0.08f);
    mixAt(b, thump, 0.f, 1.2f);

    Buffer rush = whoosh(rng, len, 300.f, missile ? 3500.f : 2200.f, missile ? 2.f : 1.2f);
    envelopeAdsr(rush, 0.05f, 0.25f, 0.6f, len * 0.5f);
    mixAt(b, rush, 0.02f, 1.5f);
    Buffer rumble = brownNoise(rng, len);
    lowpass(rumble, 300.f);
    envelopePerc(rumble, 0.01f, 0.4f);
    mixAt(b, rumble, 0.f, 0.7f);
    // The missile alone gets a rising whine and sparks, which also means more random draws than
    // the rocket makes.
    if (missile) {
        Buffer whine = tone(Wave::Sine, len, 500.f, 1600.f, 0.25f);
        envelopeAdsr(whine, 0.2f, 0.3f, 0.7f, 0.6f);
        mixAt(b, whine, 0.05f);
        Buffer sparks = crackle(rng, len * 0.7f, 120.f, 0.6f);
        highpass(sparks, 2500.f);
        envelopePerc(sparks, 0.02f, 0.35f);
        mixAt(b, sparks, 0.02f);
    }
    drive(b, 1.6f);
    reverb(b, 0.6f, 0.5f, 0.3f, 0.3f);
    fadeOut(b, 0.25f);
    return b;
}

Buffer reload(Rng& rng) {
    Buffer b = mechClick(rng, 2200.f, 0.8f);  // magazine out
    Buffer slideOut = whoosh(rng, 0.12f, 1500.f, 3500.f, 2.f);
    envelopeAdsr(slideOut, 0.02f, 0.03f, 0.5f, 0.05f);
    mixAt(b, slideOut, 0.03f, 0.4f);
    Buffer seat = tone(Wave::Sine, 0.1f, 220.f, 140.f, 0.7f);  // magazine in
    envelopePerc(seat, 0.001f, 0.02f);
    mixAt(b, seat, 0.35f);
    mixAt(b, mechClick(rng, 1600.f, 1.f), 0.35f);
    Buffer slide = whoosh(rng, 0.1f, 2500.f, 1200.f, 2.f);  // charging handle back
    envelopeAdsr(slide, 0.01f, 0.03f, 0.6f, 0.03f);
    mixAt(b, slide, 0.53f, 0.5f);
    mixAt(b, mechClick(rng, 2800.f, 1.f), 0.64f);  // and forward
    // The latest layer: it ends at 0.79 s, just inside the 0.8 s set below, so moving it later
    // would cut it off.
    mixAt(b, metalRing(rng, 1400.f, 0.05f, 0.15f), 0.64f, 0.3f);
    b.resize(size_t(samplesFor(0.8f)), 0.f);
    drive(b, 2.f);
    return b;
}

Buffer emptyClick(Rng& rng) {
    Buffer b = mechClick(rng, 3200.f, 1.f);
    b.resize(size_t(samplesFor(0.1f)), 0.f);
    drive(b, 2.f);
    return b;
}

Buffer grenadeThrow(Rng& rng) {
    Buffer b = metalRing(rng, 3100.f, 0.08f, 0.2f);  // the pin
    mixAt(b, mechClick(rng, 2500.f, 0.5f), 0.f);
    // Starts after the pin's click and swells slowly; it ends at 0.55 s, and the resize pads the
    // rest with silence.
    Buffer air = whoosh(rng, 0.4f, 500.f, 1400.f, 1.5f);
    envelopeAdsr(air, 0.15f, 0.1f, 0.7f, 0.15f);
    mixAt(b, air, 0.15f, 1.2f);
    b.resize(size_t(samplesFor(0.6f)), 0.f);
    return b;
}

Buffer bulletHit(Rng& rng) {
    Buffer b = noise(rng, 0.2f);
    lowpass(b, 1200.f);
    envelopePerc(b, 0.001f, 0.03f);
    Buffer thud = tone(Wave::Sine, 0.15f, 150.f, 60.f);
    envelopePerc(thud, 0.001f, 0.03f);
    mixAt(b, thud, 0.f, 0.9f);
    // Ends at 0.155 s, within the 0.2 s of the first noise layer, so it does not lengthen the
    // clip.
    Buffer dirt = crackle(rng, 0.15f, 400.f, 0.7f);
    highpass(dirt, 2000.f);
    envelopePerc(dirt, 0.005f, 0.04f);
    mixAt(b, dirt, 0.005f);
    return b;
}

Buffer bulletHitMetal(Rng& rng) {
    Buffer b = mechClick(rng, 3000.f, 0.8f);
    mixAt(b, metalRing(rng, 1750.f, 0.25f, 0.45f), 0.f, 1.f);
    // The glide down from 3200 to 1700 Hz is the bullet whining away after the strike.
    Buffer ricochet = tone(Wave::Sine, 0.25f, 3200.f, 1700.f, 0.35f);
    envelopeAdsr(ricochet, 0.01f, 0.05f, 0.6f, 0.12f);
    mixAt(b, ricochet, 0.02f);
    b.resize(size_t(samplesFor(0.45f)), 0.f);
    fadeOut(b, 0.05f);
    return b;
}

Buffer shellDrop(Rng& rng) {
    Buffer b;
    // The gaps shrink from 0.12 to 0.09 to 0.06 s while the levels drop, as a bouncing case does.
    const float at[] = {0.f, 0.12f, 0.21f, 0.27f};
    const float level[] = {1.f, 0.6f, 0.35f, 0.2f};
    for (int i = 0; i < 4; ++i)
        mixAt(b, metalRing(rng, rng.range(3800.f, 4600.f), 0.05f, 0.12f), at[i], level[i]);
    b.resize(size_t(samplesFor(0.45f)), 0.f);
    return b;
}

// --- explosions ---

Buffer jetPass(Rng& rng, float seconds, float centre) {
    // Centre is the moment in seconds when the jet is overhead. The band's pitch slides from
    // nearly 2000 Hz through 1300 Hz at centre towards 600 Hz.
    Buffer roar = noise(rng, seconds);
    // the pitch falls as the jet passes (Doppler)
    filterFn(
        roar, Biquad::Type::BandPass,
        [=](float t) { return 600.f + 1400.f / (1.f + std::exp((t - centre) * 5.f)); }, 0.9f);
    // The engine whine follows the same curve from 1800 to 900 Hz, so both layers bend at the same
    // moment.
    Buffer whine = toneFn(
        Wave::Saw, seconds,
        [=](float t) { return 900.f + 900.f / (1.f + std::exp((t - centre) * 5.f)); }, 0.15f);
    lowpass(whine, 3000.f);
    mixAt(roar, whine, 0.f);
    Buffer low = brownNoise(rng, seconds);
    lowpass(low, 250.f);
    mixAt(roar, low, 0.f, 0.6f);
    for (size_t i = 0; i < roar.size(); ++i) {
        const float t = float(i) / kSampleRate - centre;
        // The level is 1 at centre. One second before it is about 0.06, one second after about
        // 0.19, so the jet arrives faster than it leaves.
        roar[i] *= std::exp(-t * t / (t < 0.f ? 0.35f : 0.6f));  // swells in, trails away
    }
    return roar;
}

Buffer airStrike(Rng& rng) {
    Buffer b = jetPass(rng, 2.2f, 1.f);
    // The first bomb falls 0.05 s after the jet is overhead at 1 s.
    const float at[] = {1.05f, 1.4f, 1.65f, 2.1f};
    const float size[] = {1.3f, 1.6f, 1.2f, 1.8f};
    for (int i = 0; i < 4; ++i) mixAt(b, blast(rng, 2.2f, size[i]), at[i], 0.8f);
    // The last blast would run to 2.1 + 2.2 + 0.3 = 4.6 s, so its end is cut and the fade hides
    // the cut.
    b.resize(size_t(samplesFor(4.5f)), 0.f);
    fadeOut(b, 0.6f);
    return b;
}

Buffer bombTick(Rng& rng) {
    Buffer b = mechClick(rng, 3000.f, 1.f);
    mixAt(b, metalRing(rng, 2600.f, 0.02f, 0.06f), 0.f, 0.3f);
    b.resize(size_t(samplesFor(0.08f)), 0.f);
    drive(b, 2.f);
    return b;
}

Buffer bombBeep(Rng&) {
    Buffer b = tone(Wave::Sine, 0.12f, 2000.f);
    // A quiet third harmonic makes the beep harsher than a plain sine.
    mixAt(b, tone(Wave::Sine, 0.12f, 6000.f, 0.f, 0.2f), 0.f);
    envelopeAdsr(b, 0.005f, 0.01f, 0.9f, 0.01f);
    b.resize(size_t(samplesFor(0.15f)), 0.f);
    return b;
}

// --- vehicles ---

Buffer tankEngine(Rng& rng) {
    // 28 Hz over 2 s is 56 whole cycles, so the two ends that the loop blends are in step.
    Buffer b = engineLoop(rng, 2.f, 28.f, 420.f, 0.8f);
    // tracks: a clank every eighth of a second, the same in every loop
    for (int i = 0; i < 16; ++i) {
        Buffer clank = metalRing(rng, rng.range(600.f, 900.f), 0.03f, 0.08f);
        lowpass(clank, 2500.f);
        // Sixteen clanks 0.125 s apart fill the 2 s loop exactly, keeping the beat even over the
        // seam. A change of loop length needs a new count or spacing.
        mixWrapped(b, clank, 0.125f * float(i), 0.12f);
    }
    return b;
}

// A big gun: the crack of the shot over a short blast and a long roll of echo.
Buffer tankCannon(Rng& rng) {
    Buffer b = gunshot(rng, 2.4f, 1.f);
    // The blast lasts 1.9 s with its reverb, longer than the shot, and the echo adds 0.4 s, hence
    // 2.3 s or 50715 frames.
    mixAt(b, blast(rng, 1.6f, 1.1f), 0.f, 0.7f);
    echo(b, 0.32f, 0.25f, 0.25f, 0.4f);
    fadeOut(b, 0.3f);
    return b;
}

Buffer rotorLoop(Rng& rng) {
    const float seconds = 2.f;
    // Must be a whole number for an even beat over the seam; 22 in 2 s is 11 beats a second.
    const int blades = 22;  // blade passes per loop
    Buffer b = silence(seconds);
    for (int i = 0; i < blades; ++i) {
        Buffer whop = noise(rng, 0.09f);
        bandpass(whop, 350.f, 0.9f);
        Buffer thump = tone(Wave::Sine, 0.09f, 90.f, 60.f, 0.8f);
        mixAt(whop, thump, 0.f);
        envelopePerc(whop, 0.006f, 0.022f);
        mixWrapped(b, whop, seconds * float(i) / float(blades));
    }
    Buffer turbine = tone(Wave::Sine, seconds, 1650.f, 0.f, 0.015f);  // 3300 whole cycles
    mixAt(b, turbine, 0.f);
    // Made 0.25 s too long because the crossfade below takes that much away, leaving it as long as
    // the loop.
    Buffer wash = noise(rng, seconds + 0.25f, 0.12f);
    lowpass(wash, 900.f);
    makeSeamlessLoop(wash, 0.25f);
    mixAt(b, wash, 0.f);
    // A filter started from silence would make the beginning of the loop differ from its end and
    // click at the seam, hence processLooped().
    processLooped(b, [](Buffer& x) { lowpass(x, 3000.f); });
    return b;
}

Buffer humveeEngine(Rng& rng) {
    // 46 Hz over 1.5 s gives 69 whole cycles, so the pitch fits the loop; check this product when
    // changing either number.
    return engineLoop(rng, 1.5f, 46.f, 750.f, 0.5f);
}

Buffer shipHorn(Rng&) {
    const float len = 2.6f;
    Buffer b = tone(Wave::Saw, len, 73.4f, 0.f, 0.6f);
    // 110 Hz lies a fifth above the main tone.
    mixAt(b, tone(Wave::Saw, len, 110.f, 0.f, 0.45f), 0.f);
    // Half a hertz above the main tone, so the two drift in and out of step once every 2 s.
    mixAt(b, tone(Wave::Saw, len, 73.9f, 0.f, 0.3f), 0.f);
    lowpass(b, 800.f, 1.2f);
    peakEq(b, 400.f, 1.f, 5.f);
    drive(b, 1.5f);
    envelopeAdsr(b, 0.15f, 0.2f, 0.9f, 0.5f);
    echo(b, 0.45f, 0.3f, 0.3f, 0.6f);
    reverb(b, 0.9f, 0.4f, 0.5f, 0.8f);
    fadeOut(b, 0.5f);
    return b;
}

// --- bases ---

Buffer alarm(Rng&) {
    // siren between 700 and 1100 Hz, one rise and fall a second; 1800 whole cycles in 2 s
    Buffer b = toneFn(
        Wave::Saw, 2.f, [](float t) { return 900.f + 200.f * waveAt(Wave::Triangle, double(t)); },
        0.7f);
    // The siren swings evenly around 900 Hz, so whole seconds keep whole cycles; the filters must
    // then respect the seam as well.
    processLooped(b, [](Buffer& x) {
        lowpass(x, 2500.f);
        peakEq(x, 1000.f, 1.f, 4.f);
    });
    drive(b, 1.3f);
    return b;
}

Buffer baseHit(Rng& rng) {
    Buffer b = noise(rng, 0.6f);
    lowpassSweep(b, 2500.f, 200.f);
    envelopePerc(b, 0.002f, 0.08f);
    Buffer thump = tone(Wave::Sine, 0.6f, 100.f, 38.f);
    envelopePerc(thump, 0.003f, 0.12f);
    mixAt(b, thump, 0.f, 1.2f);
    // At 1 s this ring is the longest layer; with the 0.2 s reverb tail it makes the clip 1.2 s,
    // twice the length of the first noise.
    mixAt(b, metalRing(rng, 210.f, 0.5f, 1.f), 0.f, 0.5f);
    Buffer debris = crackle(rng, 0.5f, 150.f);
    highpass(debris, 1500.f);
    envelopePerc(debris, 0.01f, 0.15f);
    mixAt(b, debris, 0.03f, 0.4f);
    drive(b, 1.8f);
    reverb(b, 0.5f, 0.5f, 0.25f, 0.2f);
    fadeOut(b, 0.2f);
    return b;
}

Buffer shieldSweep(Rng& rng, bool on) {
    const float len = on ? 1.1f : 0.9f;
    // Switching on sweeps up and switching off sweeps down, ending a little below where the other
    // began.
    const float f0 = on ? 200.f : 1200.f, f1 = on ? 1200.f : 150.f;
    Buffer b = tone(Wave::Sine, len, f0, f1, 0.6f);
    // One percent sharp of the sine, so the beating follows the sweep: 2 Hz at 200 Hz, 12 Hz at
    // 1200 Hz.
    mixAt(b, tone(Wave::Saw, len, f0 * 1.01f, f1 * 1.01f, 0.25f), 0.f);
    mixAt(b, tone(Wave::Sine, len, f0 * 1.503f, f1 * 1.503f, 0.3f), 0.f);
    Buffer shimmer = whoosh(rng, len, on ? 1000.f : 6000.f, on ? 6000.f : 800.f, 2.f);
    mixAt(b, shimmer, 0.f, 0.8f);
    tremolo(b, 18.f, 0.3f);
    // Crackling marks the shield's failure and is mixed in before the envelope, so it dies away
    // with the rest.
    if (!on) {
        Buffer sparks = crackle(rng, len, 60.f);
        highpass(sparks, 2000.f);
        mixAt(b, sparks, 0.f, 0.5f);
    }
    envelopeAdsr(b, 0.04f, 0.3f, 0.7f, on ? 0.4f : 0.5f);
    reverb(b, 0.6f, 0.5f, 0.3f, 0.3f);
    fadeOut(b, 0.15f);
    return b;
}

Buffer repair(Rng& rng) {
    Buffer b;
    // Ten clicks 45 ms apart alternate between 2000 and 2080 Hz like a ratchet; the last starts at
    // 0.405 s, before the first bell at 0.5 s.
    for (int i = 0; i < 10; ++i)
        mixAt(b, mechClick(rng, 2000.f + 80.f * float(i % 2), 0.7f), 0.045f * float(i));
    const float notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) mixAt(b, bell(midiToHz(notes[i]), 0.7f), 0.5f + 0.1f * float(i));
    b.resize(size_t(samplesFor(1.3f)), 0.f);
    fadeOut(b, 0.3f);
    return b;
}

Buffer baseDestroyed(Rng& rng) {
    Buffer b = blast(rng, 3.f, 2.f);
    mixAt(b, blast(rng, 3.f, 2.4f), 0.35f, 0.9f);
    // The pitch sinks by 10 Hz a second from 62 Hz, wobbling 3 Hz either way, like a bending
    // structure.
    Buffer groan = toneFn(
        Wave::Saw, 2.5f, [](float t) { return 62.f - 10.f * t + 3.f * std::sin(7.f * t); }, 0.5f);
    bandpassSweep(groan, 300.f, 140.f, 2.f);
    envelopeAdsr(groan, 0.4f, 0.5f, 0.7f, 0.9f);
    mixAt(b, groan, 1.f, 0.6f);
    Buffer rubble = crackle(rng, 3.f, 90.f);
    lowpass(rubble, 3000.f);
    envelopeAdsr(rubble, 0.3f, 0.5f, 0.6f, 1.5f);
    mixAt(b, rubble, 1.f, 0.5f);
    // The rubble, the last layer, ends at 4 s, so this adds half a second of silence; the 0.8 s
    // fade therefore reaches the rubble's last 0.3 s.
    b.resize(size_t(samplesFor(4.5f)), 0.f);
    fadeOut(b, 0.8f);
    return b;
}

// --- people ---

Buffer footstep(Rng& rng) {
    Buffer b = noise(rng, 0.15f);
    lowpass(b, 450.f);
    envelopePerc(b, 0.003f, 0.03f);
    // Lifts the dull thud relative to the gravel mixed in next; the final normalising keeps that
    // balance.
    scale(b, 2.f);
    Buffer gravel = crackle(rng, 0.08f, 900.f);
    bandpass(gravel, 2500.f, 0.8f);
    envelopePerc(gravel, 0.004f, 0.025f);
    mixAt(b, gravel, 0.005f, 0.8f);
    return b;
}

using Recipe = Buffer (*)(Rng&);

// Built once on first use. Recipe is a plain function pointer, so the lambdas that fix a recipe's
// parameters must not capture anything.
const std::map<std::string, Recipe>& effectRecipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"button_click", buttonClick},
        {"game_over", gameOver},
        {"store_product", storeProduct},
        {"silencer", silencerShot},
        {"coin", coin},
        {"reward", reward},
        {"spin_tick", spinTick},
        {"spin_win", spinWin},
        {"level_complete", levelComplete},
        {"level_fail", levelFail},
        {"star", star},
        {"popup", popup},
        {"error_buzz", errorBuzz},
        {"gun_fire", [](Rng& r) { return gunshot(r, 1.f, 1.f); }},
        {"heavy_gun_fire", [](Rng& r) { return gunshot(r, 1.7f, 1.f); }},
        {"enemy_gun_fire", [](Rng& r) { return gunshot(r, 0.9f, 1.6f); }},
        {"rocket_launch", [](Rng& r) { return rocketLaunch(r, false); }},
        {"missile_launch", [](Rng& r) { return rocketLaunch(r, true); }},
        {"reload", reload},
        {"empty_click", emptyClick},
        {"grenade_throw", grenadeThrow},
        {"bullet_hit", bulletHit},
        {"bullet_hit_metal", bulletHitMetal},
        {"shell_drop", shellDrop},
        {"explosion_small", [](Rng& r) { return blast(r, 1.4f, 1.f); }},
        {"explosion_big", [](Rng& r) { return blast(r, 3.f, 2.f); }},
        {"air_strike", airStrike},
        {"jet_flyby", [](Rng& r) { return jetPass(r, 3.f, 1.3f); }},
        {"bomb_tick", bombTick},
        {"bomb_beep", bombBeep},
        {"tank_engine_loop", tankEngine},
        {"tank_cannon", tankCannon},
        {"rotor_loop", rotorLoop},
        {"humvee_engine_loop", humveeEngine},
        {"ship_horn", shipHorn},
        {"alarm", alarm},
        {"base_hit", baseHit},
        {"shield_on", [](Rng& r) { return shieldSweep(r, true); }},
        {"shield_off", [](Rng& r) { return shieldSweep(r, false); }},
        {"repair", repair},
        {"base_destroyed", baseDestroyed},
        {"footstep", footstep},
    };
    return recipes;
}

}  // namespace

// The names come out in the map's alphabetical order, not in the order of gameClipNames().
const std::vector<std::string>& effectClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : effectRecipes()) out.push_back(name);
        return out;
    }();
    return names;
}

// An unknown name returns an empty buffer without drawing from rng, so makeVoice(), tried next by
// registerGameClips(), starts from an untouched generator.
Buffer makeEffect(const std::string& name, Rng& rng) {
    const auto& recipes = effectRecipes();
    auto it = recipes.find(name);
    return it == recipes.end() ? Buffer{} : it->second(rng);
}

}  // namespace dm::sound

namespace dm {

// The list that decides what is registered: a recipe in effectRecipes() whose name is absent here
// does not reach the clip library. A new effect needs an entry in both, and its length in
// kClipFrames.
std::vector<std::string> gameClipNames() {
    return {
        // music
        "menu_music", "battle_music", "intro_music", "level_music_1", "level_music_2",
        // interface
        "button_click", "game_over", "store_product", "silencer", "coin", "reward", "spin_tick",
        "spin_win", "level_complete", "level_fail", "star", "popup", "error_buzz",
        // weapons
        "gun_fire", "heavy_gun_fire", "enemy_gun_fire", "rocket_launch", "missile_launch", "reload",
        "empty_click", "grenade_throw", "bullet_hit", "bullet_hit_metal", "shell_drop",
        // explosions
        "explosion_small", "explosion_big", "air_strike", "jet_flyby", "bomb_tick", "bomb_beep",
        // vehicles
        "tank_engine_loop", "tank_cannon", "rotor_loop", "humvee_engine_loop", "ship_horn",
        // bases
        "alarm", "base_hit", "shield_on", "shield_off", "repair", "base_destroyed",
        // people
        "soldier_die_1", "soldier_die_2", "soldier_die_3", "soldier_hit", "player_hurt", "footstep",
        // voices
        "voice_male_1", "voice_male_2", "voice_male_3", "voice_male_4", "voice_female_1",
        "voice_female_2", "voice_female_3", "voice_female_4", "voice_alert_1", "voice_alert_2",
        "voice_alert_3", "voice_alert_4", "voice_alert_5", "voice_alert_6", "voice_repair_1",
        "voice_repair_2", "voice_base_down", "victory_1", "victory_2", "victory_follow_1",
        "victory_follow_2"};
}

namespace {

// Frames of each clip whose length its recipe fixes (the same for every seed), so the headless
// recorder can time it without making it; the clip tests check each against the made clip.
// Spoken lines are left out: their length follows the seed's syllables.
constexpr std::pair<std::string_view, size_t> kClipFrames[] = {
    {"menu_music", 352800},
    {"battle_music", 341419},
    {"intro_music", 176400},
    {"level_music_1", 364966},
    {"level_music_2", 352800},
    {"button_click", 1544},
    {"game_over", 71883},
    {"store_product", 19845},
    {"silencer", 6615},
    {"coin", 8159},
    {"reward", 33075},
    {"spin_tick", 1103},
    {"spin_win", 46305},
    {"level_complete", 57330},
    {"level_fail", 67473},
    {"star", 19845},
    {"popup", 3308},
    {"error_buzz", 8820},
    {"gun_fire", 14333},
    {"heavy_gun_fire", 21278},
    {"enemy_gun_fire", 13340},
    {"rocket_launch", 37926},
    {"missile_launch", 47408},
    {"reload", 17640},
    {"empty_click", 2205},
    {"grenade_throw", 13230},
    {"bullet_hit", 4410},
    {"bullet_hit_metal", 9922},
    {"shell_drop", 9922},
    {"explosion_small", 37485},
    {"explosion_big", 72765},
    {"air_strike", 99225},
    {"jet_flyby", 66150},
    {"bomb_tick", 1764},
    {"bomb_beep", 3308},
    {"tank_engine_loop", 44100},
    {"tank_cannon", 50715},
    {"rotor_loop", 44100},
    {"humvee_engine_loop", 33075},
    {"ship_horn", 88200},
    {"alarm", 44100},
    {"base_hit", 26460},
    {"shield_on", 30870},
    {"shield_off", 26460},
    {"repair", 28665},
    {"base_destroyed", 99225},
    {"soldier_die_1", 19845},
    {"soldier_die_2", 22491},
    {"soldier_die_3", 24255},
    {"soldier_hit", 4851},
    {"player_hurt", 9040},
    {"footstep", 3308},
};

// The seed is ignored because the listed lengths do not depend on it. For a name without an entry,
// such as voice_male_1, it returns false and leaves rate and frames unchanged.
bool measureClip(const std::string& name, unsigned, int& rate, size_t& frames) {
    for (const auto& [n, f] : kClipFrames)
        if (n == name) {
            rate = eng::synth::kSampleRate;
            frames = f;
            return true;
        }
    return false;
}

}  // namespace

void registerGameClips() {
    using namespace eng;
    using namespace eng::synth;
    using namespace sound;
    // The cache tells recipes apart by the sources they are written in and the sample rate.
    const uint64_t recipe = uint64_t(DM_CLIP_RECIPE_HASH) ^ (uint64_t(kSampleRate) << 40);
    for (const std::string& name : gameClipNames()) {
        ClipLibrary::add(
            name,
            [](const std::string& clipName, unsigned seed) {
                // Seeding from both name and seed makes a clip repeatable and independent of the
                // clips made before it.
                Rng rng(clipSeed(clipName, seed));
                const bool music = std::find(musicClipNames().begin(), musicClipNames().end(),
                                             clipName) != musicClipNames().end();
                Buffer b = music ? makeMusic(clipName, rng) : makeEffect(clipName, rng);
                // Names such as soldier_hit have no effect recipe and arrive here empty, so they
                // fall through to the voices.
                if (b.empty()) b = makeVoice(clipName, rng);
                if (music) {
                    // music sits under the action: a steady level, peaks well clear of clipping
                    scale(b, sound::kMusicRms / std::max(rmsOf(b), 1e-6f));
                    // The cap wins over the steady level: a loop at level 0.15 with a peak of 1.0
                    // is scaled by 0.8 and ends at 0.12.
                    if (peakOf(b) > 0.8f) normalize(b, 0.8f);
                } else {
                    normalize(b, 0.9f);  // effects and voices near full scale
                }
                return toClip(clipName, std::move(b));
            },
            recipe, measureClip);
    }
}

}  // namespace dm
