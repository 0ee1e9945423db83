/*
 * Keeps built meshes on disk and loads them back when the input is unchanged. keyOf hashes what a
 * build depends on; save writes that key, the mesh parameters and the raw tiles, followed by a
 * checksum, and load accepts a file only when checksum, version and key agree. Writer and Reader
 * copy values as they lie in memory, so save and load must name the same fields in the same order
 * and types. A refused file leaves the result empty, and the returned Load value tells a missing,
 * stale or damaged one apart.
 */
#include "platform/navigation/NavMeshCache.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

namespace eng {

namespace {

// Raise whenever the builder makes different meshes from the same input, so that meshes
// built the old way are not loaded.
constexpr uint32_t kBuildVersion = 1;
// Raise whenever the layout of the file changes.
constexpr uint32_t kFileVersion = 1;
constexpr char kMagic[8] = {'D', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
// A file larger than this is not a mesh of ours.
constexpr size_t kMaxFileSize = size_t(512) << 20;

struct Hash {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    template <class T>
    void value(const T& v) {
        // Hashes the value's memory, so T must have no padding bytes, whose contents could differ
        // between equal values.
        bytes(&v, sizeof(v));
    }
};

class Writer {
  public:
    std::vector<unsigned char> data;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        data.insert(data.end(), b, b + n);
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof(v));
    }
};

// Walks a buffer it does not own, which must outlive it. A read that asks for more than is left
// fails and moves nothing, so calls can be chained with ||.
class Reader {
  public:
    Reader(const unsigned char* p, size_t n) : p_(p), left_(n) {}
    bool bytes(void* out, size_t n) {
        if (n > left_) return false;
        std::memcpy(out, p_, n);
        p_ += n;
        left_ -= n;
        return true;
    }
    template <class T>
    bool value(T* v) {
        return bytes(v, sizeof(*v));
    }
    size_t left() const { return left_; }

  private:
    const unsigned char* p_;
    size_t left_;
};

// Reads a whole regular file; anything else (a folder, a pipe, a device) is refused
// without waiting on it.
bool readFile(const std::string& path, std::vector<unsigned char>* out, std::string* reason,
              bool* missing) {
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the file type
    // test below can refuse it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT;
        *reason = *missing ? "no cached mesh yet" : std::string(std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        *reason = "not a regular file";
        ok = false;
    } else if (ok && size_t(st.st_size) > kMaxFileSize) {
        *reason = "too large to be a cached mesh";
        ok = false;
    }
    if (ok) {
        out->resize(size_t(st.st_size));
        size_t got = 0;
        // read may return fewer bytes than asked for, so it repeats until the size is reached. An
        // early end or a read error leaves the buffer shorter, and load's length and checksum
        // tests then judge what arrived.
        while (got < out->size()) {
            ssize_t n = ::read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        out->resize(got);
    }
    ::close(fd);
    return ok;
}

}  // namespace

uint64_t NavMeshCache::keyOf(const NavMeshBuildInput& in) {
    Hash h;
    h.value(kBuildVersion);
    h.value(uint32_t(DT_NAVMESH_VERSION));
    // Each array is preceded by its length, so that values moving from one array to the next
    // cannot give the same byte stream. Order matters: the same triangles added in another order
    // get another key.
    h.value(uint64_t(in.vertices.size()));
    for (const glm::vec3& v : in.vertices) h.value(v);
    h.value(uint64_t(in.indices.size()));
    if (!in.indices.empty()) h.bytes(in.indices.data(), in.indices.size() * sizeof(int));
    h.value(uint64_t(in.obstacles.size()));
    for (const NavMeshObstacleBox& o : in.obstacles) {
        h.value(o.centre);
        h.value(o.halfExtents);
        h.value(o.yawDegrees);
    }
    const NavMeshBuildSettings& s = in.settings;
    // A setting added to NavMeshBuildSettings must be hashed here as well, or changing it would go
    // on loading the old mesh.
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                    s.agentMaxSlope, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                    s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
        h.value(f);
    h.value(s.tileSize);
    return h.h;
}

NavMeshCache::Load NavMeshCache::load(const std::string& path, uint64_t key,
                                      NavMeshBuilder::Result* out, std::string* reason) {
    *out = NavMeshBuilder::Result{};
    std::vector<unsigned char> file;
    bool missing = false;
    if (!readFile(path, &file, reason, &missing)) return missing ? Load::Missing : Load::Damaged;
    // The last eight bytes are a checksum of all before them.
    if (file.size() < sizeof(kMagic) + sizeof(uint64_t)) {
        *reason = "the file is cut short";
        return Load::Damaged;
    }
    const size_t body = file.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, file.data() + body, sizeof(stored));
    Reader r(file.data(), body);
    char magic[8];
    uint32_t version = 0;
    uint64_t fileKey = 0;
    // Tested before the checksum, so that a foreign file is reported as such and not as a damaged
    // mesh.
    if (!r.bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
        *reason = "not a cached navigation mesh";
        return Load::Damaged;
    }
    // Checked before version and key, so that Stale is returned only for a file that is intact.
    Hash sum;
    sum.bytes(file.data(), body);
    if (sum.h != stored) {
        *reason = "the file is damaged or cut short";
        return Load::Damaged;
    }
    if (!r.value(&version) || version != kFileVersion) {
        *reason = "written by another version of the game";
        return Load::Stale;
    }
    if (!r.value(&fileKey) || fileKey != key) {
        *reason = "built from another layout or other settings";
        return Load::Stale;
    }
    // Filled locally and copied to out only at the end, so a failure part way leaves out empty.
    NavMeshBuilder::Result res;
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    uint32_t count = 0;
    // Reads in the order save writes. The tile count is stored twice, and both copies must agree
    // and fit within maxTiles.
    if (!r.value(&res.tiles) || !r.value(&res.polygons) || !r.value(&res.boundsMin) ||
        !r.value(&res.boundsMax) || !r.bytes(params.orig, sizeof(params.orig)) ||
        !r.value(&params.tileWidth) || !r.value(&params.tileHeight) || !r.value(&params.maxTiles) ||
        !r.value(&params.maxPolys) || !r.value(&count) || count > uint32_t(params.maxTiles) ||
        res.tiles != int(count)) {
        *reason = "the mesh description is damaged";
        return Load::Damaged;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        *reason = "the mesh description is damaged";
        return Load::Damaged;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t ref = 0;
        uint32_t size = 0;
        // The size is compared with what is left before allocating, so a wrong length cannot ask
        // for more memory than the file has bytes. It also means the read into data below cannot
        // fail.
        if (!r.value(&ref) || !r.value(&size) || size == 0 || size > r.left()) {
            dtFreeNavMesh(mesh);
            *reason = "a tile is cut short";
            return Load::Damaged;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            dtFreeNavMesh(mesh);
            *reason = "out of memory";
            return Load::Damaged;
        }
        r.bytes(data, size);
        // The tile goes back under its old reference, so polygon references come out the
        // same as after a fresh build.
        if (dtStatusFailed(
                mesh->addTile(data, int(size), DT_TILE_FREE_DATA, dtTileRef(ref), nullptr))) {
            // addTile takes ownership only when it succeeds, so this block is freed here;
            // dtFreeNavMesh releases the tiles added earlier.
            dtFree(data);
            dtFreeNavMesh(mesh);
            *reason = "a tile is damaged";
            return Load::Damaged;
        }
    }
    if (r.left() != 0) {
        dtFreeNavMesh(mesh);
        *reason = "unexpected data after the last tile";
        return Load::Damaged;
    }
    res.mesh = mesh;
    *out = res;
    return Load::Loaded;
}

bool NavMeshCache::save(const std::string& path, uint64_t key, const NavMeshBuilder::Result& m,
                        std::string* reason) {
    if (!m.mesh) {
        *reason = "no mesh to keep";
        return false;
    }
    const dtNavMesh& mesh = *m.mesh;
    const dtNavMeshParams* params = mesh.getParams();
    // The header takes 84 bytes up to the first tile. A tile adds 12 bytes of reference and size
    // plus its data, so one of 1000 bytes takes 1012, and the checksum adds 8 at the end.
    Writer w;
    w.bytes(kMagic, sizeof(kMagic));
    w.value(kFileVersion);
    w.value(key);
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // The mesh has a power of two of slots, so some are usually empty: nine tiles sit in 16
        // slots. Empty ones have no header.
        if (t && t->header && t->data && t->dataSize > 0) tiles.push_back(t);
    }
    w.value(int(tiles.size()));
    w.value(m.polygons);
    w.value(m.boundsMin);
    w.value(m.boundsMax);
    w.bytes(params->orig, sizeof(params->orig));
    w.value(params->tileWidth);
    w.value(params->tileHeight);
    w.value(params->maxTiles);
    w.value(params->maxPolys);
    w.value(uint32_t(tiles.size()));
    for (const dtMeshTile* t : tiles) {
        w.value(uint64_t(mesh.getTileRef(t)));
        w.value(uint32_t(t->dataSize));
        w.bytes(t->data, size_t(t->dataSize));
    }
    Hash sum;
    sum.bytes(w.data.data(), w.data.size());
    w.value(sum.h);

    // In the same folder as the target, since rename cannot move a file across file systems. The
    // process id keeps two running processes from writing to one temporary file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *reason = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < w.data.size()) {
        ssize_t n = ::write(fd, w.data.data() + done, w.data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // Saved now because close may change errno.
    const int writeErrno = errno;
    // close can report a write error that was delayed, so its result counts as part of the write.
    const bool closed = ::close(fd) == 0;
    if (done != w.data.size() || !closed) {
        ::unlink(temp.c_str());
        *reason = "cannot write " + temp + ": " +
                  std::strerror(done != w.data.size() ? writeErrno : errno);
        return false;
    }
    // rename swaps the file in one step, so a reader finds either the old mesh or the complete new
    // one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        *reason = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
