/*
 * Generates primitive shapes, reworks existing meshes and merges transformed parts into one mesh.
 * The shapes write their vertices first and then pass triangles through tri, which settles the
 * winding from the vertex normals, so the normals must already be in place. The reworking
 * functions leave their source alone and return a new mesh. A builder instance gathers parts with
 * append, which notes the index ranges of flat-faced parts; build then settles how flat and smooth
 * parts can share one mesh, and leaves the builder empty for reuse.
 */
#include "platform/graphics/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <set>
#include <unordered_map>

namespace eng {
namespace {

uint32_t vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

// Adds a triangle wound so that cross(b - a, c - a) agrees with the vertex normals.
void tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 face =
        glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Compares the squared length of the cross product, so triangles whose doubled area is below
    // 1e-7 are dropped. Their vertices stay in the mesh even if nothing else refers to them.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (poles, zero-size parts)
    const glm::vec3 hint = m.normals[a] + m.normals[b] + m.normals[c];
    // For an upward cap the order centre, rim, next rim gives a face that points down, so the last
    // two are swapped. A downward cap passes the same order and keeps it.
    if (glm::dot(face, hint) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the outline in order, since the split runs along the diagonal from a
// to c. Each half is tested by itself, so one may be dropped and the other kept.
void quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(m, a, b, c);
    tri(m, a, c, d);
}

// Hash over the bytes of a plain key made of 4-byte fields.
struct BytesHash {
    // Works on the raw bytes, so keys that compare equal must also be equal byte for byte, padding
    // included.
    template <class T>
    size_t operator()(const T& c) const {
        static_assert(sizeof(T) % 4 == 0);
        uint32_t w[sizeof(T) / 4];
        std::memcpy(w, &c, sizeof(T));
        size_t h = 0xcbf29ce484222325ull;
        for (uint32_t x : w) h = (h ^ x) * 0x100000001b3ull;
        return h;
    }
};

Mesh finish(Mesh m) {
    m.recalculateBounds();
    return m;
}

// Rows of vertices around Y joined into bands; each row has segments + 1 vertices.
void joinRows(Mesh& m, uint32_t firstRow, int rows, int segments) {
    // With 4 segments the stride is 5, so row 1, segment 2 starts at vertex 7 and its quad is 7,
    // 8, 13, 12, counted from firstRow.
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = firstRow + uint32_t(r) * stride + uint32_t(s);
            quad(m, a, a + 1, a + stride + 1, a + stride);
        }
}

// Flat disc of triangles around a centre vertex, facing `normalY` (+1 up, -1 down).
void cap(Mesh& m, float radius, float y, float normalY, int segments) {
    const glm::vec3 n(0.0f, normalY, 0.0f);
    // The centre is the first vertex written; disc relies on that to colour it.
    const uint32_t centre = vertex(m, glm::vec3(0, y, 0), n, glm::vec2(0.5f));
    const uint32_t first = uint32_t(m.positions.size());
    // One rim vertex more than there are segments: the last returns to the first one's place, so
    // the triangle loop needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        const float c = std::cos(a), sn = std::sin(a);
        vertex(m, glm::vec3(c * radius, y, sn * radius), n,
               glm::vec2(0.5f + 0.5f * c, 0.5f + 0.5f * sn));
    }
    for (int s = 0; s < segments; ++s) tri(m, centre, first + uint32_t(s), first + uint32_t(s) + 1);
}

}  // namespace

Mesh MeshBuilder::box(const glm::vec3& size) {
    Mesh m;
    // Multiplying a face's axes by the half size picks out the right extent. For size (2, 4, 6)
    // the +X face has its centre at (1, 0, 0), u = (0, 0, 3) and v = (0, 2, 0), so its first
    // corner is (1, -2, -3).
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Four vertices per face, 24 in all, because the three faces that meet at a corner need
    // different normals there.
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const uint32_t a = vertex(m, c - u - v, f.n, {0, 0});
        const uint32_t b = vertex(m, c + u - v, f.n, {1, 0});
        const uint32_t cc = vertex(m, c + u + v, f.n, {1, 1});
        const uint32_t d = vertex(m, c - u + v, f.n, {0, 1});
        quad(m, a, b, cc, d);
    }
    return finish(std::move(m));
}

Mesh MeshBuilder::cylinder(float radius, float height, int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    Mesh m;
    const float h = height * 0.5f;
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? -h : h;
        // The extra column goes back to the starting angle with u = 1 instead of 0. Sharing the
        // first column would run the texture backwards across the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            vertex(m, glm::vec3(n.x * radius, y, n.z * radius), n,
                   glm::vec2(float(s) / float(segments), float(row)));
        }
    }
    joinRows(m, 0, 2, segments);
    // The caps bring their own rim vertices, since those of the side have normals that point
    // sideways.
    cap(m, radius, h, 1.0f, segments);
    cap(m, radius, -h, -1.0f, segments);
    return finish(std::move(m));
}

Mesh MeshBuilder::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    const float h = height * 0.5f;
    // Slope normal: perpendicular to the side line from the rim to the apex.
    auto slope = [&](float a) {
        // For radius 3 and height 4 the normal at angle 0 is (4, 3, 0) / 5 = (0.8, 0.6, 0). The
        // side line runs along (-3, 4, 0), and their dot product is 0.
        return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height));
    };
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * float(s) / float(segments);
        const float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
        const float am = 0.5f * (a0 + a1);
        const uint32_t b0 = vertex(m, glm::vec3(std::cos(a0) * radius, -h, std::sin(a0) * radius),
                                   slope(a0), {float(s) / float(segments), 0.0f});
        const uint32_t b1 = vertex(m, glm::vec3(std::cos(a1) * radius, -h, std::sin(a1) * radius),
                                   slope(a1), {float(s + 1) / float(segments), 0.0f});
        // Each segment has a tip vertex of its own, with the normal of the segment's middle angle,
        // because the apex has no single normal that suits the whole side.
        const uint32_t tip =
            vertex(m, glm::vec3(0, h, 0), slope(am), {(float(s) + 0.5f) / float(segments), 1.0f});
        tri(m, b0, b1, tip);
    }
    cap(m, radius, -h, -1.0f, segments);
    return finish(std::move(m));
}

Mesh MeshBuilder::sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        // In the first row the sine is 0, so its vertices all lie on the pole and differ only in
        // u. One triangle of each quad below it has no area, and tri drops it.
        const float phi = glm::pi<float>() * float(r) / float(rings);  // 0 at the top pole
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            vertex(m, n * radius, n,
                   glm::vec2(float(s) / float(segments), 1.0f - float(r) / float(rings)));
        }
    }
    joinRows(m, 0, rings + 1, segments);
    return finish(std::move(m));
}

Mesh MeshBuilder::capsule(float radius, float height, int segments) {
    segments = std::max(segments, 4);
    // Twelve segments give 3 bands per hemisphere, which makes the bands as tall in angle as the
    // segments are wide: 30 degrees each.
    const int half = std::max(segments / 4, 2);  // latitude bands per hemisphere
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the equators lie
    // at y = 0.5 and -0.5 and the poles at 1 and -1. A height below twice the radius gives 0,
    // which leaves a sphere.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const float total = std::max(height, 2.0f * radius);
    Mesh m;
    int rows = 0;
    for (int hemi = 0; hemi < 2; ++hemi) {
        for (int r = 0; r <= half; ++r) {
            // Top hemisphere goes pole -> equator, bottom equator -> pole.
            const float phi = glm::half_pi<float>() * (float(r) / float(half) + float(hemi));
            const float yOffset = hemi == 0 ? straight : -straight;
            for (int s = 0; s <= segments; ++s) {
                const float theta = glm::two_pi<float>() * float(s) / float(segments);
                const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                                  std::sin(phi) * std::sin(theta));
                const glm::vec3 p = n * radius + glm::vec3(0, yOffset, 0);
                vertex(m, p, n, glm::vec2(float(s) / float(segments), 0.5f + p.y / total));
            }
            ++rows;
        }
    }
    // The equator was written twice, once per hemisphere, so joining the rows in sequence also
    // makes the straight wall between them. When the straight part is 0 that band has no area and
    // tri drops it.
    joinRows(m, 0, rows, segments);
    return finish(std::move(m));
}

Mesh MeshBuilder::plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Mesh m;
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = float(x) / float(subdivisions), v = float(z) / float(subdivisions);
            vertex(m, glm::vec3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), up, {u, v});
        }
    const uint32_t stride = uint32_t(subdivisions + 1);
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            // Two subdivisions give 3 by 3 vertices. The cell at x = 1, z = 1 starts at vertex 4
            // and uses 4, 5, 8 and 7.
            const uint32_t a = uint32_t(z) * stride + uint32_t(x);
            quad(m, a, a + 1, a + stride + 1, a + stride);
        }
    return finish(std::move(m));
}

Mesh MeshBuilder::heightField(float width, float depth, int subdivisions,
                              const std::function<float(float, float)>& height,
                              const std::function<glm::vec4(float, float, float)>& shade) {
    subdivisions = std::max(subdivisions, 1);
    Mesh m = plane(width, depth, subdivisions);
    // Without a height function the flat plane is returned as it is, with no colours even if shade
    // was given.
    if (!height) return m;
    const float dx = width / float(subdivisions), dz = depth / float(subdivisions);
    m.colours.resize(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec3& p = m.positions[i];
        // The height function must also accept points one step outside the plane, because the
        // slopes at the border sample there. With width 10 and 5 subdivisions, x runs from -5 to 5
        // but is sampled from -7 to 7.
        p.y = height(p.x, p.z);
        // The slope by central differences, at the grid's own spacing.
        const float sx = (height(p.x + dx, p.z) - height(p.x - dx, p.z)) / (2.0f * dx);
        const float sz = (height(p.x, p.z + dz) - height(p.x, p.z - dz)) / (2.0f * dz);
        // A height of 0.5 * x gives sx = 0.5 and a normal along (-0.5, 1, 0), leaning away from
        // the rise.
        m.normals[i] = glm::normalize(glm::vec3(-sx, 1.0f, -sz));
        m.colours[i] = shade ? shade(p.x, p.z, p.y) : glm::vec4(1.0f);
    }
    // The bounds that plane computed are flat, so they are taken again now that the heights are
    // in.
    m.recalculateBounds();
    return m;
}

Mesh MeshBuilder::disc(float radius, int segments, const glm::vec4& centreColour,
                       const glm::vec4& edgeColour) {
    segments = std::max(segments, 3);
    Mesh m;
    cap(m, radius, 0.0f, 1.0f, segments);
    // Colours every vertex as edge first, then overwrites vertex 0, the centre that cap writes
    // before the rim.
    m.colours.assign(m.positions.size(), edgeColour);
    m.colours[0] = centreColour;
    return finish(std::move(m));
}

Mesh MeshBuilder::clustered(const Mesh& src, float cell) {
    Mesh out;
    // Written as a negated comparison so that NaN is caught too. A cell size that cannot divide
    // space returns the source unchanged.
    if (!(cell > 0.0f) || !std::isfinite(cell)) return src;
    auto keyOf = [cell](const glm::vec3& p) {
        // floor rather than truncation, so the cubes on both sides of zero stay apart: with cell
        // 0.5, x = -0.2 falls in cube -1 and x = 0.2 in cube 0. Each number is limited to one
        // million either way, which fits the 21 bits it gets in the key, sign included.
        const glm::vec3 q = glm::floor(p / cell);
        const auto part = [](float v) {
            return uint64_t(uint32_t(int32_t(std::clamp(v, -1e6f, 1e6f)))) & 0x1fffffull;
        };
        return part(q.x) | part(q.y) << 21 | part(q.z) << 42;
    };
    std::unordered_map<uint64_t, uint32_t> slot;  // cube to output vertex
    std::vector<uint32_t> remap(src.positions.size());
    std::vector<float> weight;
    for (size_t i = 0; i < src.positions.size(); ++i) {
        const auto [it, added] =
            slot.try_emplace(keyOf(src.positions[i]), uint32_t(out.positions.size()));
        if (added) {
            out.positions.push_back(glm::vec3(0.0f));
            weight.push_back(0.0f);
        }
        // Sums the positions of a cube and counts them, to be divided below. Vertices at x = 0.1
        // and 0.3 with cell 0.5 become one at 0.2. A slot is only made when a vertex falls in it,
        // so no weight is 0.
        out.positions[it->second] += src.positions[i];
        weight[it->second] += 1.0f;
        remap[i] = it->second;
    }
    for (size_t i = 0; i < out.positions.size(); ++i) out.positions[i] /= weight[i];
    std::set<std::array<uint32_t, 3>> seen;
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        if (src.indices[i] >= remap.size() || src.indices[i + 1] >= remap.size() ||
            src.indices[i + 2] >= remap.size())
            continue;
        const uint32_t a = remap[src.indices[i]], b = remap[src.indices[i + 1]],
                       c = remap[src.indices[i + 2]];
        // A triangle with two corners in one cube has collapsed to a line or a point.
        if (a == b || b == c || a == c) continue;
        std::array<uint32_t, 3> k{a, b, c};
        // Sorted only for the comparison, so triangles over the same three vertices count as one
        // whatever their order or winding. The first one is kept, with its own winding.
        std::sort(k.begin(), k.end());
        if (!seen.insert(k).second) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    // Placeholder normals that point up, so that the array matches the positions. The uvs and
    // colours of the source are not carried over.
    out.normals.assign(out.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    out.recalculateBounds();
    return out;
}

// Works in stages: merge equal corners, gather triangles into flat faces, cover each face with
// fans, match fans to corners, then write the vertices. For a box without uvs, 24 source vertices
// become 8 corners and 12 triangles become 6 faces of one fan each. Every fan finds a corner of
// its own, so 8 vertices are enough.
Mesh MeshBuilder::faceted(const Mesh& src, bool withUvs) {
    Mesh m;
    m.flatFaces = true;
    const bool hasUv = withUvs && src.uvs.size() == src.positions.size();
    const bool hasColour = src.colours.size() == src.positions.size();
    // Corners alike in position (uv) and colour are one corner, whichever source vertex they
    // came from (a box's faces meet at copies of one point).
    struct Corner {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
        bool operator==(const Corner& o) const {
            return std::memcmp(this, &o, sizeof(Corner)) == 0;
        }
    };
    std::unordered_map<Corner, uint32_t, BytesHash> cornerOf;
    std::vector<uint32_t> sourceCorner(src.positions.size());
    std::vector<Corner> corners;
    for (size_t v = 0; v < src.positions.size(); ++v) {
        Corner c{};  // zero-filled, padding included, so alike corners compare equal
        c.position = src.positions[v];
        c.uv = hasUv ? src.uvs[v] : glm::vec2(0.0f);
        c.colour = hasColour ? src.colours[v] : glm::vec4(1.0f);
        const auto [it, added] = cornerOf.try_emplace(c, uint32_t(corners.size()));
        if (added) corners.push_back(c);
        sourceCorner[v] = it->second;
    }
    // The triangles with their face normals, rounded to a fine step so that the triangles of
    // one flat face agree exactly.
    struct Tri {
        uint32_t c[3];
        glm::ivec3 q;
        glm::vec3 normal;
    };
    std::vector<Tri> tris;
    tris.reserve(src.indices.size() / 3);
    constexpr float kStep = 4096.0f;
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const uint32_t id[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        if (id[0] >= src.positions.size() || id[1] >= src.positions.size() ||
            id[2] >= src.positions.size())
            continue;
        const glm::vec3 face = glm::cross(src.positions[id[1]] - src.positions[id[0]],
                                          src.positions[id[2]] - src.positions[id[0]]);
        const float len = glm::length(face);
        if (len < 1e-12f) continue;
        // One step is 1/4096 of a unit normal: components 0.70711 and 0.70713 both round to 2896.
        // The stored normal is rebuilt from the rounded one, so triangles with equal q carry
        // identical normals.
        const glm::ivec3 q(glm::round(face / len * kStep));
        tris.push_back({{sourceCorner[id[0]], sourceCorner[id[1]], sourceCorner[id[2]]},
                        q,
                        glm::normalize(glm::vec3(q))});
    }
    // A triangle takes its light from its first corner, and a vertex carries one normal: the
    // faces of one plane that meet at a corner can all start at the vertex there, faces of
    // other planes cannot. So the triangles are gathered into flat faces (of one normal,
    // joined at corners), each face into as few fans round one corner as cover it, and each
    // fan is given a corner of its own where it can be (a matching of fans to corners); a
    // fan left without one gets a second vertex at one of its corners.
    std::vector<uint32_t> group(tris.size());
    for (size_t t = 0; t < tris.size(); ++t) group[t] = uint32_t(t);
    // Union-find lookup: follows the links to the triangle that stands for the group, shortening
    // the path on the way so that later lookups are quick.
    auto root = [&](uint32_t t) {
        while (group[t] != t) t = group[t] = group[group[t]];
        return t;
    };
    {
        struct CornerPlane {
            uint32_t corner;
            glm::ivec3 q;
            bool operator==(const CornerPlane&) const = default;
        };
        // Remembers the first triangle seen for each pair of corner and rounded normal; later ones
        // with that pair join its group. Groups grow through shared corners, so parallel faces
        // that do not touch stay separate.
        std::unordered_map<CornerPlane, uint32_t, BytesHash> firstAt;
        for (size_t t = 0; t < tris.size(); ++t)
            for (uint32_t c : tris[t].c) {
                const auto [it, added] =
                    firstAt.try_emplace(CornerPlane{c, tris[t].q}, uint32_t(t));
                if (!added) group[root(uint32_t(t))] = root(it->second);
            }
    }
    std::unordered_map<uint32_t, std::vector<uint32_t>> faces;  // by root: its triangles
    for (size_t t = 0; t < tris.size(); ++t) faces[root(uint32_t(t))].push_back(uint32_t(t));
    struct Fan {
        std::vector<uint32_t> candidates;  // corners every triangle of the fan has
        uint32_t corner = UINT32_MAX;      // the one it starts at
        glm::vec3 normal{0.0f};            // its face's
    };
    std::vector<Fan> fans;
    std::vector<uint32_t> fanOf(tris.size());
    auto has = [&](uint32_t t, uint32_t c) {
        return tris[t].c[0] == c || tris[t].c[1] == c || tris[t].c[2] == c;
    };
    for (auto& [r, members] : faces) {
        std::vector<uint32_t> left = members;
        // Each round removes at least one triangle, because the chosen corner always belongs to
        // one that remains, so the loop ends.
        while (!left.empty()) {
            // The corner most of the face's remaining triangles have.
            std::unordered_map<uint32_t, int> count;
            uint32_t best = tris[left[0]].c[0];
            for (uint32_t t : left)
                for (uint32_t c : tris[t].c)
                    if (++count[c] > count[best] || (count[c] == count[best] && c < best)) best = c;
            Fan fan;
            fan.normal = tris[left[0]].normal;
            std::vector<uint32_t> rest;
            std::vector<uint32_t> in;
            for (uint32_t t : left) (has(t, best) ? in : rest).push_back(t);
            // The chosen corner passes this test, so candidates is never empty. A lone triangle
            // offers all three corners; the two triangles of a quad offer the two ends of their
            // diagonal.
            for (uint32_t c : tris[in[0]].c)
                if (std::all_of(in.begin(), in.end(), [&](uint32_t t) { return has(t, c); }))
                    fan.candidates.push_back(c);
            for (uint32_t t : in) fanOf[t] = uint32_t(fans.size());
            fans.push_back(std::move(fan));
            left = std::move(rest);
        }
    }
    // Fans with the fewest choices first; each looks for a free corner, or frees one by
    // moving the fan that holds it (a bounded search for an augmenting path).
    std::vector<uint32_t> order(fans.size());
    for (size_t f = 0; f < fans.size(); ++f) order[f] = uint32_t(f);
    // A fan with one candidate can be shut out by a fan that had others to choose from, so the
    // constrained ones are placed first.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return fans[a].candidates.size() < fans[b].candidates.size();
    });
    std::vector<uint32_t> owner(corners.size(), UINT32_MAX);
    // Holds the number of the last search that visited each corner, which spares clearing the
    // array for every fan.
    std::vector<uint32_t> seen(corners.size(), 0);
    uint32_t stamp = 0;
    // Tries to give fan f a corner, first from the free ones and then by asking a holder to move.
    // Ownership changes only once a free corner has been found at the end of the chain, so a
    // failed search leaves the matching as it was.
    std::function<bool(uint32_t, int)> place = [&](uint32_t f, int depth) {
        for (uint32_t c : fans[f].candidates)
            if (owner[c] == UINT32_MAX) {
                owner[c] = f;
                fans[f].corner = c;
                return true;
            }
        if (depth == 0) return false;
        // The first loop found no free candidate, so each of these corners has an owner. The
        // visited mark stops the search from going round in circles.
        for (uint32_t c : fans[f].candidates) {
            if (seen[c] == stamp) continue;
            seen[c] = stamp;
            if (place(owner[c], depth - 1)) {
                owner[c] = f;
                fans[f].corner = c;
                return true;
            }
        }
        return false;
    };
    for (uint32_t f : order) {
        // Must come before the search: seen starts at 0, so a search numbered 0 would take every
        // corner as visited.
        ++stamp;
        // The depth lets a search move up to 12 other fans. A fan that fails still names a corner
        // to start at but does not own it, which the vertex stage recognises by comparing owner.
        if (!place(f, 12)) fans[f].corner = fans[f].candidates.front();
    }
    // Vertices in the order the triangles first use them.
    std::vector<uint32_t> cornerVertex(corners.size(), UINT32_MAX);
    std::vector<uint32_t> fanVertex(fans.size(), UINT32_MAX);
    auto add = [&](uint32_t corner, const glm::vec3& normal) {
        const Corner& c = corners[corner];
        m.positions.push_back(c.position);
        m.normals.push_back(normal);
        if (hasUv) m.uvs.push_back(c.uv);
        if (hasColour) m.colours.push_back(c.colour);
        return uint32_t(m.positions.size() - 1);
    };
    // The vertex at a corner: the one its fan starts at, if a fan holds the corner.
    auto vertexAt = [&](uint32_t corner, const glm::vec3& normal) {
        // Makes the vertex on first use and returns the same one afterwards. If a fan owns the
        // corner, the vertex takes that fan's normal even when a triangle of another fan asks
        // first, and fanVertex is filled at once; this keeps the owner from making a second one.
        // An unowned corner takes the normal of whichever triangle came first, which no fan
        // depends on.
        if (cornerVertex[corner] != UINT32_MAX) return cornerVertex[corner];
        const uint32_t f = owner[corner];
        const uint32_t v = add(corner, f != UINT32_MAX ? fans[f].normal : normal);
        cornerVertex[corner] = v;
        if (f != UINT32_MAX) fanVertex[f] = v;
        return v;
    };
    m.indices.reserve(tris.size() * 3);
    for (size_t t = 0; t < tris.size(); ++t) {
        const Tri& tri = tris[t];
        const uint32_t f = fanOf[t];
        const uint32_t lead = fans[f].corner;
        // The owner of its lead corner uses the shared vertex there. A fan without a corner adds a
        // separate vertex at the same place, which is not entered in cornerVertex, so other faces
        // never pick it up.
        if (fanVertex[f] == UINT32_MAX) {
            if (owner[lead] == f)
                vertexAt(lead, tri.normal);
            else
                fanVertex[f] = add(lead, tri.normal);
        }
        // The lead is a corner of each triangle in the fan, so the last case needs no test.
        // Corners 7, 2, 5 with lead 5 give k = 2 and are written as 5, 7, 2.
        const int k = tri.c[0] == lead ? 0 : tri.c[1] == lead ? 1 : 2;
        // Turned round so that corner leads; the winding is kept.
        m.indices.push_back(fanVertex[f]);
        m.indices.push_back(vertexAt(tri.c[(k + 1) % 3], tri.normal));
        m.indices.push_back(vertexAt(tri.c[(k + 2) % 3], tri.normal));
    }
    return finish(std::move(m));
}

// The faces of a faceted mesh each given corners of their own, lit by their face normal
// in any shading.
Mesh MeshBuilder::unshared(const Mesh& src) {
    if (!src.flatFaces) return src;
    Mesh m;
    const bool hasUv = src.uvs.size() == src.positions.size();
    const bool hasColour = src.colours.size() == src.positions.size();
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const glm::vec3 normal = src.normals[src.indices[i]];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = src.indices[i + k];
            m.positions.push_back(src.positions[v]);
            m.normals.push_back(normal);
            if (hasUv) m.uvs.push_back(src.uvs[v]);
            if (hasColour) m.colours.push_back(src.colours[v]);
            m.indices.push_back(uint32_t(m.positions.size() - 1));
        }
    }
    return finish(std::move(m));
}

// Adds a transformed copy of the part behind what is already there and returns the builder for
// chaining. A colour passed in replaces the part's own vertex colours. The part's indices are not
// checked against its vertices.
MeshBuilder& MeshBuilder::append(const Mesh& part, const glm::mat4& transform,
                                 std::optional<glm::vec4> colour) {
    // Shifts the part's indices: with 24 vertices present, its triangle 0, 1, 2 becomes 24, 25,
    // 26.
    const uint32_t base = uint32_t(mesh_.positions.size());
    const bool partColours =
        part.colours.size() == part.positions.size() && !part.positions.empty();
    const bool wantColours = colour.has_value() || partColours || !mesh_.colours.empty();
    // Earlier parts without colours become white once any part brings colours.
    if (wantColours && mesh_.colours.size() < base) mesh_.colours.resize(base, glm::vec4(1.0f));
    // A part without uvs is given (0, 0) for each vertex, so the array stays parallel to the
    // positions.
    const bool wantUvs = !mesh_.uvs.empty() || base == 0;
    // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
    // turns a normal along (1, 1, 0) into one along (0.5, 1, 0), whereas the plain matrix would
    // tilt it the wrong way. The length changes too, so each result is normalised below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        mesh_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
        glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        mesh_.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
        if (wantUvs) mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
        if (wantColours)
            mesh_.colours.push_back(colour ? *colour
                                           : (partColours ? part.colours[i] : glm::vec4(1.0f)));
    }
    // A mirroring transform turns the winding inside out; swap to keep fronts outside.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i] + base;
        uint32_t b = part.indices[i + 1] + base, c = part.indices[i + 2] + base;
        // Swaps the last two and leaves the first in place, because a flat-faced triangle takes
        // its normal from its first corner.
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // Only notes the range in the merged index array. Whether these faces need vertices of their
    // own depends on parts that may still follow, so build decides. An empty smooth part does not
    // count as smooth.
    if (part.flatFaces)
        flatIndices_.emplace_back(mesh_.indices.size() - part.indices.size(), mesh_.indices.size());
    else if (!part.empty())
        smoothParts_ = true;
    if (!wantUvs) mesh_.uvs.clear();
    return *this;
}

// Removes the triangles that lie inside a solid, as told by a test on points, and then the
// vertices left without use. The surviving triangles keep their order. With no test given, the
// source is returned unchanged.
Mesh MeshBuilder::withoutInside(const Mesh& src,
                                const std::function<bool(const glm::vec3&)>& solid) {
    if (!solid) return src;
    std::vector<uint32_t> kept;
    kept.reserve(src.indices.size());
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const uint32_t t[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        if (t[0] >= src.positions.size() || t[1] >= src.positions.size() ||
            t[2] >= src.positions.size())
            continue;
        // All three corners have to be inside; a triangle that reaches out of the solid with even
        // one corner is kept whole.
        if (solid(src.positions[t[0]]) && solid(src.positions[t[1]]) && solid(src.positions[t[2]]))
            continue;
        kept.insert(kept.end(), t, t + 3);
    }
    // Only the vertices still in use, in their order.
    Mesh m;
    // Goes through three states: -1 for unused, 0 as a mark for used, then the new index. If the
    // kept indices are 5, 2, 9, vertices 2, 5 and 9 become 0, 1 and 2, and the triangle reads 1,
    // 0, 2.
    std::vector<int64_t> remap(src.positions.size(), -1);
    for (uint32_t v : kept) remap[v] = 0;
    const bool normals = src.normals.size() == src.positions.size();
    const bool uvs = src.uvs.size() == src.positions.size();
    const bool colours = src.colours.size() == src.positions.size();
    for (size_t v = 0; v < src.positions.size(); ++v) {
        if (remap[v] < 0) continue;
        remap[v] = int64_t(m.positions.size());
        m.positions.push_back(src.positions[v]);
        if (normals) m.normals.push_back(src.normals[v]);
        if (uvs) m.uvs.push_back(src.uvs[v]);
        if (colours) m.colours.push_back(src.colours[v]);
    }
    for (uint32_t& v : kept) v = uint32_t(remap[v]);
    m.indices = std::move(kept);
    m.flatFaces = src.flatFaces;  // each kept triangle keeps its corners in their order
    return finish(std::move(m));
}

// Runs one part through a temporary builder, so normals, mirrored winding and colours are treated
// just as in append.
Mesh MeshBuilder::placed(const Mesh& mesh, const glm::mat4& transform,
                         std::optional<glm::vec4> colour) {
    MeshBuilder b;
    b.append(mesh, transform, colour);
    return b.build();
}

Mesh MeshBuilder::build() {
    Mesh out = std::move(mesh_);
    mesh_ = Mesh();
    if (!out.uvs.empty() && out.uvs.size() != out.positions.size()) out.uvs.clear();
    // With only flat parts, the shared corners can stay as they are and the flag alone tells how
    // to light them. One smooth part rules that out, because the flag holds for the whole mesh.
    if (!flatIndices_.empty() && !smoothParts_) {
        out.flatFaces = true;
    } else if (!flatIndices_.empty()) {
        // Faceted parts among smooth ones: their faces get corners of their own, lit alike in
        // the smooth shading the whole is drawn with; vertices no longer used are dropped.
        const bool uvs = out.uvs.size() == out.positions.size();
        // Decided before any vertex is added: inside the loop the arrays grow one after another
        // and their sizes differ for a moment.
        const bool colours = out.colours.size() == out.positions.size();
        for (const auto& [from, to] : flatIndices_)
            for (size_t i = from; i + 2 < to; i += 3) {
                // Taken by value, as the push_back calls below may move the array and leave a
                // reference dangling.
                const glm::vec3 normal = out.normals[out.indices[i]];
                for (size_t k = i; k < i + 3; ++k) {
                    const uint32_t v = out.indices[k];
                    out.positions.push_back(out.positions[v]);
                    out.normals.push_back(normal);
                    if (uvs) out.uvs.push_back(out.uvs[v]);
                    if (colours) out.colours.push_back(out.colours[v]);
                    // Only the index is redirected. The old vertex stays for now, since other
                    // triangles may still use it; the pass below removes it if none does.
                    out.indices[k] = uint32_t(out.positions.size() - 1);
                }
            }
        std::vector<int64_t> remap(out.positions.size(), -1);
        for (uint32_t v : out.indices) remap[v] = 0;
        size_t kept = 0;
        for (size_t v = 0; v < out.positions.size(); ++v) {
            if (remap[v] < 0) continue;
            remap[v] = int64_t(kept);
            // Moves entries down within the same arrays. kept never exceeds v, so no entry is
            // overwritten before it has been read.
            out.positions[kept] = out.positions[v];
            out.normals[kept] = out.normals[v];
            if (uvs) out.uvs[kept] = out.uvs[v];
            if (colours) out.colours[kept] = out.colours[v];
            ++kept;
        }
        out.positions.resize(kept);
        out.normals.resize(kept);
        if (uvs) out.uvs.resize(kept);
        if (colours) out.colours.resize(kept);
        for (uint32_t& v : out.indices) v = uint32_t(remap[v]);
    }
    // Resets the notes on flat and smooth parts along with the mesh, so the next build starts
    // clear of this one.
    flatIndices_.clear();
    smoothParts_ = false;
    out.recalculateBounds();
    out.markChanged();
    return out;
}

}  // namespace eng
