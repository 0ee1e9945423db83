#pragma once
// Made clips kept on disk, one file per clip name, so a later start reads them instead of
// making them again. Each file carries the key it was made for (recipe, seed, sample rate)
// and a checksum of its samples; a damaged or outdated file reads as such and is replaced.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace eng::clipcache {

enum class Read {
    Ok,       // the file holds this key's samples
    Missing,  // no file
    Stale,    // a sound file made for another key (another recipe, seed or rate)
    Damaged,  // not a sound file of ours, cut short, or its samples do not match its checksum
};

// The key of a clip: its recipe mixed with its name and seed.
uint64_t keyFor(const std::string& name, uint64_t recipe, unsigned seed);
// The cache file of a clip name inside a folder.
std::string pathFor(const std::string& dir, const std::string& name);
// Rate and frame count from the file's header alone.
Read peek(const std::string& path, uint64_t key, int& sampleRate, size_t& frames);
// The whole clip, checked against its checksum.
Read load(const std::string& path, uint64_t key, AudioClip& out);
// Writes the clip for a key, atomically (a reader never sees half a file); false with the
// reason in *error when it cannot.
bool store(const std::string& path, uint64_t key, const AudioClip& clip, std::string* error);

}  // namespace eng::clipcache
