// The music loops: a few bars of chords, bass, drums and a lead per mood, rendered into a loop
// buffer where every note's tail wraps round to the start, so the loop joins seamlessly.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/GameClipRecipes.h"

namespace dm::sound {
using namespace eng::synth;
namespace {
constexpr float kPiF = std::numbers::pi_v<float>;
}  // namespace

// --- instruments, shared with the interface jingles ---
namespace ins {

// The body is a sine falling to 42 Hz, and punch raises only its starting pitch: 1.1 starts it at
// 165 Hz. The click gets its own envelope before it is mixed in, because the body's envelope has
// already been applied by then and would be far too long for it.
Buffer kick(float vel, float punch) {
    Buffer b = tone(Wave::Sine, 0.45f, 150.f * punch, 42.f);
    envelopePerc(b, 0.002f, 0.16f);
    Buffer click = tone(Wave::Sine, 0.012f, 1800.f, 600.f, 0.35f);
    envelopePerc(click, 0.0005f, 0.004f);
    mixAt(b, click, 0.f);
    scale(b, vel);
    return b;
}

// The rattle takes fresh noise from rng for each hit, so no two hits are identical. It decays more
// slowly than the pitched body, 0.09 against 0.05, and so forms the tail of the sound.
Buffer snare(Rng& rng, float vel) {
    Buffer body = tone(Wave::Triangle, 0.25f, 210.f, 160.f, 0.8f);
    envelopePerc(body, 0.001f, 0.05f);
    Buffer rattle = noise(rng, 0.3f);
    bandpass(rattle, 3000.f, 0.7f);
    highpass(rattle, 900.f);
    envelopePerc(rattle, 0.001f, 0.09f);
    mixAt(body, rattle, 0.f, 1.6f);
    scale(body, vel);
    return body;
}

Buffer hat(Rng& rng, float vel, float decay) {
    // The length follows the decay so that the tail has room to die away: a decay of 0.03 gives
    // 0.17 s, and the open hat's 0.2 gives 1.02 s.
    Buffer b = noise(rng, decay * 5.f + 0.02f);
    highpass(b, 7000.f, 0.9f);
    peakEq(b, 9500.f, 2.f, 6.f);
    envelopePerc(b, 0.001f, decay);
    scale(b, vel);
    return b;
}

// The pitch falls to hz from 1.6 times that, so a tom at 110 starts at 176 Hz.
Buffer tom(float vel, float hz) {
    Buffer b = tone(Wave::Sine, 0.5f, hz * 1.6f, hz);
    envelopePerc(b, 0.002f, 0.18f);
    scale(b, vel);
    return b;
}

// Both tones start a little sharp and settle, the upper one a fifth above the lower: for 73 Hz
// they end at 73 and 109.5. Everything is mixed before the envelope, so the strike and the ring
// fade as one.
Buffer timpani(Rng& rng, float vel, float hz) {
    Buffer b = tone(Wave::Sine, 1.6f, hz * 1.08f, hz);
    Buffer over = tone(Wave::Sine, 1.6f, hz * 1.5f * 1.05f, hz * 1.5f, 0.4f);
    mixAt(b, over, 0.f);
    Buffer thud = noise(rng, 0.12f, 0.5f);
    lowpass(thud, 600.f);
    mixAt(b, thud, 0.f);
    envelopePerc(b, 0.004f, 0.5f);
    scale(b, vel);
    return b;
}

Buffer bass(float hz, float seconds, float vel, float bright) {
    // The extra 0.06 s equals the release in the envelope below, so the note holds for its full
    // written length and then fades out instead of being cut off.
    const float len = seconds + 0.06f;
    Buffer b = tone(Wave::Saw, len, hz, 0.f, 0.7f);
    Buffer sub = tone(Wave::Square, len, hz * 0.5f, 0.f, 0.35f);
    mixAt(b, sub, 0.f);
    // A higher bright opens the filter at both ends of the sweep: 0.2 falls from 840 to 280 Hz,
    // 0.6 from 1720 to 400 Hz.
    lowpassSweep(b, 400.f + 2200.f * bright, 220.f + 300.f * bright, 1.1f);
    envelopeAdsr(b, 0.004f, 0.12f, 0.75f, 0.06f);
    scale(b, vel);
    return b;
}

Buffer pad(Rng& rng, float hz, float seconds, float vel, float cutoff) {
    // The extra 0.7 s matches the release. A pad therefore sounds on into the next bar, which
    // blends the chords, and the last one relies on the wrapped mixing to carry its tail to the
    // start.
    Buffer b = superSaw(seconds + 0.7f, hz, 4, 14.f, rng);
    lowpass(b, cutoff, 0.6f);
    envelopeAdsr(b, 0.35f, 0.4f, 0.8f, 0.7f);
    scale(b, vel);
    return b;
}

Buffer brass(float hz, float seconds, float vel) {
    const float len = seconds + 0.15f;
    Buffer b = toneFn(
        Wave::Saw, len,
        [=](float t) {
            // Vibrato of 0.6 percent at 5.2 Hz sets in only after 0.2 s, so short notes stay
            // straight and long ones come alive.
            return hz * (1.f + (t > 0.2f ? 0.006f * std::sin(kPiF * 2.f * 5.2f * t) : 0.f));
        },
        0.6f);
    // The second saw is 0.4 percent sharp, which makes a slow beating: at 440 Hz the two differ by
    // about 1.8 Hz.
    Buffer b2 = tone(Wave::Saw, len, hz * 1.004f, 0.f, 0.4f);
    mixAt(b, b2, 0.f);
    filterFn(
        b, Biquad::Type::LowPass,
        [](float t) {
            // The cutoff opens from 500 to 2260 Hz in the first 0.08 s, which gives the swelling
            // attack. After that it sinks with time until the drop reaches its limit of 700, at
            // about 0.78 s, and stays at 1560 Hz.
            return t < 0.08f ? 500.f + 22000.f * t : 2260.f - std::min(700.f, t * 900.f);
        },
        0.9f);
    envelopeAdsr(b, 0.035f, 0.12f, 0.85f, 0.14f);
    scale(b, vel);
    return b;
}

// The percussive envelope sets the fade, so seconds changes only how long the buffer is, not how
// fast the note dies.
Buffer pluck(float hz, float seconds, float vel, Wave wave) {
    Buffer b = tone(wave, seconds + 0.25f, hz, 0.f, 0.7f);
    lowpassSweep(b, 5000.f, 700.f, 0.9f);
    envelopePerc(b, 0.003f, 0.14f);
    scale(b, vel);
    return b;
}

// The upper partials lie at 2.76 and 5.4 times the pitch, which are not whole multiples and so
// sound metallic. They get short envelopes of their own and then the common one too, so the bright
// part goes first and the plain sine is left ringing. There is no length argument, as the bell
// always rings out.
Buffer bell(float hz, float vel) {
    Buffer b = tone(Wave::Sine, 1.4f, hz);
    Buffer p2 = tone(Wave::Sine, 1.4f, hz * 2.76f, 0.f, 0.35f);
    Buffer p3 = tone(Wave::Sine, 1.4f, hz * 5.4f, 0.f, 0.15f);
    envelopePerc(p2, 0.002f, 0.25f);
    envelopePerc(p3, 0.002f, 0.12f);
    mixAt(b, p2, 0.f);
    mixAt(b, p3, 0.f);
    envelopePerc(b, 0.002f, 0.45f);
    scale(b, vel);
    return b;
}

Buffer stab(float hz, float seconds, float vel) {
    // a power chord: root, fifth, octave through an overdriven low-pass
    const float len = seconds + 0.05f;
    Buffer b = tone(Wave::Saw, len, hz, 0.f, 0.5f);
    // 1.4983 is seven semitones in equal temperament. The octave below uses 2.003 instead of 2, so
    // it beats slightly against the root.
    mixAt(b, tone(Wave::Saw, len, hz * 1.4983f, 0.f, 0.4f), 0.f);
    mixAt(b, tone(Wave::Saw, len, hz * 2.003f, 0.f, 0.3f), 0.f);
    // The three tones are distorted together, which adds the sum and difference tones of a power
    // chord. The filter has to come after, to take the harsh top off what the distortion adds.
    drive(b, 2.5f);
    lowpass(b, 2400.f, 0.8f);
    envelopeAdsr(b, 0.004f, 0.08f, 0.6f, 0.05f);
    scale(b, vel);
    return b;
}

Buffer tremoloStrings(float hz, float seconds, float vel) {
    Buffer b = tone(Wave::Saw, seconds + 0.3f, hz, 0.f, 0.5f);
    mixAt(b, tone(Wave::Saw, seconds + 0.3f, hz * 1.006f, 0.f, 0.5f), 0.f);
    lowpass(b, 1800.f, 0.7f);
    // At 120 bpm a beat lasts 0.5 s, so a rate of 12 gives six bow strokes a beat.
    tremolo(b, 12.f, 0.7f, Wave::Triangle);
    envelopeAdsr(b, 0.3f, 0.2f, 0.85f, 0.3f);
    scale(b, vel);
    return b;
}

}  // namespace ins

namespace {
using namespace ins;

// A note in beats from the start of the loop.
struct Note {
    float beat = 0.f;   // start, in beats
    float beats = 1.f;  // length, in beats
    float midi = 60.f;  // pitch
    float vel = 1.f;    // loudness 0..1
};

// Tempo and length of one loop.
struct Groove {
    float bpm = 120.f;
    int bars = 8;
    float beat() const { return 60.f / bpm; }
    float step() const { return beat() / 4.f; }  // a sixteenth
    // Assumes four beats in a bar. 120 bpm and 8 bars make 16 s; 116 bpm makes about 16.6 s.
    float length() const { return beat() * 4.f * float(bars); }
};

using Instrument = std::function<Buffer(float hz, float seconds, float vel)>;
using Hit = std::function<Buffer(float vel)>;

// Triads and sevenths above a root, as semitone offsets.
std::vector<int> chordTones(int root, const std::string& quality) {
    // Offsets are counted in semitones and added to a MIDI note: chordTones(57, "7") gives 57, 61,
    // 64, 67. A quality that matches none of the names, such as the "M" used by the songs, falls
    // through to the major triad.
    std::vector<int> iv;
    if (quality == "m")
        iv = {0, 3, 7};
    else if (quality == "dim")
        iv = {0, 3, 6};
    else if (quality == "sus4")
        iv = {0, 5, 7};
    else if (quality == "7")
        iv = {0, 4, 7, 10};
    else if (quality == "m7")
        iv = {0, 3, 7, 10};
    else if (quality == "b9")
        iv = {0, 1, 7};  // a clash for the tense intro
    else
        iv = {0, 4, 7};
    for (int& i : iv) i += root;
    return iv;
}

// Plays drum hits from one 16-step pattern a bar ('x' full, 'o' soft, 'g' ghost, '.' rest),
// cycling through the patterns bar by bar.
void drumPart(Buffer& loop, const Groove& g, const std::vector<std::string>& patterns,
              const Hit& hit, float gain) {
    // Also guards the modulo below, which would divide by zero.
    if (patterns.empty()) return;
    for (int bar = 0; bar < g.bars; ++bar) {
        const std::string& p = patterns[size_t(bar) % patterns.size()];
        // Steps past the sixteenth are ignored, and a shorter pattern simply leaves the rest of
        // its bar silent.
        for (size_t s = 0; s < p.size() && s < 16; ++s) {
            float vel = 0.f;
            if (p[s] == 'x') vel = 1.f;
            if (p[s] == 'o') vel = 0.6f;
            if (p[s] == 'g') vel = 0.3f;
            // A rest returns before hit is called, so it costs no synthesis and draws no random
            // numbers.
            if (vel <= 0.f) continue;
            // Each hit is rendered anew. At 120 bpm a step is 0.125 s, so step 4 of bar 3
            // (counting from zero) starts at 52 steps, or 6.5 s. The velocity goes to the
            // instrument, while gain sets the level of the whole part.
            mixWrapped(loop, hit(vel), (float(bar) * 16.f + float(s)) * g.step(), gain);
        }
    }
}

// Plays notes with an instrument.
void notePart(Buffer& loop, const Groove& g, const std::vector<Note>& notes, const Instrument& ins,
              float gain) {
    // Beats become seconds here and nowhere earlier, so note lists do not depend on the tempo. A
    // note of 1.5 beats at 120 bpm is passed on as 0.75 s.
    for (const Note& n : notes)
        mixWrapped(loop, ins(midiToHz(n.midi), n.beats * g.beat(), n.vel), n.beat * g.beat(), gain);
}

// A bass line from one 16-step pattern a bar over the bar roots: 'x' root, 'o' octave up,
// 'f' fifth, '.' rest; each note lasts to the next (at most a beat).
std::vector<Note> bassLine(const Groove& g, const std::vector<int>& roots,
                           const std::vector<std::string>& patterns) {
    // Both lists need at least one entry, since the bar number is taken modulo their sizes. They
    // cycle separately, so two patterns can alternate under eight roots.
    std::vector<Note> out;
    for (int bar = 0; bar < g.bars; ++bar) {
        const std::string& p = patterns[size_t(bar) % patterns.size()];
        const int root = roots[size_t(bar) % roots.size()];
        for (size_t s = 0; s < p.size() && s < 16; ++s) {
            int off = 0;
            if (p[s] == 'x')
                off = 0;
            else if (p[s] == 'o')
                off = 12;
            else if (p[s] == 'f')
                off = 7;
            else
                continue;
            // Looks for the next sounding step but stops at the end of the bar, so a note is never
            // held across the bar line.
            size_t next = s + 1;
            while (next < p.size() && next < 16 && p[next] == '.') ++next;
            // Capped at four steps and shortened to 92 percent to separate the notes. In
            // "x.......x......." the first note has eight steps of room but gets 4 * 0.25 * 0.92 =
            // 0.92 beats; with every step filled a note gets 0.23.
            const float len = std::min(4.f, float(next - s)) * 0.25f * 0.92f;
            // Steps that fall on a beat are played at full velocity, the ones between at 0.8.
            out.push_back({float(bar) * 4.f + float(s) * 0.25f, len, float(root + off),
                           s % 4 == 0 ? 1.f : 0.8f});
        }
    }
    return out;
}

// Sustained chord notes, one chord a bar.
std::vector<Note> padChords(const Groove& g, const std::vector<std::vector<int>>& chords,
                            float vel = 1.f) {
    // Each chord tone becomes a Note of its own, so the instrument renders a triad as three
    // separate buffers. The chords are reused from the start if there are fewer of them than bars.
    std::vector<Note> out;
    for (int bar = 0; bar < g.bars; ++bar)
        for (int m : chords[size_t(bar) % chords.size()])
            out.push_back({float(bar) * 4.f, 4.f, float(m), vel});
    return out;
}

// Chord tones broken into a running figure: order indexes the chord (wrapping up an octave).
std::vector<Note> arpeggio(const Groove& g, const std::vector<std::vector<int>>& chords,
                           const std::vector<int>& order, float stepBeats, int octave) {
    std::vector<Note> out;
    // Rounded rather than truncated, so a small error in the division cannot lose a step: 0.5
    // gives 8 and 0.25 gives 16.
    const int perBar = int(std::lround(4.f / stepBeats));
    for (int bar = 0; bar < g.bars; ++bar) {
        const std::vector<int>& c = chords[size_t(bar) % chords.size()];
        for (int k = 0; k < perBar; ++k) {
            // The figure starts afresh in every bar. With six entries and eight steps, 0 1 2 3 2 1
            // is followed by 0 1, and the next bar begins at 0 again.
            const int idx = order[size_t(k) % order.size()];
            const int n = int(c.size());
            // An index beyond the chord wraps to its first tone one octave up. For a triad on 62
            // with octave 1, index 3 gives 62 + 12 * 2 = 86, while on a seventh chord the same
            // index picks the seventh.
            const int m = c[size_t(idx % n)] + 12 * (octave + idx / n);
            out.push_back({float(bar) * 4.f + float(k) * stepBeats, stepBeats * 0.9f, float(m),
                           k % 4 == 0 ? 1.f : 0.75f});
        }
    }
    return out;
}

// Notes written as (bar, beat in bar, beats, midi) rows.
std::vector<Note> melody(std::initializer_list<std::array<float, 4>> rows, float vel = 1.f) {
    std::vector<Note> out;
    // Bars and beats count from zero, so a row starting {2, 1.5} begins at beat 9.5. All the notes
    // of one call share a velocity.
    for (const auto& r : rows) out.push_back({r[0] * 4.f + r[1], r[2], r[3], vel});
    return out;
}

// Sums the parts, cleans the low end, tames peaks and sets the level.
Buffer master(std::vector<Buffer>& parts) {
    // Needs at least one part, and no part may be shorter than the first. The songs ensure this by
    // copying all their parts from one silent buffer.
    Buffer mix(parts.front().size(), 0.f);
    for (const Buffer& p : parts)
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += p[i];
    processLooped(mix, [](Buffer& b) { highpass(b, 32.f); });
    // Bringing the peak to 1 first makes the drive bite equally hard however many parts were
    // summed. The drive changes the peak, so the level is set a second time, to 0.8, which leaves
    // some headroom.
    normalize(mix, 1.f);
    drive(mix, 1.4f);
    normalize(mix, 0.8f);
    return mix;
}

// Gives a part a room (or hall) that rings across the loop point.
void room(Buffer& part, float size, float mix) {
    processLooped(part, [=](Buffer& b) { reverb(b, size, 0.5f, mix, 0.f); });
}

// Adds echoes that carry on from the end of the loop into its start, as room() does for reverb.
// The songs pass fractions of a beat to keep the repeats in rhythm: 0.75 of a beat is three
// sixteenths, or 0.375 s at 120 bpm.
void delay(Buffer& part, float seconds, float feedback, float mix) {
    processLooped(part, [=](Buffer& b) { echo(b, seconds, feedback, mix, 0.f); });
}

// --- the songs ---

// Calm and heroic: D major, half-time drums, warm pads, a horn tune and a soft arpeggio.
Buffer menuMusic(Rng& rng) {
    const Groove g{120.f, 8};
    const std::vector<int> roots = {38, 45, 47, 43, 38, 45, 43, 45};  // D A B G D A G A
    const std::vector<std::vector<int>> chords = {
        chordTones(62, "M"), chordTones(57, "M"), chordTones(59, "m"), chordTones(55, "M"),
        chordTones(62, "M"), chordTones(57, "M"), chordTones(55, "M"), chordTones(57, "sus4")};
    // The other parts are copies of the empty drums buffer, so this must stay ahead of the first
    // drumPart call. It also gives them all the same length, which master() depends on.
    Buffer drums = silence(g.length()), bassP = drums, padP = drums, leadP = drums, arpP = drums;

    // Every instrument that needs noise draws from the one rng in turn, so adding, removing or
    // moving a part changes the noise of those after it.
    drumPart(
        drums, g, {"x.......x.....o.", "x.......x......."}, [](float v) { return kick(v, 1.f); },
        0.8f);
    drumPart(
        drums, g, {"........o.......", "........o.......", "........o.......", "........o...g.gg"},
        [&](float v) { return snare(rng, v); }, 0.45f);
    drumPart(
        drums, g, {"o.g.o.g.o.g.o.g."}, [&](float v) { return hat(rng, v, 0.035f); }, 0.18f);
    // Eight patterns for eight bars, so the timpani enter only in the last bar, as a pickup to the
    // start of the loop.
    drumPart(
        drums, g,
        {"................", "................", "................", "................",
         "................", "................", "................", "........x...o.o."},
        [&](float v) { return timpani(rng, v, 73.f); }, 0.6f);
    // The room treats what is already in the buffer, so it has to follow the last drum pattern.
    // The bass part gets none and stays dry, which keeps the low end clear.
    room(drums, 0.5f, 0.6f);

    notePart(
        bassP, g, bassLine(g, roots, {"x.......x...f...", "x.......x...o.f."}),
        [](float hz, float s, float v) { return bass(hz, s, v, 0.2f); }, 0.55f);

    notePart(
        padP, g, padChords(g, chords),
        [&](float hz, float s, float v) { return pad(rng, hz, s, v, 1500.f); }, 0.16f);
    room(padP, 0.85f, 1.2f);

    notePart(
        arpP, g, arpeggio(g, chords, {0, 1, 2, 3, 2, 1}, 0.5f, 1),
        [](float hz, float s, float v) { return pluck(hz, s, v, Wave::Triangle); }, 0.22f);
    // The delay comes before the room so that the echoes are given reverb too.
    delay(arpP, g.beat() * 0.75f, 0.35f, 0.4f);
    room(arpP, 0.7f, 0.8f);

    // The last note ends after three beats of the final bar, which leaves a beat of rest before
    // the tune starts over.
    const std::vector<Note> tune =
        melody({{0, 0, 1.5f, 69},    {0, 1.5f, 0.5f, 74}, {0, 2, 1, 76},       {0, 3, 1, 78},
                {1, 0, 2, 76},       {1, 2, 1, 73},       {1, 3, 1, 69},       {2, 0, 1.5f, 74},
                {2, 1.5f, 0.5f, 73}, {2, 2, 2, 71},       {3, 0, 1, 67},       {3, 1, 1, 71},
                {3, 2, 2, 74},       {4, 0, 1.5f, 69},    {4, 1.5f, 0.5f, 74}, {4, 2, 1, 78},
                {4, 3, 1, 81},       {5, 0, 1, 79},       {5, 1, 1, 78},       {5, 2, 2, 76},
                {6, 0, 1, 74},       {6, 1, 1, 71},       {6, 2, 1, 79},       {6, 3, 1, 78},
                {7, 0, 3, 76}},
               0.9f);
    notePart(
        leadP, g, tune, [](float hz, float s, float v) { return brass(hz, s, v); }, 0.3f);
    room(leadP, 0.8f, 0.9f);

    std::vector<Buffer> parts = {drums, bassP, padP, arpP, leadP};
    return master(parts);
}

// Driving: E minor, four-on-the-floor kick, sixteenth bass, power-chord stabs and a riff.
Buffer battleMusic(Rng& rng) {
    const Groove g{124.f, 8};
    const std::vector<int> roots = {40, 36, 38, 35, 40, 36, 33, 35};  // E C D B E C A B
    const std::vector<std::vector<int>> chords = {
        chordTones(64, "m"), chordTones(60, "M"), chordTones(62, "M"), chordTones(59, "M"),
        chordTones(64, "m"), chordTones(60, "M"), chordTones(57, "m"), chordTones(59, "7")};
    Buffer drums = silence(g.length()), bassP = drums, stabP = drums, leadP = drums, arpP = drums;

    drumPart(
        drums, g, {"x...x...x...x.x.", "x...x...x..xx..."}, [](float v) { return kick(v, 1.1f); },
        0.9f);
    // The first seven bars keep the backbeat on beats two and four; the eighth breaks into a fill
    // that leads back to the start.
    drumPart(
        drums, g,
        {"....x..g....x...", "....x.......x..g", "....x..g....x...", "....x.......x...",
         "....x..g....x...", "....x.......x..g", "....x..g....x...", "....x...xgxgxxxx"},
        [&](float v) { return snare(rng, v); }, 0.55f);
    drumPart(
        drums, g, {"xgogxgogxgogxgog"}, [&](float v) { return hat(rng, v, 0.03f); }, 0.2f);
    drumPart(
        drums, g,
        {"..............o.", "................", "..............o.", "................",
         "..............o.", "................", "..............o.", "x..............."},
        [&](float v) { return hat(rng, v, 0.2f); }, 0.16f);  // open hats and a crash-ish wash
    // The four patterns cycle, so the tom fill comes in the fourth and the eighth bar.
    drumPart(
        drums, g, {"................", "................", "................", "x.o.x.o........."},
        [](float v) { return tom(v, 110.f); }, 0.6f);
    room(drums, 0.35f, 0.45f);

    notePart(
        bassP, g, bassLine(g, roots, {"xxoxxxoxxxoxxoxo"}),
        [](float hz, float s, float v) {
            Buffer b = bass(hz, s, v, 0.6f);
            // Each note is distorted on its own before it is mixed, so overlapping tails do not
            // distort one another.
            drive(b, 1.8f);
            return b;
        },
        0.45f);

    std::vector<Note> stabs;
    for (int bar = 0; bar < g.bars; ++bar) {
        // Indexed without wrapping, so there must be a root for every bar. One octave above the
        // bass keeps the two apart: E at 40 becomes 52. stab() adds the fifth and the octave
        // itself, so only the root is passed.
        const float root = float(roots[size_t(bar)] + 12);
        // The hits at 0.75 and 1.5 fall off the beat and push against the steady kick. A length of
        // 0.22 beats is about 0.11 s at this tempo.
        for (float beat : {0.f, 0.75f, 1.5f, 2.5f, 3.f})
            stabs.push_back({float(bar) * 4.f + beat, 0.22f, root, beat == 0.f ? 1.f : 0.8f});
    }
    notePart(
        stabP, g, stabs, [](float hz, float s, float v) { return stab(hz, s, v); }, 0.22f);
    room(stabP, 0.5f, 0.4f);

    // The closing 3 lands on the root an octave up over the triads, but on the seventh in the last
    // bar, where the chord has four tones.
    notePart(
        arpP, g, arpeggio(g, chords, {0, 2, 1, 2, 0, 2, 1, 3}, 0.25f, 1),
        [](float hz, float s, float v) { return pluck(hz, s, v, Wave::Pulse); }, 0.14f);
    delay(arpP, g.beat() * 0.75f, 0.3f, 0.3f);

    // The riff begins in bar 4, so the first half of the loop has no lead.
    const std::vector<Note> riff = melody({{4, 0, 1.5f, 76},
                                           {4, 1.5f, 0.5f, 78},
                                           {4, 2, 2, 79},
                                           {5, 0, 1, 79},
                                           {5, 1, 1, 81},
                                           {5, 2, 2, 76},
                                           {6, 0, 1.5f, 72},
                                           {6, 1.5f, 0.5f, 74},
                                           {6, 2, 2, 76},
                                           {7, 0, 2, 75},
                                           {7, 2, 1, 78},
                                           {7, 3, 1, 71}},
                                          0.9f);
    notePart(
        leadP, g, riff, [](float hz, float s, float v) { return brass(hz, s, v); }, 0.3f);
    room(leadP, 0.6f, 0.6f);

    std::vector<Buffer> parts = {drums, bassP, stabP, arpP, leadP};
    return master(parts);
}

// Tense: C minor against D flat, a heartbeat kick, tremolo strings, a ticking clock, timpani.
Buffer introMusic(Rng& rng) {
    const Groove g{120.f, 4};
    const std::vector<int> roots = {36, 37, 36, 35};  // C Db C B
    const std::vector<std::vector<int>> chords = {chordTones(60, "m"), chordTones(61, "M"),
                                                  chordTones(60, "m"), chordTones(59, "dim")};
    Buffer drums = silence(g.length()), bassP = drums, strP = drums, leadP = drums;

    // The two beats of the heart are three sixteenths apart, 0.375 s, and the rest of the bar is
    // silent.
    drumPart(
        drums, g, {"x..o............"}, [](float v) { return kick(v, 0.8f); }, 0.9f);
    drumPart(
        drums, g, {"o.g.o.g.o.g.o.g."}, [&](float v) { return hat(rng, v, 0.015f); }, 0.2f);
    drumPart(
        drums, g, {"........x.......", "................", "........x.......", "x.......o...o.o."},
        [&](float v) { return timpani(rng, v, 65.f); }, 0.7f);
    room(drums, 0.8f, 0.8f);

    notePart(
        bassP, g, bassLine(g, roots, {"x...............", "x.......x......."}),
        [](float hz, float s, float v) { return bass(hz, s * 2.f, v, 0.1f); }, 0.6f);

    notePart(
        strP, g, padChords(g, chords),
        [](float hz, float s, float v) { return tremoloStrings(hz, s, v); }, 0.18f);
    room(strP, 0.9f, 1.2f);

    // The motif rocks between 79 and 80, a semitone apart. It ends on 83, the B of the last chord,
    // which leans towards the C that opens the loop again.
    const std::vector<Note> motif = melody(
        {{0, 2, 1, 79}, {0, 3, 1, 80}, {1, 2, 2, 79}, {2, 2, 1, 79}, {2, 3, 1, 80}, {3, 2, 2, 83}},
        0.7f);
    notePart(
        leadP, g, motif, [](float hz, float, float v) { return bell(hz, v); }, 0.25f);
    delay(leadP, g.beat() * 0.5f, 0.45f, 0.5f);
    room(leadP, 0.9f, 1.0f);

    std::vector<Buffer> parts = {drums, bassP, strP, leadP};
    return master(parts);
}

// March: A minor, snare rolls, timpani on the ones, horns.
Buffer levelMusic1(Rng& rng) {
    const Groove g{116.f, 8};
    const std::vector<int> roots = {45, 41, 43, 40, 45, 41, 38, 40};  // A F G E A F D E
    const std::vector<std::vector<int>> chords = {
        chordTones(57, "m"), chordTones(53, "M"), chordTones(55, "M"), chordTones(52, "m"),
        chordTones(57, "m"), chordTones(53, "M"), chordTones(50, "m"), chordTones(52, "M")};
    Buffer drums = silence(g.length()), bassP = drums, padP = drums, leadP = drums;

    drumPart(
        drums, g, {"x.......x.......", "x.......x...x..."}, [](float v) { return kick(v, 1.f); },
        0.8f);
    drumPart(
        drums, g, {"x..o.ooox..o.o.o", "x..o.ooox.ooxooo"}, [&](float v) { return snare(rng, v); },
        0.4f);
    // The drum keeps to 55 Hz, an A, in every bar and does not follow the chord roots.
    drumPart(
        drums, g, {"x..............."}, [&](float v) { return timpani(rng, v, 55.f); }, 0.5f);
    room(drums, 0.55f, 0.6f);

    // The bass swaps between root and fifth on each beat: in the first bar 45, 52, 45, 52.
    notePart(
        bassP, g, bassLine(g, roots, {"x...f...x...f..."}),
        [](float hz, float s, float v) { return bass(hz, s, v, 0.3f); }, 0.5f);

    notePart(
        padP, g, padChords(g, chords),
        [&](float hz, float s, float v) { return pad(rng, hz, s, v, 1200.f); }, 0.15f);
    room(padP, 0.8f, 1.0f);

    // The 68 in the last bar is the major third of its E chord and lies a semitone below the A
    // that starts the tune, so it pulls the loop back to its opening.
    const std::vector<Note> tune = melody(
        {{0, 0, 1, 69}, {0, 1, 0.5f, 69}, {0, 1.5f, 0.5f, 71}, {0, 2, 2, 72},       {1, 0, 1, 72},
         {1, 1, 1, 74}, {1, 2, 2, 69},    {2, 0, 1, 71},       {2, 1, 1, 74},       {2, 2, 2, 79},
         {3, 0, 3, 76}, {4, 0, 1, 81},    {4, 1, 0.5f, 79},    {4, 1.5f, 0.5f, 77}, {4, 2, 2, 76},
         {5, 0, 1, 77}, {5, 1, 1, 76},    {5, 2, 2, 72},       {6, 0, 1, 74},       {6, 1, 1, 72},
         {6, 2, 2, 69}, {7, 0, 2, 68},    {7, 2, 2, 71}},
        0.85f);
    notePart(
        leadP, g, tune, [](float hz, float s, float v) { return brass(hz, s, v); }, 0.3f);
    room(leadP, 0.75f, 0.8f);

    std::vector<Buffer> parts = {drums, bassP, padP, leadP};
    return master(parts);
}

// Dark pulse: D minor, octave bass eighths, a sixteenth synth arpeggio with echoes.
Buffer levelMusic2(Rng& rng) {
    const Groove g{120.f, 8};
    const std::vector<int> roots = {38, 34, 43, 45, 38, 34, 36, 45};  // D Bb G A D Bb C A
    const std::vector<std::vector<int>> chords = {
        chordTones(62, "m"), chordTones(58, "M"), chordTones(55, "m"), chordTones(57, "M"),
        chordTones(62, "m"), chordTones(58, "M"), chordTones(60, "M"), chordTones(57, "7")};
    Buffer drums = silence(g.length()), bassP = drums, padP = drums, arpP = drums, leadP = drums;

    drumPart(
        drums, g, {"x.....x.x.......", "x.....x.x.....x."}, [](float v) { return kick(v, 0.95f); },
        0.85f);
    drumPart(
        drums, g, {"........x.......", "........x......g"}, [&](float v) { return snare(rng, v); },
        0.5f);
    drumPart(
        drums, g, {"..x...x...x...x."}, [&](float v) { return hat(rng, v, 0.05f); }, 0.18f);
    room(drums, 0.6f, 0.6f);

    // Every sixteenth is filled, jumping between the root and its octave, so each note lasts only
    // 0.23 beats.
    notePart(
        bassP, g, bassLine(g, roots, {"xoxoxoxoxoxoxoxo"}),
        [](float hz, float s, float v) { return bass(hz, s, v, 0.45f); }, 0.4f);

    notePart(
        padP, g, padChords(g, chords),
        [&](float hz, float s, float v) { return pad(rng, hz, s, v, 900.f); }, 0.17f);
    room(padP, 0.9f, 1.2f);

    notePart(
        arpP, g, arpeggio(g, chords, {0, 1, 2, 1, 3, 2, 1, 2}, 0.25f, 1),
        [](float hz, float s, float v) { return pluck(hz, s, v, Wave::Square); }, 0.12f);
    delay(arpP, g.beat() * 0.75f, 0.45f, 0.45f);
    room(arpP, 0.7f, 0.6f);

    // The lead plays only in the third, fourth, seventh and eighth bars. Its last note fills the
    // whole final bar, and its release wraps round into the first.
    const std::vector<Note> line =
        melody({{2, 0, 3, 74}, {3, 0, 3, 73}, {6, 0, 2, 77}, {6, 2, 2, 76}, {7, 0, 4, 73}}, 0.8f);
    notePart(
        leadP, g, line, [](float hz, float s, float v) { return brass(hz, s, v); }, 0.25f);
    room(leadP, 0.85f, 1.0f);

    std::vector<Buffer> parts = {drums, bassP, padP, arpP, leadP};
    return master(parts);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. A
// name added here needs its own branch in makeMusic().
const std::vector<std::string>& musicClipNames() {
    static const std::vector<std::string> names = {"menu_music", "battle_music", "intro_music",
                                                   "level_music_1", "level_music_2"};
    return names;
}

// Renders the full loop on every call and keeps nothing. The result depends on the state of rng as
// well as on the name, and an unknown name gives an empty buffer.
Buffer makeMusic(const std::string& name, Rng& rng) {
    if (name == "menu_music") return menuMusic(rng);
    if (name == "battle_music") return battleMusic(rng);
    if (name == "intro_music") return introMusic(rng);
    if (name == "level_music_1") return levelMusic1(rng);
    if (name == "level_music_2") return levelMusic2(rng);
    return {};
}

}  // namespace dm::sound
