#pragma once
// A small synthesis toolkit for making sounds in code. Everything is mono float at 22050 Hz;
// one seeded generator of our own feeds all randomness, so the same seed gives the same
// samples on every machine.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

namespace synth {

constexpr int kSampleRate = 22050;  // samples per second of every generated clip
using Buffer = std::vector<float>;  // mono samples, nominally -1..1

// PCG32: small, fast and the same on every platform (no std distributions).
class Rng {
  public:
    // Starts the sequence for a seed.
    explicit Rng(uint64_t seed);
    // Next 32 random bits.
    uint32_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [-1, 1).
    float bipolar();
    // Uniform in [a, b).
    float range(float a, float b);
    // Uniform integer in [a, b); a when b <= a.
    int range(int a, int b);
    // True with probability p.
    bool chance(float p);

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// FNV-1a hash of a name (mixes the clip name into its seed).
uint32_t hashName(std::string_view name);
// Seed of one clip: the library seed mixed with the clip name.
uint64_t clipSeed(std::string_view name, unsigned seed);

// Number of samples in a duration (rounded, never negative).
int samplesFor(float seconds);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

enum class Wave { Sine, Triangle, Saw, Square, Pulse };  // Pulse is a 25 % duty square

// Value of a waveform at a phase given in cycles (any real number).
float waveAt(Wave wave, double phase);

// An oscillator gliding exponentially from f0 to f1 Hz over its length (f1 <= 0: steady).
Buffer tone(Wave wave, float seconds, float f0, float f1 = 0.f, float level = 1.f);
// An oscillator whose frequency follows freq(t seconds).
Buffer toneFn(Wave wave, float seconds, const std::function<float(float)>& freq, float level = 1.f);
// Several slightly detuned saws summed: a fat, chorused tone.
Buffer superSaw(float seconds, float freq, int voices, float detuneCents, Rng& rng);
// White noise.
Buffer noise(Rng& rng, float seconds, float level = 1.f);
// Brown (integrated) noise: deep rumble.
Buffer brownNoise(Rng& rng, float seconds, float level = 1.f);
// Sparse random clicks of random height: crackle, debris, gravel.
Buffer crackle(Rng& rng, float seconds, float perSecond, float level = 1.f);
// Silence of a duration.
Buffer silence(float seconds);

// Attack, decay to sustain level, hold, and release at the end of the buffer.
void envelopeAdsr(Buffer& b, float attack, float decay, float sustain, float release);
// Linear attack then exponential decay with the given time constant.
void envelopePerc(Buffer& b, float attack, float decay);
// Linear fade from silence over the first seconds.
void fadeIn(Buffer& b, float seconds);
// Linear fade to silence over the last seconds.
void fadeOut(Buffer& b, float seconds);
// Multiplies every sample.
void scale(Buffer& b, float gain);
// Tremolo: amplitude swings by depth (0..1) at rate Hz.
void tremolo(Buffer& b, float rateHz, float depth, Wave shape = Wave::Sine);

// A second-order (RBJ) filter section.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    // Sets the response; keeps the state so it can be swept while running.
    void setup(Type type, float freq, float q, float gainDb = 0.f);
    // Filters one sample.
    float process(float x);
    // Clears the state.
    void reset();

  private:
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float x1_ = 0.f, x2_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

// Low-pass filter.
void lowpass(Buffer& b, float cutoff, float q = 0.707f);
// High-pass filter.
void highpass(Buffer& b, float cutoff, float q = 0.707f);
// Band-pass filter (unity gain at the centre).
void bandpass(Buffer& b, float centre, float q);
// Peaking boost or cut around a frequency.
void peakEq(Buffer& b, float freq, float q, float gainDb);
// Low-pass whose cutoff glides exponentially from f0 to f1 over the buffer.
void lowpassSweep(Buffer& b, float f0, float f1, float q = 0.707f);
// Band-pass whose centre glides exponentially from f0 to f1 over the buffer.
void bandpassSweep(Buffer& b, float f0, float f1, float q);
// Filter of any type whose frequency follows freq(t seconds).
void filterFn(Buffer& b, Biquad::Type type, const std::function<float(float)>& freq, float q);

// Soft saturation (tanh), amount >= 1 drives harder; keeps the level of quiet parts.
void drive(Buffer& b, float amount);
// Reduces resolution and sample rate: grit for radios and old speakers.
void crush(Buffer& b, int holdSamples, float steps);
// Feedback echo mixed over the dry sound; the buffer grows to hold the tail.
void echo(Buffer& b, float delaySeconds, float feedback, float mix, float tailSeconds);
// Small room or hall reverb (Schroeder combs and all-passes); the buffer grows by tailSeconds.
void reverb(Buffer& b, float roomSize, float damping, float mix, float tailSeconds);
// Runs an effect over a loop as if it had been playing forever: the tail of the end flows into
// the start, so the loop still joins seamlessly. fx may grow the buffer; it is cut back.
void processLooped(Buffer& loop, const std::function<void(Buffer&)>& fx);

// Adds src into dst starting at a time; dst grows when src runs past its end.
void mixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.f);
// Adds src into a loop starting at a time; whatever runs past the end wraps to the start.
void mixWrapped(Buffer& loop, const Buffer& src, float atSeconds, float gain = 1.f);
// Sample-wise product (ring modulation or an envelope given as a buffer).
void multiply(Buffer& b, const Buffer& by);
// Cross-fades the last seconds into the start and drops them: the loop's end joins its start.
void makeSeamlessLoop(Buffer& b, float crossfadeSeconds);
// Scales so the highest absolute sample equals peak (silence stays silence).
void normalize(Buffer& b, float peak);
// Highest absolute sample.
float peakOf(const Buffer& b);
// Root mean square level.
float rmsOf(const Buffer& b);

// Wraps samples as a clip at the toolkit's rate.
AudioClip toClip(const std::string& name, Buffer samples);
// Writes a clip as 16-bit mono WAV; false with a message when the file cannot be written.
bool writeWav(const AudioClip& clip, const std::string& path, std::string* error);

}  // namespace synth
}  // namespace eng
