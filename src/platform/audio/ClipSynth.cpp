/*
 * Builds sounds as plain buffers of mono samples: sources create a buffer, envelopes, filters and
 * effects reshape it in place, and mixing helpers layer buffers together. The result is then
 * wrapped as a clip or written as a 16-bit WAV file. Times are given in seconds and converted to
 * sample counts at one shared rate. Random sources draw from a generator the caller passes in, so
 * the same seed and the same order of calls give the same sound. Echo and reverb may lengthen the
 * buffer, and the seamless loop step shortens it.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace eng::synth {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// Smooths the jump of a saw or square edge over one sample (PolyBLEP), so tones don't alias.
float polyBlep(double t, double dt) {
    // t is the distance past the jump in cycles. Just after it the correction runs from -1 up to
    // 0, and just before the next one from 0 up to 1. With dt = 0.1 and t = 0.05, t becomes 0.5
    // and the result is -0.25.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.f;
}

double frac(double x) {
    return x - std::floor(x);
}

// One band-limited sample of a waveform at a phase (cycles) with a phase step dt per sample.
float oscSample(Wave wave, double phase, double dt) {
    const double p = frac(phase);
    switch (wave) {
        case Wave::Saw: {
            const double q = frac(p + 0.5);  // starts at zero, jumps at half a cycle
            // Subtracted because the saw jumps downward: at q = 0 the raw value -1 is corrected to
            // 0, the middle of the jump.
            return float(2.0 * q - 1.0) - polyBlep(q, dt);
        }
        case Wave::Square: {
            float v = p < 0.5 ? 1.f : -1.f;
            // The rising edge at phase 0 adds the correction and the falling edge at half a cycle
            // subtracts it; p + 0.5 wraps to 0 exactly at that second edge.
            v += polyBlep(p, dt);
            v -= polyBlep(frac(p + 0.5), dt);
            return v;
        }
        case Wave::Pulse: {
            float v = p < 0.25 ? 1.f : 0.f;
            // This step is 1 high instead of 2, so half the correction is enough. The falling edge
            // is at a quarter cycle, where p + 0.75 wraps to 0.
            v += 0.5f * polyBlep(p, dt);
            v -= 0.5f * polyBlep(frac(p + 0.75), dt);
            // A quarter of the cycle at 1 averages 0.25, so removing that centres the wave; the
            // two levels become 1.2 and -0.4.
            return (v - 0.25f) * 1.6f;  // no DC, about full scale
        }
        default:
            return waveAt(wave, phase);
    }
}

// Stays below half the sample rate, the highest frequency samples can carry. It also keeps the
// phase step at or under 0.45, so the two smoothing zones around a jump never overlap.
float clampFreq(float f) {
    return std::clamp(f, 10.f, 0.45f * float(kSampleRate));
}

// Writes the low byte first whatever the machine's byte order, as WAV requires.
void putLe16(std::FILE* f, unsigned v) {
    std::fputc(int(v & 0xff), f);
    std::fputc(int((v >> 8) & 0xff), f);
}

void putLe32(std::FILE* f, unsigned v) {
    putLe16(f, v & 0xffff);
    putLe16(f, (v >> 16) & 0xffff);
}

}  // namespace

// --- randomness ---

Rng::Rng(uint64_t seed) {
    // The increment must be odd for the generator to reach its full period, hence the final | 1.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next();
}

// A PCG step: the output is taken from the old state, whose top five bits choose how far the mixed
// bits are rotated.
uint32_t Rng::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = uint32_t(old >> 59u);
    // The & 31 matters when rot is 0: a shift by 32 would be undefined, while a shift by 0 leaves
    // the value unchanged.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Rng::unit() {
    // Keeps 24 bits, which a float holds exactly, so the result runs from 0 up to but never
    // reaching 1.
    return float(next() >> 8) * (1.f / 16777216.f);
}
float Rng::bipolar() {
    return unit() * 2.f - 1.f;
}
float Rng::range(float a, float b) {
    return a + (b - a) * unit();
}

// The upper end is excluded: range(0, 3) gives 0, 1 or 2. An empty or reversed range returns a
// without drawing a number, so later draws are not shifted.
int Rng::range(int a, int b) {
    if (b <= a) return a;
    return a + int(next() % uint32_t(b - a));
}

bool Rng::chance(float p) {
    // Since unit() stays below 1, a p of 1 always succeeds and a p of 0 never does; one number is
    // drawn either way.
    return unit() < p;
}

uint32_t hashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

// The seed fills the upper half and the name's hash the lower half, so neither hides the other
// before mixing. Each clip name gets its own random stream under one game seed.
uint64_t clipSeed(std::string_view name, unsigned seed) {
    // splitmix64 finaliser over the seed and the name
    uint64_t z = (uint64_t(seed) << 32u) ^ hashName(name);
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31u);
}

// --- basics ---

int samplesFor(float seconds) {
    // Written as a negated test so that NaN, like zero and negative lengths, gives no samples.
    if (!(seconds > 0.f)) return 0;
    return int(std::lround(double(seconds) * kSampleRate));
}

float midiToHz(float note) {
    // Note 69 is 440 Hz and each 12 notes double it, so note 81 gives 880 Hz.
    return 440.f * std::exp2((note - 69.f) / 12.f);
}

// The plain shapes, with hard edges left unsmoothed. Sine, triangle and saw all start at zero and
// rise, so a tone begun at phase 0 has no opening click.
float waveAt(Wave wave, double phase) {
    const double p = frac(phase);
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(2.0 * std::numbers::pi * p));
        case Wave::Triangle:
            if (p < 0.25) return float(4.0 * p);
            if (p < 0.75) return float(2.0 - 4.0 * p);
            return float(4.0 * p - 4.0);
        case Wave::Saw:
            return float(2.0 * frac(p + 0.5) - 1.0);
        case Wave::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Wave::Pulse:
            return p < 0.25 ? 1.f : -0.6f;
    }
    return 0.f;
}

// --- sources ---

Buffer tone(Wave wave, float seconds, float f0, float f1, float level) {
    // Without a positive end frequency the pitch stays at f0. Otherwise it glides by ratio: from
    // 100 to 400 Hz the midpoint is 200 Hz, not 250.
    if (f1 <= 0.f) f1 = f0;
    Buffer b(size_t(samplesFor(seconds)));
    // exponential glide: the frequency is multiplied by the same factor every sample
    const double growth = b.size() > 1 ? std::pow(double(f1) / f0, 1.0 / double(b.size())) : 1.0;
    double freq = f0, phase = 0.0;
    for (float& s : b) {
        // Only the phase step is clamped; freq itself keeps gliding, so the timing of the sweep is
        // unaffected by the limits.
        const double dt = double(clampFreq(float(freq))) / kSampleRate;
        s = level * oscSample(wave, phase, dt);
        phase += dt;
        // Whole cycles are dropped now and then, because a very large phase would lose precision
        // in its fraction.
        if (phase > 1e6) phase = frac(phase);
        freq *= growth;
    }
    return b;
}

Buffer toneFn(Wave wave, float seconds, const std::function<float(float)>& freq, float level) {
    Buffer b(size_t(samplesFor(seconds)));
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        // The phase is summed step by step instead of computed as frequency times time, so a
        // changing frequency bends the wave without a jump.
        const double dt = double(clampFreq(freq(float(i) / kSampleRate))) / kSampleRate;
        b[i] = level * oscSample(wave, phase, dt);
        phase += dt;
        if (phase > 1e6) phase = frac(phase);
    }
    return b;
}

Buffer superSaw(float seconds, float freq, int voices, float detuneCents, Rng& rng) {
    Buffer out(size_t(samplesFor(seconds)), 0.f);
    voices = std::max(1, voices);
    // Voices with unrelated phases add in power, so dividing by the square root of their number
    // keeps loudness about the same.
    const float g = 1.f / std::sqrt(float(voices));
    for (int v = 0; v < voices; ++v) {
        // Spreads the voices evenly from -1 to 1: three voices get -1, 0 and 1 times the detune. A
        // single voice stays in tune and avoids dividing by zero.
        const float spread = voices == 1 ? 0.f : (float(v) / float(voices - 1) - 0.5f) * 2.f;
        const double f = freq * std::exp2(spread * detuneCents / 1200.f);
        const double dt = clampFreq(float(f)) / double(kSampleRate);
        // A random start per voice keeps the saws from all jumping together at the first sample.
        double phase = rng.unit();
        for (float& s : out) {
            s += g * oscSample(Wave::Saw, phase, dt);
            phase += dt;
        }
    }
    return out;
}

Buffer noise(Rng& rng, float seconds, float level) {
    Buffer b(size_t(samplesFor(seconds)));
    for (float& s : b) s = level * rng.bipolar();
    return b;
}

Buffer brownNoise(Rng& rng, float seconds, float level) {
    Buffer b(size_t(samplesFor(seconds)));
    float y = 0.f;
    for (float& s : b) {
        // A running sum of noise that leaks a little each sample; without the 0.996 it would
        // wander ever further from zero.
        y = y * 0.996f + rng.bipolar() * 0.06f;
        s = level * 2.5f * y;  // about unit RMS before level
    }
    return b;
}

Buffer crackle(Rng& rng, float seconds, float perSecond, float level) {
    Buffer b(size_t(samplesFor(seconds)), 0.f);
    const float p = perSecond / kSampleRate;
    // Each click covers three samples, so the loop stops where one still fits. Writing the test as
    // i + 2 also avoids unsigned wraparound for buffers shorter than two.
    for (size_t i = 0; i + 2 < b.size(); ++i) {
        if (rng.unit() >= p) continue;
        const float a = level * rng.range(0.2f, 1.f) * (rng.chance(0.5f) ? 1.f : -1.f);
        b[i] += a;
        b[i + 1] -= 0.6f * a;
        b[i + 2] += 0.2f * a;
    }
    return b;
}

Buffer silence(float seconds) {
    return Buffer(size_t(samplesFor(seconds)), 0.f);
}

// --- envelopes ---

void envelopeAdsr(Buffer& b, float attack, float decay, float sustain, float release) {
    // The release is measured back from the buffer's end and multiplies whatever stage is running.
    // In a 1 s buffer with a 0.2 s release, t = 0.9 leaves 0.1 s and halves the level. A zero
    // attack or decay skips its branch and so never divides by zero.
    const float total = float(b.size()) / kSampleRate;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kSampleRate;
        float env;
        if (t < attack)
            env = t / attack;
        else if (t < attack + decay)
            env = 1.f - (1.f - sustain) * (t - attack) / decay;
        else
            env = sustain;
        const float left = total - t;
        if (release > 0.f && left < release) env *= std::max(0.f, left / release);
        b[i] *= env;
    }
}

// decay is a time constant, not a length: that many seconds after the attack the level is about
// 0.37, and it keeps falling without reaching zero.
void envelopePerc(Buffer& b, float attack, float decay) {
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kSampleRate;
        b[i] *= t < attack ? t / attack : std::exp(-(t - attack) / decay);
    }
}

void fadeIn(Buffer& b, float seconds) {
    const size_t n = std::min(b.size(), size_t(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) b[i] *= float(i) / float(n);
}

void fadeOut(Buffer& b, float seconds) {
    const size_t n = std::min(b.size(), size_t(samplesFor(seconds)));
    // Works backward from the end, so the last sample is multiplied by 0. A zero-length fade runs
    // no steps, so n is never a zero divisor.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

void scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void tremolo(Buffer& b, float rateHz, float depth, Wave shape) {
    for (size_t i = 0; i < b.size(); ++i) {
        // Moves a -1..1 shape into 0..1, so with a depth of 0.5 a sine swings the gain between 0.5
        // and 1.
        const float lfo = 0.5f + 0.5f * waveAt(shape, double(rateHz) * double(i) / kSampleRate);
        b[i] *= 1.f - depth * lfo;
    }
}

// --- filters ---

void Biquad::setup(Type type, float freq, float q, float gainDb) {
    const float w0 = kTwoPi * clampFreq(freq) / float(kSampleRate);
    const float c = std::cos(w0);
    // The floor on q keeps this from dividing by zero.
    const float alpha = std::sin(w0) / (2.f * std::max(q, 0.05f));
    float b0, b1, b2, a0, a1, a2;
    switch (type) {
        case Type::LowPass:
            b0 = (1.f - c) * 0.5f, b1 = 1.f - c, b2 = (1.f - c) * 0.5f;
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Type::HighPass:
            b0 = (1.f + c) * 0.5f, b1 = -(1.f + c), b2 = (1.f + c) * 0.5f;
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0.f, b2 = -alpha;
            a0 = 1.f + alpha, a1 = -2.f * c, a2 = 1.f - alpha;
            break;
        case Type::Peak:
        default: {
            // The factor acts in both numerator and denominator, so the gain at the centre is its
            // square; that is why the divisor is 40 and not 20. For 6 dB, a is about 1.41 and the
            // gain about 2.
            const float a = std::pow(10.f, gainDb / 40.f);
            b0 = 1.f + alpha * a, b1 = -2.f * c, b2 = 1.f - alpha * a;
            a0 = 1.f + alpha / a, a1 = -2.f * c, a2 = 1.f - alpha / a;
            break;
        }
    }
    // Dividing by a0 here saves a division per sample. The history is left alone, so coefficients
    // can change in mid-signal.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones overwrite them.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void Biquad::reset() {
    x1_ = x2_ = y1_ = y2_ = 0.f;
}

namespace {
void filterFixed(Buffer& b, Biquad::Type type, float freq, float q, float gainDb = 0.f) {
    Biquad f;
    f.setup(type, freq, q, gainDb);
    for (float& s : b) s = f.process(s);
}
}  // namespace

void lowpass(Buffer& b, float cutoff, float q) {
    filterFixed(b, Biquad::Type::LowPass, cutoff, q);
}
void highpass(Buffer& b, float cutoff, float q) {
    filterFixed(b, Biquad::Type::HighPass, cutoff, q);
}
void bandpass(Buffer& b, float centre, float q) {
    filterFixed(b, Biquad::Type::BandPass, centre, q);
}
void peakEq(Buffer& b, float freq, float q, float gainDb) {
    filterFixed(b, Biquad::Type::Peak, freq, q, gainDb);
}

void filterFn(Buffer& b, Biquad::Type type, const std::function<float(float)>& freq, float q) {
    Biquad f;
    constexpr size_t kBlock = 16;  // coefficients follow the sweep every 16 samples
    for (size_t i = 0; i < b.size(); ++i) {
        // One filter runs through the whole buffer and only its coefficients are renewed, so the
        // sweep continues from the previous block's history.
        if (i % kBlock == 0) f.setup(type, freq(float(i) / kSampleRate), q);
        b[i] = f.process(b[i]);
    }
}

void lowpassSweep(Buffer& b, float f0, float f1, float q) {
    // The minimum guards the division by total. The cutoff moves by ratio, so f0 must not be zero;
    // from 200 to 800 Hz it passes 400 Hz halfway.
    const float total = std::max(1e-6f, float(b.size()) / kSampleRate);
    filterFn(
        b, Biquad::Type::LowPass, [=](float t) { return f0 * std::pow(f1 / f0, t / total); }, q);
}

void bandpassSweep(Buffer& b, float f0, float f1, float q) {
    const float total = std::max(1e-6f, float(b.size()) / kSampleRate);
    filterFn(
        b, Biquad::Type::BandPass, [=](float t) { return f0 * std::pow(f1 / f0, t / total); }, q);
}

// --- effects ---

void drive(Buffer& b, float amount) {
    amount = std::max(amount, 0.01f);
    // Scales so that an input of 1 still gives 1. With an amount of 2, an input of 0.5 rises to
    // about 0.79, so quiet parts gain more than peaks.
    const float norm = 1.f / std::tanh(amount);
    for (float& s : b) s = std::tanh(amount * s) * norm;
}

void crush(Buffer& b, int holdSamples, float steps) {
    holdSamples = std::max(1, holdSamples);
    float held = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        // Takes a new value only every holdSamples samples and rounds it to 1/steps: with 4 steps,
        // 0.3 becomes 0.25. With steps at zero or below it only holds.
        if (i % size_t(holdSamples) == 0)
            held = steps > 0.f ? std::round(b[i] * steps) / steps : b[i];
        b[i] = held;
    }
}

void echo(Buffer& b, float delaySeconds, float feedback, float mix, float tailSeconds) {
    // At least one sample of delay, so each read finds a value already written.
    const size_t d = size_t(std::max(1, samplesFor(delaySeconds)));
    b.resize(b.size() + size_t(samplesFor(tailSeconds)), 0.f);
    Buffer line(b.size(), 0.f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float delayed = i >= d ? line[i - d] : 0.f;
        // The line takes the dry input before the next statement mixes into b. The repeats come
        // out at mix, mix × feedback, mix × feedback² and so on, which dies away only while
        // feedback is below 1 in size.
        line[i] = b[i] + feedback * delayed;
        b[i] += mix * delayed;
    }
}

void reverb(Buffer& b, float roomSize, float damping, float mix, float tailSeconds) {
    // Freeverb's tunings, halved for 22050 Hz.
    static const int kComb[] = {558, 594, 638, 678, 711, 745, 778, 808};
    static const int kAllPass[] = {278, 220, 170, 112};
    b.resize(b.size() + size_t(samplesFor(tailSeconds)), 0.f);
    // Runs from 0.70 to 0.98, staying below 1 so that the tail always decays.
    const float feedback = 0.70f + 0.28f * std::clamp(roomSize, 0.f, 1.f);
    const float damp = std::clamp(damping, 0.f, 1.f) * 0.4f;

    Buffer wet(b.size(), 0.f);
    // The combs run side by side: each reads the same dry input and adds its own echoes to wet.
    // The store value is a simple low-pass inside the loop, so high tones fade faster as damping
    // rises.
    for (int len : kComb) {
        Buffer line(size_t(len), 0.f);
        float store = 0.f;
        size_t pos = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float out = line[pos];
            store = out * (1.f - damp) + store * damp;
            line[pos] = b[i] * 0.03f + store * feedback;
            wet[i] += out;
            if (++pos == line.size()) pos = 0;
        }
    }
    // The all-pass stages run one after another, each reworking the previous one's output in place
    // to blur the separate echoes.
    for (int len : kAllPass) {
        Buffer line(size_t(len), 0.f);
        size_t pos = 0;
        for (float& s : wet) {
            const float buf = line[pos];
            const float out = buf - s;
            line[pos] = s + buf * 0.5f;
            s = out;
            if (++pos == line.size()) pos = 0;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] += mix * wet[i];
}

// Runs the effect over two copies in a row and keeps the second, so tails wrap from the loop's end
// into its start. Anything the effect appends beyond both copies is dropped, and missing samples
// become silence.
void processLooped(Buffer& loop, const std::function<void(Buffer&)>& fx) {
    const size_t n = loop.size();
    if (n == 0) return;
    Buffer twice(2 * n);
    std::copy(loop.begin(), loop.end(), twice.begin());
    std::copy(loop.begin(), loop.end(), twice.begin() + long(n));
    fx(twice);
    // The second copy has heard the first one's tail: that is the loop in steady state.
    for (size_t i = 0; i < n; ++i) loop[i] = i + n < twice.size() ? twice[i + n] : 0.f;
}

void mixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    const size_t start = size_t(samplesFor(atSeconds));
    // The destination grows to fit the sound, with silence filling any gap before it.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

void mixWrapped(Buffer& loop, const Buffer& src, float atSeconds, float gain) {
    const size_t n = loop.size();
    if (n == 0) return;
    const size_t start = size_t(samplesFor(atSeconds)) % n;
    // What runs past the end continues at the start: in a loop of 1000 samples, 200 samples placed
    // at 900 fill 900 to 999 and then 0 to 99.
    for (size_t i = 0; i < src.size(); ++i) loop[(start + i) % n] += gain * src[i];
}

void multiply(Buffer& b, const Buffer& by) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= i < by.size() ? by[i] : 0.f;
}

void makeSeamlessLoop(Buffer& b, float crossfadeSeconds) {
    // At most half the buffer is crossfaded, so the faded start and the removed end never overlap.
    const size_t x = std::min(b.size() / 2, size_t(samplesFor(crossfadeSeconds)));
    if (x == 0) return;
    const size_t n = b.size() - x;
    for (size_t i = 0; i < x; ++i) {
        const float w = (float(i) + 0.5f) / float(x) * 0.5f * std::numbers::pi_v<float>;
        // Blends the cut-off end into the start. With 1000 samples and a fade of 100, 900 remain;
        // the new first sample is close to old sample 900, which naturally follows the last one
        // kept. The squares of sine and cosine sum to 1, which holds the power steady for
        // unrelated material.
        b[i] = b[i] * std::sin(w) + b[n + i] * std::cos(w);
    }
    b.resize(n);
}

void normalize(Buffer& b, float peak) {
    const float p = peakOf(b);
    // Silence is left as it is, since scaling it would divide by almost zero.
    if (p <= 1e-9f) return;
    scale(b, peak / p);
}

float peakOf(const Buffer& b) {
    float p = 0.f;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

float rmsOf(const Buffer& b) {
    if (b.empty()) return 0.f;
    // Summed in double so that small squares are not lost in a long buffer.
    double sum = 0.0;
    for (float s : b) sum += double(s) * s;
    return float(std::sqrt(sum / double(b.size())));
}

AudioClip toClip(const std::string& name, Buffer samples) {
    return AudioClip(name, kSampleRate, std::move(samples));
}

bool writeWav(const AudioClip& clip, const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write sound file " + path;
        return false;
    }
    const unsigned dataBytes = unsigned(clip.samples().size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size field counts what follows it: 36 bytes of remaining header plus the samples.
    putLe32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    putLe32(f, 16);
    putLe16(f, 1);  // PCM
    putLe16(f, 1);  // mono
    putLe32(f, unsigned(clip.sampleRate()));
    putLe32(f, unsigned(clip.sampleRate()) * 2);
    putLe16(f, 2);
    putLe16(f, 16);
    std::fwrite("data", 1, 4, f);
    putLe32(f, dataBytes);
    for (float s : clip.samples()) {
        // The clamp keeps louder samples from wrapping to the opposite sign; 1 becomes 32767 and
        // -1 becomes -32767.
        const auto v = int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        putLe16(f, uint16_t(v));
    }
    const bool ok = std::ferror(f) == 0;
    // The close comes first in the test so the file is closed even after an error, and because
    // buffered data may only fail to reach the disk at that point.
    if (std::fclose(f) != 0 || !ok) {
        if (error) *error = "failed while writing sound file " + path;
        return false;
    }
    return true;
}

}  // namespace eng::synth
