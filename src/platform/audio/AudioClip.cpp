#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/os/Log.h"

namespace eng {
namespace {

// Everything the library keeps, behind one lock: clips may be asked for from a loading thread,
// and a generator may build on another clip (hence recursive).
struct Registry {
    std::recursive_mutex mutex;
    std::map<std::string, ClipLibrary::Generator> generators;
    std::map<std::string, ClipPtr> made;
    std::set<std::string> warned;
    unsigned seed = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

ClipPtr silentClip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(size_t(clip->sampleRate / 10), 0.f);
    return clip;
}

}  // namespace

void ClipLibrary::add(const std::string& name, Generator gen) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.generators[name] = std::move(gen);
    r.made.erase(name);  // the next request makes it with the new generator
    r.warned.erase(name);
}

ClipPtr ClipLibrary::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.made.find(name); it != r.made.end()) return it->second;

    auto gen = r.generators.find(name);
    if (gen == r.generators.end() || !gen->second) {
        if (r.warned.insert(name).second)
            Log::warn("sound \"" + name + "\" is not known; playing silence instead");
        ClipPtr clip = silentClip(name);
        r.made[name] = clip;
        return clip;
    }

    auto clip = std::make_shared<AudioClip>(gen->second(name, r.seed));
    clip->name = name;
    if (clip->samples.empty() || clip->sampleRate <= 0) {
        if (r.warned.insert(name).second)
            Log::warn("sound \"" + name + "\" came out empty; playing silence instead");
        clip = std::const_pointer_cast<AudioClip>(silentClip(name));
    }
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
    for (const std::string& name : names()) get(name);
}

void ClipLibrary::setSeed(unsigned seed) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (seed == r.seed) return;
    r.seed = seed;
    r.made.clear();  // clips already handed out stay valid; new requests use the new seed
}

}  // namespace eng
