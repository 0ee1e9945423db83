#pragma once
// A sound as mono float samples, and the library of named clips the game plays. A clip from
// the library is a promise: its samples are made (or read from the clip cache) the first time
// something needs them, and a worker thread can make them ahead of time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
  public:
    // Makes a clip whose samples are not known yet (name, rate and samples of the result).
    using Maker = std::function<AudioClip()>;
    // Tells rate and frame count without making the samples; false when it cannot.
    using Peek = std::function<bool(int& sampleRate, size_t& frames)>;

    std::string name;  // the name the game knows the clip by

    // An empty clip (no samples).
    AudioClip();
    // A clip with its samples, mono, -1..1.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip made by `make` on first need; `peek` (optional) answers length questions
    // without making it. An empty result becomes 0.1 s of silence, with a warning.
    static std::shared_ptr<AudioClip> deferred(std::string name, Maker make, Peek peek = {});

    // The samples, made now (waiting for a worker that is making them) when not yet made.
    const std::vector<float>& samples() const;
    // Samples per second.
    int sampleRate() const;
    // Number of samples; from the peek when the samples are not made yet.
    size_t frameCount() const;
    // Length in seconds (same rule as frameCount).
    float length() const;
    // True once the samples are made.
    bool ready() const;
    // Queues the clip at the front of the library's worker, which makes it soon.
    void prepareSoon() const;

  private:
    struct State;
    static void makeLocked(State& s);
    std::shared_ptr<State> state_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Named clips, each made on first need by its registered generator and kept.
class ClipLibrary {
  public:
    using Generator = std::function<AudioClip(const std::string& name, unsigned seed)>;
    // Tells the rate and frame count the generator gives for a name and seed without running
    // it; false when it cannot.
    using Measure = std::function<bool(const std::string& name, unsigned seed, int& sampleRate,
                                       size_t& frames)>;

    // Registers the generator used for a clip name (replaces an earlier one). `recipe` names
    // the recipe in the clip cache: the cache keys a clip by recipe, seed and sample rate, so
    // a recipe of 0 keeps the clip out of the cache. `measure` (optional) answers length
    // questions before the clip is made, so a player that only needs lengths (the headless
    // recorder) never makes its samples.
    static void add(const std::string& name, Generator gen, uint64_t recipe = 0,
                    Measure measure = {});
    // The clip of that name (its samples come when needed); a silent 0.1 s clip for an
    // unknown name.
    static ClipPtr get(const std::string& name);
    // True when a generator is registered for the name.
    static bool has(const std::string& name);
    // Every registered clip name, sorted.
    static std::vector<std::string> names();
    // Makes every registered clip now, on this thread.
    static void makeAll();
    // Makes these clips (then every other registered one) on a worker thread, in this order.
    static void prepareInBackground(const std::vector<std::string>& first);
    // Stops the worker after the clip it is making (the rest are made when needed) and waits.
    static void stopPreparing();
    // True while the worker of prepareInBackground runs (clips it was given may not be made yet).
    static bool preparing();
    // Seed that generators receive (same seed, same sound).
    static void setSeed(unsigned seed);
    // Keeps made clips in this folder and reads them back (empty: no cache, the default).
    static void setCacheDir(const std::string& dir);
};

}  // namespace eng
