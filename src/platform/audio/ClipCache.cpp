/*
 * Stores finished clips as a fixed header followed by raw float samples, and reads them back only
 * when they prove intact and belong to the requested key. Both the quick length query and the full
 * load go through the same header check; the full load then also verifies the samples. Writing
 * goes to a uniquely named temporary file that is renamed over the real one at the end, so the
 * target path changes in one step.
 */
#include "platform/audio/ClipCache.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::clipcache {
namespace {

constexpr char kMagic[8] = {'D', 'M', 'C', 'L', 'I', 'P', '1', '\n'};

// Written to disk byte for byte in the machine's own byte order, so changing a field's order or
// size changes the file format.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t rate;
    uint32_t reserved;
    uint64_t frames;
    uint64_t headerCheck;  // of key, rate and frames
    uint64_t dataCheck;    // of the sample bytes
};
// 8 + 8 + 4 + 4 + 8 + 8 + 8 = 48, which proves the compiler added no padding with undefined bytes.
static_assert(sizeof(Header) == 48);

// Xors in each byte, then multiplies. Passing an earlier result as h continues that hash, which is
// how several fields are joined into one value.
uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t headerCheck(const Header& h) {
    uint64_t c = fnv(&h.key, sizeof h.key);
    c = fnv(&h.rate, sizeof h.rate, c);
    return fnv(&h.frames, sizeof h.frames, c);
}

// Reads and checks the header; the stream is left at the first sample.
Read readHeader(std::ifstream& in, const std::string& path, uint64_t key, Header& h) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Read::Missing;
    if (!S_ISREG(st.st_mode)) return Read::Damaged;
    in.open(path, std::ios::binary);
    if (!in) return Read::Missing;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return Read::Damaged;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.headerCheck != headerCheck(h) ||
        h.rate == 0 || h.rate > 384000)
        return Read::Damaged;
    // The size must match exactly, so 1000 frames need 48 + 4000 = 4048 bytes. Checking here means
    // load sizes its buffer from a count the file's length agrees with.
    if (uint64_t(st.st_size) != sizeof h + h.frames * sizeof(float)) return Read::Damaged;
    // The key is compared last, so Stale is reported only for a file whose header is otherwise
    // sound.
    return h.key == key ? Read::Ok : Read::Stale;
}

}  // namespace

// Hashes the raw bytes of name, recipe and seed in this order; changing the order or the integer
// widths makes existing files stale.
uint64_t keyFor(const std::string& name, uint64_t recipe, unsigned seed) {
    uint64_t h = fnv(name.data(), name.size());
    h = fnv(&recipe, sizeof recipe, h);
    return fnv(&seed, sizeof seed, h);
}

// For example "step_1" becomes "step_1.clip", while "a/b" and "a b" both become "a_b" and are told
// apart by a hash of the original name. An empty name gets the hash tag too.
std::string pathFor(const std::string& dir, const std::string& name) {
    std::string file;
    bool plain = !name.empty();
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        file += ok ? c : '_';
        plain = plain && ok;
    }
    if (!plain) {  // names that differ only in odd characters still get their own files
        char tag[24];
        std::snprintf(tag, sizeof tag, "-%016llx",
                      (unsigned long long)fnv(name.data(), name.size()));
        file += tag;
    }
    return dir + "/" + file + ".clip";
}

Read peek(const std::string& path, uint64_t key, int& sampleRate, size_t& frames) {
    std::ifstream in;
    Header h{};
    const Read r = readHeader(in, path, key, h);
    if (r != Read::Ok) return r;
    sampleRate = int(h.rate);
    frames = size_t(h.frames);
    return Read::Ok;
}

// On any result but Ok, out is left as it was. On Ok it keeps the name it came in with, because
// the file stores none.
Read load(const std::string& path, uint64_t key, AudioClip& out) {
    std::ifstream in;
    Header h{};
    const Read r = readHeader(in, path, key, h);
    if (r != Read::Ok) return r;
    std::vector<float> samples(size_t(h.frames));
    if (!in.read(reinterpret_cast<char*>(samples.data()),
                 std::streamsize(samples.size() * sizeof(float))))
        return Read::Damaged;
    if (fnv(samples.data(), samples.size() * sizeof(float)) != h.dataCheck) return Read::Damaged;
    out = AudioClip(out.name, int(h.rate), std::move(samples));
    return Read::Ok;
}

bool store(const std::string& path, uint64_t key, const AudioClip& clip, std::string* error) {
    // Asking for the samples makes a deferred clip now, before any file is opened.
    const std::vector<float>& samples = clip.samples();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.rate = uint32_t(clip.sampleRate());
    h.frames = samples.size();
    h.headerCheck = headerCheck(h);
    h.dataCheck = fnv(samples.data(), samples.size() * sizeof(float));

    // A private temporary name: other threads and processes may write the same clip.
    static std::atomic<unsigned> counter{0};
    const std::string tmp =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    auto fail = [&](const char* what) {
        // The message is built before the unlink, which could overwrite errno.
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write");
    auto writeAll = [&](const void* data, size_t n) {
        const auto* p = static_cast<const char*>(data);
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            // A signal may interrupt a write before any byte is taken, so it is tried again; a
            // partial write just moves on through the remaining bytes.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    };
    const bool ok =
        writeAll(&h, sizeof h) && writeAll(samples.data(), samples.size() * sizeof(float));
    // The close stands first so that the descriptor is released even after a failed write, and
    // because closing can itself report a write error.
    if (::close(fd) != 0 || !ok) return fail("cannot write");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    return true;
}

}  // namespace eng::clipcache
