/*
 * Turns a build input into a tiled Detour mesh. build flattens the input once into Geometry,
 * derives one rcConfig and lets several threads run buildTile, which takes a tile from voxels
 * through regions and contours to packed Detour data. The workers only read the shared geometry
 * and config, and each tile has its own TileData slot; tiles enter the mesh after the threads have
 * joined. Tile data belongs to the build until addTile succeeds, then to the mesh. Heights inside
 * the build are half a cell lower than the input, and the reported bounds are raised back.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace eng {

namespace {

// Polygon flag every walkable polygon carries (the query filters include it).
constexpr unsigned short kWalkFlag = 1;
// Highest span Recast stores, in cell heights.
constexpr int kMaxSpanCells = 8000;

// Keeps Recast's last error message instead of dropping it.
class CaptureContext : public rcContext {
  public:
    // true turns logging on; without it rcContext does not call doLog and lastError stays empty.
    CaptureContext() : rcContext(true) {}
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A later error replaces an earlier one. The length is clamped because a negative one
        // would turn into a huge size_t.
        if (category == RC_LOG_ERROR) lastError.assign(msg, size_t(std::max(0, len)));
    }
};

// An obstacle box ready for rasterizing and carving.
struct Obstacle {
    // The order must match kBoxTris: corner i + 4 stands directly above corner i.
    float corners[8 * 3];    // bottom four, then top four
    float footprint[4 * 3];  // bottom corners, in order around the box
    float minY, maxY;
    float minX, maxX, minZ, maxZ;
};

// The whole build input in the form Recast reads.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> triBounds;  // min x, max x, min z, max z per triangle
    std::vector<Obstacle> obstacles;
};

// One finished tile.
struct TileData {
    // Stays null for a tile without polygons, which build skips.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Owns the intermediate Recast structures of one tile.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Runs on every return from buildTile. Stages that were not reached are still null, which the
    // Recast free functions accept.
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

void makeGeometry(const NavMeshBuildInput& in, Geometry& g) {
    // Compared below with abs(n.y) / len, the cosine of a face's tilt. For a limit of 45 degrees
    // it is about 0.707: a face tilted 30 degrees gives 0.866 and is ground, one tilted 60 degrees
    // gives 0.5 and is not.
    const float cosSlope = std::cos(glm::radians(in.settings.agentMaxSlope));
    // Recast puts a surface on top of the voxel it falls in, up to a cell height above the
    // real one; lowering the input by half a cell centres that error on the real surface.
    const float lower = in.settings.cellHeight * 0.5f;
    g.verts.reserve(in.vertices.size() * 3);
    for (const glm::vec3& v : in.vertices) g.verts.insert(g.verts.end(), {v.x, v.y - lower, v.z});
    const size_t ntris = in.indices.size() / 3;
    g.tris.assign(in.indices.begin(), in.indices.end());
    g.areas.assign(ntris, RC_NULL_AREA);
    g.triBounds.resize(ntris * 4);
    for (size_t t = 0; t < ntris; ++t) {
        const glm::vec3& a = in.vertices[size_t(in.indices[t * 3])];
        const glm::vec3& b = in.vertices[size_t(in.indices[t * 3 + 1])];
        const glm::vec3& c = in.vertices[size_t(in.indices[t * 3 + 2])];
        glm::vec3 n = glm::cross(b - a, c - a);
        // Near zero for a triangle with no area; testing it first below avoids a division by zero
        // and leaves the triangle as RC_NULL_AREA.
        float len = glm::length(n);
        // Either winding: a triangle is ground when its face is flat enough.
        if (len > 1e-12f && std::abs(n.y) / len > cosSlope) g.areas[t] = RC_WALKABLE_AREA;
        g.triBounds[t * 4 + 0] = std::min({a.x, b.x, c.x});
        g.triBounds[t * 4 + 1] = std::max({a.x, b.x, c.x});
        g.triBounds[t * 4 + 2] = std::min({a.z, b.z, c.z});
        g.triBounds[t * 4 + 3] = std::max({a.z, b.z, c.z});
    }
    for (const NavMeshObstacleBox& box : in.obstacles) {
        Obstacle o{};
        glm::vec3 foot[4];
        NavMeshBuildInput::obstacleFootprint(box, foot);
        // Lowered by the same amount as the ground, so the obstacle keeps its height relative to
        // it.
        for (glm::vec3& f : foot) f.y -= lower;
        float height = box.halfExtents.y * 2.f;
        o.minX = o.minZ = 1e30f;
        o.maxX = o.maxZ = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 top = foot[i] + glm::vec3(0.f, height, 0.f);
            std::memcpy(&o.footprint[i * 3], &foot[i].x, sizeof(float) * 3);
            std::memcpy(&o.corners[i * 3], &foot[i].x, sizeof(float) * 3);
            std::memcpy(&o.corners[(i + 4) * 3], &top.x, sizeof(float) * 3);
            o.minX = std::min(o.minX, foot[i].x);
            o.maxX = std::max(o.maxX, foot[i].x);
            o.minZ = std::min(o.minZ, foot[i].z);
            o.maxZ = std::max(o.maxZ, foot[i].z);
        }
        o.minY = foot[0].y;
        o.maxY = foot[0].y + height;
        g.obstacles.push_back(o);
    }
}

// The twelve triangles of an obstacle over its corners (bottom 0-3, top 4-7).
constexpr int kBoxTris[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                 {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};

// Compares x and z only. Touching counts as overlap, so a triangle on the edge between two tiles
// is rasterized in both.
bool overlaps(float minX, float maxX, float minZ, float maxZ, const float* bmin,
              const float* bmax) {
    return maxX >= bmin[0] && minX <= bmax[0] && maxZ >= bmin[2] && minZ <= bmax[2];
}

// Builds one tile; true with no data for a tile that holds no walkable area.
bool buildTile(const Geometry& g, const rcConfig& base, const NavMeshBuildSettings& s, int tx,
               int ty, const float* origin, TileData* out, std::string* error) {
    CaptureContext ctx;
    rcConfig cfg = base;
    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    const float pad = float(cfg.borderSize) * cfg.cs;
    // With the default settings a tile is 128 * 0.3 = 38.4 m wide and its border 5 cells, or 1.5
    // m, so tile 1 reaches from 36.9 m to 78.3 m past the origin. The border lets a tile see the
    // ground and obstacles just beyond its edge. The y bounds stay those of the base config.
    cfg.bmin[0] = origin[0] + float(tx) * tileWorld - pad;
    cfg.bmin[2] = origin[2] + float(ty) * tileWorld - pad;
    cfg.bmax[0] = origin[0] + float(tx + 1) * tileWorld + pad;
    cfg.bmax[2] = origin[2] + float(ty + 1) * tileWorld + pad;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;

    auto fail = [&](const char* step) {
        if (error)
            *error = "navigation tile " + std::to_string(tx) + "," + std::to_string(ty) + ": " +
                     step + (ctx.lastError.empty() ? "" : " (" + ctx.lastError + ")");
        return false;
    };

    TileScratch t;
    t.solid = rcAllocHeightfield();
    if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return fail("out of memory for the height field");

    // Ground first, obstacles after, so an obstacle's top wins the merged span.
    bool any = false;
    const size_t ntris = g.tris.size() / 3;
    for (size_t i = 0; i < ntris; ++i) {
        const float* b = &g.triBounds[i * 4];
        // Triangles that are too steep are not rasterized at all, so they leave no span in the
        // height field.
        if (g.areas[i] == RC_NULL_AREA || !overlaps(b[0], b[1], b[2], b[3], cfg.bmin, cfg.bmax))
            continue;
        const int* tri = &g.tris[i * 3];
        if (!rcRasterizeTriangle(&ctx, &g.verts[size_t(tri[0]) * 3], &g.verts[size_t(tri[1]) * 3],
                                 &g.verts[size_t(tri[2]) * 3], g.areas[i], *t.solid,
                                 cfg.walkableClimb))
            return fail("could not rasterize the ground");
        any = true;
    }
    // Obstacles alone cannot make a walkable tile. Data stays null, which build takes as an empty
    // tile and not as a failure.
    if (!any) return true;
    std::vector<const Obstacle*> local;
    for (const Obstacle& o : g.obstacles)
        if (overlaps(o.minX, o.maxX, o.minZ, o.maxZ, cfg.bmin, cfg.bmax)) local.push_back(&o);
    for (const Obstacle* o : local)
        for (const auto& tri : kBoxTris)
            if (!rcRasterizeTriangle(&ctx, &o->corners[tri[0] * 3], &o->corners[tri[1] * 3],
                                     &o->corners[tri[2] * 3], RC_NULL_AREA, *t.solid,
                                     cfg.walkableClimb))
                return fail("could not rasterize an obstacle");

    // This filter can make the top of a low obstacle walkable again when it is within the climb of
    // walkable ground below; the footprint carving further down takes it out. The next two drop
    // spans beside a fall deeper than the climb and spans without enough clearance for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return fail("could not build the compact height field");
    // The compact field replaces it, and freeing it now lowers peak memory while several tiles are
    // in progress. The pointer is cleared so that the TileScratch destructor does not free it
    // again.
    rcFreeHeightField(t.solid);
    t.solid = nullptr;

    // Carve every obstacle's footprint before eroding, so agents keep their radius from it.
    const float climb = s.agentMaxClimb;
    for (const Obstacle* o : local)
        rcMarkConvexPolyArea(&ctx, o->footprint, 4, o->minY - climb, o->maxY + climb, RC_NULL_AREA,
                             *t.chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf))
        return fail("could not erode the walkable area");
    // rcBuildRegions grows its regions from this field, so it has to be built after the erosion
    // and before the regions.
    if (!rcBuildDistanceField(&ctx, *t.chf)) return fail("could not build the distance field");
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build regions");

    t.cset = rcAllocContourSet();
    if (!t.cset ||
        !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset))
        return fail("could not trace contours");
    // Erosion or the minimum region size may have removed everything; that too is an empty tile.
    if (t.cset->nconts == 0) return true;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh))
        return fail("could not build polygons");
    if (t.pmesh->npolys == 0) return true;
    // Detour indexes vertices with 16 bits. dtCreateNavMeshData would refuse such a tile as well,
    // but its plain false does not say which limit was hit.
    if (t.pmesh->nverts >= 0xffff) return fail("too many vertices (raise the cell size)");
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *t.dmesh))
        return fail("could not build the height detail");

    // rcBuildPolyMesh leaves the flags at zero, and a query filter passes only polygons that share
    // a flag with its include mask.
    for (int i = 0; i < t.pmesh->npolys; ++i)
        t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p;
    // Fields not set below, such as the off-mesh connection count, must read as zero.
    std::memset(&p, 0, sizeof(p));
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // Detour takes these three in metres, while cfg holds them in cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // rcBuildContours has already taken the border off these bounds, so they cover the tile
    // itself.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out->data, &out->size))
        return fail("could not pack the tile (too many polygons or vertices)");
    out->polygons = t.pmesh->npolys;
    return true;
}

// Smallest number of bits whose power of two is at least n: 1 gives 0, 9 gives 4. n must stay
// below the range where the shift would overflow; build caps it at 2^20.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

}  // namespace

bool NavMeshBuilder::build(const NavMeshBuildInput& in, Result* out, std::string* error) {
    *out = Result{};
    if (!in.validate(error)) return false;
    const NavMeshBuildSettings& s = in.settings;

    Geometry g;
    makeGeometry(in, g);
    if (std::none_of(g.areas.begin(), g.areas.end(),
                     [](unsigned char a) { return a != RC_NULL_AREA; })) {
        if (error)
            *error = "no walkable triangle: every triangle is steeper than " +
                     std::to_string(s.agentMaxSlope) + " degrees or has no area";
        return false;
    }

    float bmin[3], bmax[3];
    // Covers every vertex, even one used only by steep triangles. The heights are the lowered
    // ones, so lower is added back for the result. If a later step fails, out keeps these bounds
    // and only its mesh is sure to be null.
    rcCalcBounds(g.verts.data(), int(in.vertices.size()), bmin, bmax);
    const float lower = s.cellHeight * 0.5f;
    out->boundsMin = glm::vec3(bmin[0], bmin[1] + lower, bmin[2]);
    out->boundsMax = glm::vec3(bmax[0], bmax[1] + lower, bmax[2]);
    float topY = bmax[1];
    // Obstacles that stand over the ground's rectangle raise the top, so that the height field
    // reaches above them.
    for (const Obstacle& o : g.obstacles)
        if (o.maxX >= bmin[0] && o.minX <= bmax[0] && o.maxZ >= bmin[2] && o.minZ <= bmax[2])
            topY = std::max(topY, o.maxY);
    bmin[1] -= 1.f;
    // bmin[1] is already one metre lower here, and the cap counts from it: with a cellHeight of
    // 0.2 the field is at most 8000 * 0.2 = 1600 m tall. Ground above the cap fails below, while
    // an obstacle's top may be cut off.
    bmax[1] = std::min(topY + s.agentHeight + 1.f, bmin[1] + float(kMaxSpanCells) * s.cellHeight);
    if (out->boundsMax.y - lower > bmax[1]) {
        if (error) *error = "the walkable geometry spans too great a height for the cell height";
        return false;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than the real one. A radius of 0.5 with 0.3 cells gives 1.67, hence 2 cells.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion also works inwards from the cut edge of the height field. A border wider than the
    // radius keeps that loss outside the tile proper.
    cfg.borderSize = cfg.walkableRadius + 3;
    // A distance below 0.9 cells turns detail sampling off; the default 6 gives 6 * 0.3 = 1.8 m.
    cfg.detailSampleDist =
        s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up to whole tiles: 333 cells with 128 per tile give (333 + 127) / 128 = 3. The lower
    // limit of 1 covers a ground so narrow that its grid size rounds to zero.
    const long tw = std::max(1L, (long(gw) + cfg.tileSize - 1) / cfg.tileSize);
    const long th = std::max(1L, (long(gh) + cfg.tileSize - 1) / cfg.tileSize);
    const long tileCount = tw * th;
    // The cap keeps the conversion to int and the shift in bitsFor within range; a count that
    // large fails the next test anyway.
    const int tileBits = bitsFor(int(std::min(tileCount, 1L << 20)));
    if (tileBits > 14) {
        if (error)
            *error = "the walkable area needs " + std::to_string(tileCount) +
                     " tiles; raise the cell size or the tile size";
        return false;
    }
    // A 32-bit polygon reference holds salt, tile and polygon bits, and init refuses to leave the
    // salt fewer than ten, so tiles and polygons share 22. Nine tiles take 4 bits and leave 18;
    // the limit of 14 tile bits still leaves 8, or 256 polygons per tile.
    const int polyBits = 22 - tileBits;

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    // Must be the same origin that buildTile receives, or the tiles' grid positions would not
    // match their geometry.
    rcVcopy(params.orig, bmin);
    params.tileWidth = float(cfg.tileSize) * cfg.cs;
    params.tileHeight = float(cfg.tileSize) * cfg.cs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        if (error) *error = "could not set up the navigation mesh";
        return false;
    }

    // Tiles are independent: build them on a few threads, then add them in order.
    std::vector<TileData> tiles(size_t(tw * th));
    std::atomic<long> next{0};
    std::mutex errorLock;
    std::string firstError;
    auto work = [&] {
        // Each index is handed out once. Tiles run along x first: with tw = 3, index 5 is tile (2,
        // 1). A failure sets next to tileCount, which ends the other loops after their current
        // tile.
        for (long i = next++; i < tileCount; i = next++) {
            std::string e;
            if (!buildTile(g, cfg, s, int(i % tw), int(i / tw), bmin, &tiles[size_t(i)], &e)) {
                std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.empty()) firstError = e;
                next = tileCount;
            }
        }
    };
    // hardware_concurrency may return 0. The calling thread works too, so the pool holds one
    // thread fewer than this count.
    const long hw = std::max(1L, long(std::thread::hardware_concurrency()));
    const long threads = std::min({hw, 8L, tileCount});
    std::vector<std::thread> pool;
    for (long i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    bool ok = firstError.empty();
    // Adding in index order makes the tile references independent of which thread finished first.
    // After a failure the loop goes on, only to free the data still held here.
    for (TileData& t : tiles) {
        if (!t.data) continue;
        if (ok) {
            // Polygon numbers above maxPolys would not fit the bits set aside for them in a
            // reference.
            if (t.polygons > params.maxPolys ||
                dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                firstError = "a navigation tile holds more polygons than the mesh allows";
                ok = false;
            } else {
                ++out->tiles;
                out->polygons += t.polygons;
                t.data = nullptr;  // the mesh owns it now
                continue;
            }
        }
        dtFree(t.data);
        t.data = nullptr;
    }
    if (ok && out->polygons == 0) {
        firstError =
            "the walkable geometry gives no walkable area (too small for the agent radius, too "
            "steep, or covered by obstacles)";
        ok = false;
    }
    if (!ok) {
        // Also frees the tiles already added, since they were handed over with DT_TILE_FREE_DATA.
        dtFreeNavMesh(mesh);
        if (error) *error = firstError;
        return false;
    }
    out->mesh = mesh;
    return true;
}

}  // namespace eng
