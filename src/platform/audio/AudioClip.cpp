/*
 * Holds sounds whose samples may be made late, and the library that hands them out by name. A clip
 * and its copies share one state, so the samples are made once, under that state's lock, by
 * whoever asks first. The library builds deferred clips from registered generators, reading from
 * or filling a disk cache when a recipe and a folder are set. One worker thread can make queued
 * clips ahead of need. The registry lock guards the library's tables and queue, and is released
 * before the worker makes a clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/audio/ClipCache.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace eng {

// What a clip shares with its copies: the samples once made, and how to make them.
struct AudioClip::State {
    mutable std::mutex mutex;  // held while making, so a second asker waits for the first
    bool made = false;
    int rate = 22050;
    std::vector<float> samples;
    Maker make;
    Peek peek;
    std::string name;
};

namespace {

constexpr int kDefaultRate = 22050;

// A tenth of a second of zeros: a rate of 22050 gives 2205 samples.
std::vector<float> silence(int rate) {
    return std::vector<float>(size_t(rate / 10), 0.f);
}

}  // namespace

// Marked as made with no samples, so asking for them returns an empty list and never reaches
// makeLocked.
AudioClip::AudioClip() : state_(std::make_shared<State>()) {
    state_->made = true;
}

// The samples and rate are kept as given, even when empty or zero; only deferred clips have
// silence put in their place.
AudioClip::AudioClip(std::string clipName, int sampleRate, std::vector<float> samples)
    : name(std::move(clipName)), state_(std::make_shared<State>()) {
    state_->made = true;
    state_->rate = sampleRate;
    state_->samples = std::move(samples);
}

// The maker does not run here, but on the first request that needs it. The name is copied into the
// clip first, because the last use moves it into the state, where the warning in makeLocked reads
// it.
std::shared_ptr<AudioClip> AudioClip::deferred(std::string clipName, Maker make, Peek peek) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = clipName;
    clip->state_->made = false;
    clip->state_->make = std::move(make);
    clip->state_->peek = std::move(peek);
    clip->state_->name = std::move(clipName);
    return clip;
}

// The reference points into the shared state, so it lasts as long as some copy of the clip does.
const std::vector<float>& AudioClip::samples() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->made) makeLocked(*state_);
    return state_->samples;  // never changes once made
}

// Before the samples exist, the peek can answer without making them. Its answer is not stored, so
// it is asked again on each call until the clip is made; if it fails, the clip is made now.
int AudioClip::sampleRate() const {
    std::lock_guard lock(state_->mutex);
    if (state_->made) return state_->rate;
    int rate = 0;
    size_t frames = 0;
    if (state_->peek && state_->peek(rate, frames)) return rate;
    makeLocked(*state_);
    return state_->rate;
}

size_t AudioClip::frameCount() const {
    std::lock_guard lock(state_->mutex);
    if (state_->made) return state_->samples.size();
    int rate = 0;
    size_t frames = 0;
    if (state_->peek && state_->peek(rate, frames)) return frames;
    makeLocked(*state_);
    return state_->samples.size();
}

float AudioClip::length() const {
    std::lock_guard lock(state_->mutex);
    int rate = state_->rate;
    size_t frames = state_->samples.size();
    if (!state_->made && !(state_->peek && state_->peek(rate, frames))) {
        // The failed peek may have changed both values, so they are read again from the finished
        // state.
        makeLocked(*state_);
        rate = state_->rate;
        frames = state_->samples.size();
    }
    // For example, 2205 frames at 22050 give 0.1 seconds; a rate of zero gives 0 instead of a
    // division by zero.
    return rate > 0 ? float(frames) / float(rate) : 0.f;
}

// The lock is held during making, so a call that arrives meanwhile waits until that ends.
bool AudioClip::ready() const {
    std::lock_guard lock(state_->mutex);
    return state_->made;
}

// Makes the samples of a state whose lock is held.
void AudioClip::makeLocked(State& s) {
    // The result has its own state and lock, so reading it here does not lock this one twice. A
    // maker must not ask for the samples of the very clip it is making, since this mutex is not
    // recursive.
    AudioClip made = s.make ? s.make() : AudioClip();
    std::vector<float> samples = made.samples();
    int rate = made.sampleRate();
    if (samples.empty() || rate <= 0) {
        Log::warn("sound \"" + s.name + "\" came out empty; playing silence instead");
        // A usable rate is kept: no samples at 44100 become 4410 zeros at 44100, while a rate of 0
        // becomes 22050.
        rate = rate > 0 ? rate : kDefaultRate;
        samples = silence(rate);
    }
    s.rate = rate;
    s.samples = std::move(samples);
    s.made = true;
    s.make = nullptr;  // what it captured is no longer needed
    s.peek = nullptr;
}

namespace {

// Everything the library keeps, behind one lock. Clips are made outside it.
struct Registry {
    struct Entry {
        ClipLibrary::Generator gen;
        uint64_t recipe = 0;
        ClipLibrary::Measure measure;
    };
    std::mutex mutex;
    std::map<std::string, Entry> generators;
    std::map<std::string, ClipPtr> made;
    std::set<std::string> warned;
    unsigned seed = 1;
    std::string cacheDir;

    // The worker that makes clips ahead of need.
    std::deque<ClipPtr> queue;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;

    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~Registry() { stop(); }

    // Drops the waiting clips and waits for the one being made to finish. Clearing the flag at the
    // end lets a later request start a new worker.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        // Joined without the lock, because the worker needs it to wake and see the flag.
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stopping = false;
    }

    // The caller holds the mutex, so two callers cannot both start a worker.
    void startWorkerLocked() {
        if (worker.joinable()) return;
        worker = std::thread([this] {
            for (;;) {
                ClipPtr next;
                {
                    std::unique_lock lock(mutex);
                    // The condition is checked under the lock, so a clip queued before the wait
                    // begins is not missed.
                    wake.wait(lock, [&] { return stopping || !queue.empty(); });
                    if (stopping) return;
                    next = queue.front();
                    queue.pop_front();
                }
                // Made outside the registry lock, so other threads can use the library meanwhile;
                // a clip already made returns at once.
                next->samples();
            }
        });
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

ClipPtr silentClip(const std::string& name) {
    return std::make_shared<AudioClip>(name, kDefaultRate, silence(kDefaultRate));
}

// A clip of the library: read from the cache when it holds this key, else made by the
// generator and written to the cache. Its length comes from the measure when there is one,
// else from the cache file's header.
ClipPtr libraryClip(const std::string& name, const ClipLibrary::Generator& gen, uint64_t recipe,
                    const ClipLibrary::Measure& measure, unsigned seed,
                    const std::string& cacheDir) {
    AudioClip::Peek measured;
    if (measure)
        measured = [measure, name, seed](int& rate, size_t& frames) {
            return measure(name, seed, rate, frames);
        };
    // Without a recipe number or a folder the cache is left out, and only the measure can tell the
    // length early.
    if (recipe == 0 || cacheDir.empty())
        return AudioClip::deferred(
            name, [gen, name, seed] { return gen(name, seed); }, measured);
    // The path does not depend on recipe or seed, but the key does, so a change to either finds
    // the old file and sees it as stale.
    const uint64_t key = clipcache::keyFor(name, recipe, seed);
    const std::string path = clipcache::pathFor(cacheDir, name);
    // Everything is captured by value, since this may run later on the worker, after the registry
    // entry has been replaced.
    auto make = [gen, name, seed, key, path, cacheDir] {
        AudioClip cached(name, 0, {});
        switch (clipcache::load(path, key, cached)) {
            case clipcache::Read::Ok:
                return cached;
            case clipcache::Read::Damaged:
                Log::warn("sound cache file " + path + " is damaged; making \"" + name +
                          "\" again");
                break;
            case clipcache::Read::Stale:
                Log::info("sound cache file " + path +
                          " is from another recipe or seed; making \"" + name + "\" again");
                break;
            case clipcache::Read::Missing:
                break;
        }
        AudioClip clip = gen(name, seed);
        clip.name = name;
        // An empty result is not stored; makeLocked turns it into silence. A failed write only
        // logs, and the clip is still used.
        if (!clip.samples().empty() && clip.sampleRate() > 0) {
            std::string err;
            if (!ensureDir(cacheDir, &err) || !clipcache::store(path, key, clip, &err))
                Log::warn("cannot keep sound \"" + name + "\" in the cache: " + err);
        }
        return clip;
    };
    // The measure goes first and saves opening the file; if both fail, the caller makes the clip.
    auto peek = [path, key, measured](int& rate, size_t& frames) {
        if (measured && measured(rate, frames)) return true;
        return clipcache::peek(path, key, rate, frames) == clipcache::Read::Ok;
    };
    return AudioClip::deferred(name, make, peek);
}

}  // namespace

// Goes to the front of the queue, ahead of clips waiting from prepareInBackground. The registry
// lock is taken before the clip's own.
void AudioClip::prepareSoon() const {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (r.stopping) return;
        {
            std::lock_guard own(state_->mutex);
            if (state_->made) return;
        }
        // a copy that shares this clip's state: making it makes this one
        r.queue.push_front(std::make_shared<AudioClip>(*this));
        r.startWorkerLocked();
    }
    r.wake.notify_all();
}

// Clips already handed out keep their copy of the old generator.
void ClipLibrary::add(const std::string& name, Generator gen, uint64_t recipe, Measure measure) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.generators[name] = {std::move(gen), recipe, std::move(measure)};
    r.made.erase(name);  // the next request makes it with the new generator
    r.warned.erase(name);
}

// Callers asking for the same name share one clip until add, setSeed or setCacheDir drops it. Only
// the deferred clip is built under the lock, not its samples.
ClipPtr ClipLibrary::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.made.find(name); it != r.made.end()) return it->second;

    auto gen = r.generators.find(name);
    if (gen == r.generators.end() || !gen->second.gen) {
        // The insert succeeds once per name, so the warning is not repeated even after setSeed
        // empties the made clips.
        if (r.warned.insert(name).second)
            Log::warn("sound \"" + name + "\" is not known; playing silence instead");
        ClipPtr clip = silentClip(name);
        r.made[name] = clip;
        return clip;
    }
    ClipPtr clip = libraryClip(name, gen->second.gen, gen->second.recipe, gen->second.measure,
                               r.seed, r.cacheDir);
    r.made[name] = clip;
    return clip;
}

bool ClipLibrary::has(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.generators.count(name) > 0;
}

std::vector<std::string> ClipLibrary::names() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    out.reserve(r.generators.size());
    for (const auto& [name, gen] : r.generators) out.push_back(name);
    return out;  // std::map keeps them sorted
}

void ClipLibrary::makeAll() {
    for (const std::string& name : names()) get(name)->samples();
}

// The given names come first, then the rest in sorted order: first = {b} with a, b and c known
// gives b, a, c. Unknown names are skipped, which avoids get's warning and silent clip.
void ClipLibrary::prepareInBackground(const std::vector<std::string>& first) {
    std::vector<std::string> order = first;
    for (const std::string& name : names())
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    // Gathered before locking, because has and get take the same mutex themselves.
    std::vector<ClipPtr> clips;
    for (const std::string& name : order)
        if (has(name)) clips.push_back(get(name));
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (r.stopping) return;
        for (const ClipPtr& c : clips) r.queue.push_back(c);
        r.startWorkerLocked();
    }
    r.wake.notify_all();
}

void ClipLibrary::stopPreparing() {
    registry().stop();
}

// An idle worker sleeps instead of ending, so this stays true after the queue runs empty, until
// stopPreparing.
bool ClipLibrary::preparing() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.worker.joinable() && !r.stopping;
}

void ClipLibrary::setSeed(unsigned seed) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The same seed again keeps the clips already made.
    if (seed == r.seed) return;
    r.seed = seed;
    r.made.clear();  // clips already handed out stay valid; new requests use the new seed
}

void ClipLibrary::setCacheDir(const std::string& dir) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cacheDir = dir;
    r.made.clear();  // later requests read and fill the new folder
}

}  // namespace eng
