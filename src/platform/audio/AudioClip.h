#pragma once
// A sound as mono float samples, and the library of named clips the game plays.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;            // the name the game knows the clip by
    int sampleRate = 22050;      // samples per second
    std::vector<float> samples;  // mono, -1..1
    // Length of the clip in seconds.
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Named clips, made on first request by a registered generator and kept.
class ClipLibrary {
public:
    using Generator = std::function<AudioClip(const std::string& name, unsigned seed)>;

    // Registers the generator used for a clip name (replaces an earlier one).
    static void add(const std::string& name, Generator gen);
    // The clip of that name, made on first use; a silent 0.1 s clip for an unknown name.
    static ClipPtr get(const std::string& name);
    // True when a generator is registered for the name.
    static bool has(const std::string& name);
    // Every registered clip name, sorted.
    static std::vector<std::string> names();
    // Makes every registered clip now (window mode does this at start-up).
    static void makeAll();
    // Seed that generators receive (same seed, same sound).
    static void setSeed(unsigned seed);
};

}  // namespace eng
