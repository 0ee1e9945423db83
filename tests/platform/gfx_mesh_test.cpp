// Procedural meshes: sizes, consistent winding, outward normals and merging parts.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/graphics/MeshBuilder.h"

namespace {

using eng::Mesh;
using eng::MeshBuilder;

// Volume enclosed by a closed mesh; positive only when every face winds outward.
float signedVolume(const Mesh& m) {
    // Adds the signed volume of the tetrahedron each triangle forms with the origin. Parts outside
    // the mesh cancel between near and far faces, so the mesh may lie anywhere; an inside-out mesh
    // gives a negative sum.
    double v = 0.0;
    // Written as i + 2 < size, an empty mesh gives 0 and a trailing incomplete triangle is never
    // read; size - 2 would wrap round on an empty list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(v);
}

// The expected volume also chooses the normal check: above 0 the normals must point away from the
// centre, at 0 they must point up. A closed shape entered with volume 0 would therefore fail on
// its sides.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    size_t expectedIndices;  // 0 = not checked
    float expectedVolume;    // 0 = open surface
    float volumeTolerance;   // relative
    glm::vec3 boundsMin, boundsMax;
};

// Expected volumes are those of the ideal round shapes, while the meshes are flat-sided and fall a
// little short; a 32-sided cylinder encloses about 0.6% less, within its 2%. Fewer segments need a
// wider tolerance.
std::vector<PrimitiveCase> primitives() {
    const float pi = glm::pi<float>();
    // Worked counts: the sphere's 6 * 24 * 15 is 2160 indices, 720 triangles; the cone has 32 side
    // and 32 base triangles; the plane has 4 * 4 squares of 6 indices. The capsule's height of 2
    // includes its caps, which leaves a straight part of 2 - 2 * 0.5 = 1 plus one whole sphere of
    // radius 0.5.
    return {
        {"box",
         [] {
             return MeshBuilder::box({2, 3, 4});
         },
         36,
         24.0f,
         1e-4f,
         {-1, -1.5f, -2},
         {1, 1.5f, 2}},
        {"unit box",
         [] { return MeshBuilder::box(); },
         36,
         1.0f,
         1e-4f,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"sphere",
         [] { return MeshBuilder::sphere(1.0f, 16, 24); },
         6 * 24 * 15,
         4.0f / 3.0f * pi,
         0.04f,
         {-1, -1, -1},
         {1, 1, 1}},
        {"cylinder",
         [] { return MeshBuilder::cylinder(0.5f, 2.0f, 32); },
         0,
         pi * 0.25f * 2.0f,
         0.02f,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"cone",
         [] { return MeshBuilder::cone(1.0f, 3.0f, 32); },
         32 * 3 * 2,
         pi * 3.0f / 3.0f,
         0.02f,
         {-1, -1.5f, -1},
         {1, 1.5f, 1}},
        {"capsule",
         [] { return MeshBuilder::capsule(0.5f, 2.0f, 24); },
         0,
         pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f,
         0.03f,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"plane",
         [] { return MeshBuilder::plane(10, 6, 4); },
         6 * 16,
         0.0f,
         0.0f,
         {-5, 0, -3},
         {5, 0, 3}},
    };
}

TEST(GfxMesh, PrimitivesHaveSaneSizesAndOutwardUnitNormals) {
    for (const PrimitiveCase& c : primitives()) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        std::string err;
        // Must come before the loops below, which use the indices to read positions and normals
        // without a range check of their own.
        ASSERT_TRUE(m.validate(&err)) << err;
        ASSERT_GT(m.triangleCount(), 0u);
        if (c.expectedIndices) {
            EXPECT_EQ(m.indices.size(), c.expectedIndices);
        }
        EXPECT_EQ(m.uvs.size(), m.positions.size());
        EXPECT_LT(glm::length(m.bounds.min - c.boundsMin), 1e-3f);
        EXPECT_LT(glm::length(m.bounds.max - c.boundsMax), 1e-3f);
        const glm::vec3 centre = m.bounds.centre();
        for (size_t i = 0; i < m.positions.size(); ++i) {
            ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
            if (c.expectedVolume > 0.0f) {
                // Works because the closed primitives are convex: from the centre of the bounds,
                // every outward normal leans the same way as the offset to its vertex. A hollow or
                // concave shape could not be tested like this.
                ASSERT_GT(glm::dot(m.normals[i], m.positions[i] - centre), 0.0f) << "vertex " << i;
            } else {
                ASSERT_GT(m.normals[i].y, 0.99f);
            }
        }
        // Clockwise seen from outside: cross(b - a, c - a) agrees with the vertex normals.
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
            const glm::vec3 face =
                glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
            // The cross product is left unnormalised and its length is twice the triangle's area,
            // so the strict comparison also rejects triangles with no area.
            ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.0f)
                << "triangle " << t / 3;
        }
        if (c.expectedVolume > 0.0f) {
            EXPECT_NEAR(signedVolume(m), c.expectedVolume, c.expectedVolume * c.volumeTolerance);
        }
    }
}

TEST(GfxMesh, HeightFieldFollowsItsHeightsWithUpwardSlopeNormals) {
    // A ramp rising 1 m per metre along +X, level along Z.
    const Mesh m = MeshBuilder::heightField(
        10, 6, 5, [](float x, float) { return x; },
        [](float, float, float h) { return glm::vec4(glm::vec3(h > 0.f ? 1.f : 0.5f), 1.f); });
    // Five divisions a side give 6 * 6 = 36 vertices and 5 * 5 * 2 = 50 triangles.
    ASSERT_EQ(m.vertexCount(), 36u);
    ASSERT_EQ(m.triangleCount(), 50u);
    std::string err;
    EXPECT_TRUE(m.validate(&err)) << err;
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        EXPECT_FLOAT_EQ(m.positions[i].y, m.positions[i].x);
        // Height equals x, so the surface runs along (1, 1, 0) and its normal is (-1, 1, 0) made
        // unit length. Edge vertices are held to it too, so the slope there must not be flattened
        // for want of a neighbour.
        EXPECT_NEAR(glm::length(m.normals[i] - glm::normalize(glm::vec3(-1, 1, 0))), 0.f, 1e-4f);
        // Vertices stand 10 / 5 = 2 apart at x = -5, -3, -1, 1, 3 and 5; none has height 0, so
        // rounding cannot tip a colour over the threshold.
        EXPECT_EQ(m.colours[i].x, m.positions[i].y > 0.f ? 1.f : 0.5f);
    }
    EXPECT_FLOAT_EQ(m.bounds.max.y, 5.f);
    EXPECT_FLOAT_EQ(m.bounds.min.y, -5.f);
    // Every triangle faces up, as the plane it is raised from.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
    }
}

// A faceted copy lights each face from its first corner: that corner carries the face's own
// normal, whichever other faces share the vertex, and neighbouring faces share their corners.
TEST(GfxMesh, FacetedCopyKeepsShapeAndLeadsEachFaceWithItsNormal) {
    // A mostVertices of 0 means the general limit applies: no more vertices than triangles.
    struct Case {
        const char* name;
        Mesh source;
        size_t mostVertices;
    };
    // Colour depends on a vertex's height alone, so the expected colour can be worked out again
    // from any position in the faceted copy.
    Mesh coloured = MeshBuilder::cylinder(0.5f, 1.0f, 8);
    for (size_t i = 0; i < coloured.positions.size(); ++i)
        coloured.colours.push_back(coloured.positions[i].y > 0.f ? glm::vec4(1, 0, 0, 1)
                                                                 : glm::vec4(0, 0, 1, 1));
    const Case cases[] = {
        {"sphere", MeshBuilder::sphere(1.0f, 6, 8), 0},
        {"box", MeshBuilder::box(), 8},  // a box's faces meet at its eight corners
        {"cone", MeshBuilder::cone(0.5f, 1.0f, 10), 0},
        {"two-coloured cylinder", coloured, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh flat = MeshBuilder::faceted(c.source);
        EXPECT_TRUE(flat.flatFaces);
        EXPECT_EQ(flat.triangleCount(), c.source.triangleCount());
        EXPECT_NEAR(signedVolume(flat), signedVolume(c.source), 1e-4f);
        // One leading corner per face is enough to carry its normal, so sharing should need at
        // most one vertex per triangle. The box is held to 8, tighter than its 12 triangles.
        EXPECT_LE(flat.vertexCount(), c.mostVertices ? c.mostVertices : flat.triangleCount());
        const bool colours = !c.source.colours.empty();
        for (size_t t = 0; t < flat.indices.size(); t += 3) {
            const glm::vec3 a = flat.positions[flat.indices[t]],
                            b = flat.positions[flat.indices[t + 1]],
                            d = flat.positions[flat.indices[t + 2]];
            const glm::vec3 n = flat.normals[flat.indices[t]];
            // Only the first corner is compared; the other two may lead other faces and carry
            // those faces' normals.
            EXPECT_GT(glm::dot(n, glm::normalize(glm::cross(b - a, d - a))), 0.99999f);
            // Corners keep their colours: the cylinder's top and bottom never share a vertex.
            if (colours)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(flat.colours[flat.indices[t + k]],
                              flat.positions[flat.indices[t + k]].y > 0.f ? glm::vec4(1, 0, 0, 1)
                                                                          : glm::vec4(0, 0, 1, 1));
        }
        // Unshared again, every corner carries its face's normal: the same light in any shading.
        const Mesh own = MeshBuilder::unshared(flat);
        EXPECT_FALSE(own.flatFaces);
        // Nothing is shared any more: the box's 12 triangles become 36 vertices.
        EXPECT_EQ(own.vertexCount(), flat.triangleCount() * 3);
        for (size_t t = 0; t < own.indices.size(); t += 3) {
            // The same t is used in both meshes, so this also relies on unshared() keeping the
            // order of triangles.
            EXPECT_EQ(own.normals[own.indices[t + 1]], flat.normals[flat.indices[t]]);
            EXPECT_EQ(own.normals[own.indices[t + 2]], flat.normals[flat.indices[t]]);
        }
    }
}

// Merged with smooth parts, a faceted part keeps its faces' light: the whole is drawn smooth,
// so each of its corners then carries its own face's normal. Faceted parts alone stay flat,
// and a mirrored one keeps each face led by its own normal.
TEST(GfxMesh, MergedFacetedPartsKeepTheirFacesLight) {
    const Mesh flatBox = MeshBuilder::faceted(MeshBuilder::box());
    // Here t is the position of a triangle's first index, not the triangle's number, so callers
    // step it by 3.
    auto faceNormal = [](const Mesh& m, size_t t) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        return glm::normalize(glm::cross(b - a, c - a));
    };
    MeshBuilder b;
    b.append(flatBox, glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    // Scaling x by -1 turns the winding round, so append() has to reverse each triangle again. It
    // must do so without moving the first corner, which holds the face's normal.
    b.append(flatBox, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    const Mesh flat = b.build();
    EXPECT_TRUE(flat.flatFaces);
    // With only faceted parts, their shared corners stay shared and the counts simply add up.
    EXPECT_EQ(flat.vertexCount(), 2 * flatBox.vertexCount());
    for (size_t t = 0; t < flat.indices.size(); t += 3)
        EXPECT_GT(glm::dot(flat.normals[flat.indices[t]], faceNormal(flat, t)), 0.9999f) << t;

    // The builder is empty again after build(), so the mixed mesh holds just this sphere and one
    // box.
    b.append(MeshBuilder::sphere(0.5f, 4, 6), glm::translate(glm::mat4(1.0f), {0, 3, 0}));
    b.append(flatBox, glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    const Mesh mixed = b.build();
    EXPECT_FALSE(mixed.flatFaces);
    const Mesh sphere = MeshBuilder::sphere(0.5f, 4, 6);
    // Counts the distinct vertices the sphere's triangles use, since the merged mesh is expected
    // to hold no unused ones. The box then adds 12 * 3 = 36, one vertex for each corner of each
    // face.
    const std::set<uint32_t> sphereUses(sphere.indices.begin(), sphere.indices.end());
    EXPECT_EQ(mixed.vertexCount(), sphereUses.size() + flatBox.triangleCount() * 3);
    // Parts keep the order they were appended in, so the box's triangles begin right after the
    // sphere's indices. All three corners are checked, because smooth drawing uses them all.
    for (size_t t = sphere.indices.size(); t < mixed.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(mixed.normals[mixed.indices[t + k]], faceNormal(mixed, t)), 0.9999f);
    std::string why;
    EXPECT_TRUE(mixed.validate(&why)) << why;
}

// The coarse copy a shadow is drawn from: copies of one point become one vertex, a fine cell
// keeps every triangle, a coarse one drops the small ones but keeps the outline within a cell.
TEST(GfxMesh, ClusteredCopyMergesNearVerticesAndKeepsTheOutline) {
    // Starts from the worst case for merging, where each triangle has three vertices of its own.
    const Mesh flat = MeshBuilder::unshared(MeshBuilder::faceted(MeshBuilder::sphere(1.0f, 8, 12)));
    const Mesh fine = MeshBuilder::clustered(flat, 0.01f);
    EXPECT_EQ(fine.triangleCount(), flat.triangleCount());
    // The sphere has 2 * 12 * 7 = 168 triangles and so 504 separate corners, but only 7 * 12 + 2 =
    // 86 different points. The limit is 504 / 4 = 126, which leaves some room for copies that fail
    // to merge.
    EXPECT_LT(fine.vertexCount(), flat.vertexCount() / 4);
    std::string why;
    EXPECT_TRUE(fine.validate(&why)) << why;
    const float cell = 0.5f;
    const Mesh coarse = MeshBuilder::clustered(flat, cell);
    EXPECT_TRUE(coarse.validate(&why)) << why;
    EXPECT_LT(coarse.triangleCount(), flat.triangleCount() * 2 / 3);
    // The lower limit catches a copy that collapses to almost nothing, which the upper limit alone
    // would accept.
    EXPECT_GT(coarse.triangleCount(), 4u);
    // A vertex merged with others of its cell can move at most from one corner of the cell to the
    // opposite one, 0.5 * 1.73 = about 0.87.
    const float diagonal = cell * std::sqrt(3.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(coarse.bounds.min[k], flat.bounds.min[k], diagonal);
        EXPECT_NEAR(coarse.bounds.max[k], flat.bounds.max[k], diagonal);
    }
    // When two corners fall into one cell they become the same vertex and the triangle has no area
    // left; such triangles must be dropped, not kept with a repeated index.
    for (size_t t = 0; t < coarse.indices.size(); t += 3) {
        EXPECT_NE(coarse.indices[t], coarse.indices[t + 1]);
        EXPECT_NE(coarse.indices[t + 1], coarse.indices[t + 2]);
        EXPECT_NE(coarse.indices[t], coarse.indices[t + 2]);
    }
}

TEST(GfxMesh, AppendMergesTransformedPartsWithColours) {
    MeshBuilder b;
    const Mesh box = MeshBuilder::box();
    b.append(box, glm::translate(glm::mat4(1.0f), {-2, 0, 0}));
    b.append(box, glm::translate(glm::mat4(1.0f), {2, 1, 0}), glm::vec4(1, 0, 0, 1));
    const Mesh m = b.build();
    std::string err;
    ASSERT_TRUE(m.validate(&err)) << err;
    EXPECT_EQ(m.vertexCount(), 2 * box.vertexCount());
    EXPECT_EQ(m.indices.size(), 2 * box.indices.size());
    // The first box spans x from -2.5 to -1.5; the second reaches x = 2.5 and, raised by 1, y =
    // 1.5. The merged bounds have to cover both.
    EXPECT_LT(glm::length(m.bounds.min - glm::vec3(-2.5f, -0.5f, -0.5f)), 1e-5f);
    EXPECT_LT(glm::length(m.bounds.max - glm::vec3(2.5f, 1.5f, 0.5f)), 1e-5f);
    // Colours are all or nothing: one coloured part gives every vertex an entry. The size is
    // asserted first because front() and back() need a list that is not empty.
    ASSERT_EQ(m.colours.size(), m.vertexCount());
    EXPECT_EQ(m.colours.front(), glm::vec4(1.0f)) << "uncoloured part becomes white";
    EXPECT_EQ(m.colours.back(), glm::vec4(1, 0, 0, 1));
    // The two unit boxes do not overlap, so their volumes add up to 2; a part turned inside out
    // would subtract instead.
    EXPECT_NEAR(signedVolume(m), 2.0f, 1e-4f);
    EXPECT_EQ(b.vertexCount(), 0u) << "build() starts over";
}

TEST(GfxMesh, AppendWithMirroringOrScalingKeepsFacesOutward) {
    MeshBuilder b;
    // The scale has determinant -1 * 2 * 1 = -2, so the winding flips unless append() puts it
    // back. Being uneven, it also bends normals off their surface and changes their length if they
    // are transformed like positions.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), {-1.0f, 2.0f, 1.0f});
    b.append(MeshBuilder::cone(0.5f, 1.0f, 12), mirrored);
    const Mesh m = b.build();
    EXPECT_GT(signedVolume(m), 0.0f);
    for (size_t i = 0; i < m.positions.size(); ++i)
        ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], bb = m.indices[t + 1], c = m.indices[t + 2];
        const glm::vec3 face =
            glm::cross(m.positions[bb] - m.positions[a], m.positions[c] - m.positions[a]);
        ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[bb] + m.normals[c]), 0.0f);
    }
}

TEST(GfxMesh, ValidateNamesTheBrokenPart) {
    Mesh m = MeshBuilder::box();
    // One more index makes 37, which is not a whole number of triangles.
    m.indices.push_back(0);
    std::string err;
    EXPECT_FALSE(m.validate(&err));
    EXPECT_NE(err.find("multiple of 3"), std::string::npos) << err;
    // Two more indices bring the count to 39, divisible by 3 again, so validation gets past that
    // check and reaches the out-of-range 999.
    m.indices.insert(m.indices.end(), {1, 999});
    EXPECT_FALSE(m.validate(&err));
    EXPECT_NE(err.find("999"), std::string::npos) << err;
    // Starts from a fresh box, since m still has its bad index and could fail for that reason
    // instead.
    Mesh n = MeshBuilder::box();
    n.normals.pop_back();
    EXPECT_FALSE(n.validate(&err));
    EXPECT_NE(err.find("normals"), std::string::npos) << err;
}

TEST(GfxMesh, CopiesGetTheirOwnIdAndChangesBumpTheVersion) {
    Mesh a = MeshBuilder::box();
    const Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    const uint32_t v = a.version();
    a.recalculateNormals();
    EXPECT_NE(a.version(), v);
    // The id has to be read before the move; afterwards a is a moved-from object whose id says
    // nothing about the original.
    const uint64_t id = a.id();
    Mesh moved = std::move(a);
    EXPECT_EQ(moved.id(), id) << "a move keeps the GPU identity";
}

TEST(GfxMesh, ContentHashMatchesCopiesAndFollowsEveryChange) {
    const Mesh box = MeshBuilder::box();
    // The copy has an id of its own yet hashes the same, so the hash must depend on the geometry
    // and not on identity.
    EXPECT_EQ(Mesh(box).contentHash(), box.contentHash()) << "built alike, drawn together";
    // Each entry disturbs one array only, so an array left out of the hash fails under its own
    // name. Setting white counts as a change too, because the box starts without colours; the
    // winding entry alters nothing but the order of indices.
    const std::pair<const char*, std::function<void(Mesh&)>> changes[] = {
        {"position", [](Mesh& m) { m.positions[3].y += 0.01f; }},
        {"normal", [](Mesh& m) { m.normals[0] = -m.normals[0]; }},
        {"uv", [](Mesh& m) { m.uvs[1].x = 0.3f; }},
        {"colours", [](Mesh& m) { m.setColour(glm::vec4(1.0f)); }},
        {"winding", [](Mesh& m) { std::swap(m.indices[1], m.indices[2]); }},
    };
    for (const auto& [what, change] : changes) {
        Mesh m = box;
        const uint64_t before = m.contentHash();
        change(m);
        // Writing straight into the arrays gives the mesh no notice, and its hash has already been
        // asked for, so the change must be announced before asking again.
        m.markChanged();
        EXPECT_NE(m.contentHash(), before) << what;
    }
}

}  // namespace

TEST(GfxMesh, WithoutInsideDropsOnlyWhatASolidWhollyHolds) {
    // A unit box and a smaller one reaching into it from the side.
    MeshBuilder b;
    // The unit box is red and the small one green, so the triangles left after the cut can be told
    // apart. The small box spans x from 0.2 to 0.8 and 0.3 either way in y and z.
    b.append(MeshBuilder::box(), glm::mat4(1.0f), glm::vec4(1, 0, 0, 1));
    b.append(MeshBuilder::box(glm::vec3(0.6f)),
             glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0, 0)), glm::vec4(0, 1, 0, 1));
    const Mesh both = b.build();
    // Inside the unit box, a little within its faces: only the small box's face at x = 0.2
    // lies wholly in it; its sides reach out and stay, and the unit box stays whole.
    const auto firstBox = [](const glm::vec3& p) {
        // The limit is 0.499, not 0.5, so that the unit box's own corners, which lie at 0.5, do
        // not count as inside and its faces survive.
        return std::abs(p.x) < 0.499f && std::abs(p.y) < 0.499f && std::abs(p.z) < 0.499f;
    };
    const Mesh cut = MeshBuilder::withoutInside(both, firstBox);
    // The dropped face is a square of two triangles. Its four vertices belong to it alone, because
    // the box's faces do not share corners, so they go with it.
    EXPECT_EQ(cut.triangleCount(), both.triangleCount() - 2);
    EXPECT_EQ(cut.vertexCount(), both.vertexCount() - 4) << "unused corners dropped";
    std::string err;
    EXPECT_TRUE(cut.validate(&err)) << err;
    int red = 0;
    // Adds the comparison as 0 or 1 and looks at the first corner only, which is enough as each
    // part has a single colour. The unit box must keep all of its 12 triangles.
    for (size_t i = 0; i < cut.indices.size(); i += 3) red += cut.colours[cut.indices[i]].x > 0.5f;
    EXPECT_EQ(red, 12);
    for (size_t i = 0; i < cut.indices.size(); i += 3) {
        int inside = 0;
        for (int k = 0; k < 3; ++k) inside += firstBox(cut.positions[cut.indices[i + k]]);
        // One or two corners inside are allowed, as on the small box's sides, which cross the
        // surface; only triangles with all three inside have to be gone.
        EXPECT_LT(inside, 3);
    }
    // A solid that holds nothing changes nothing; one that holds all leaves an empty mesh.
    EXPECT_EQ(
        MeshBuilder::withoutInside(both, [](const glm::vec3&) { return false; }).triangleCount(),
        both.triangleCount());
    // With every triangle dropped no vertex is in use, so the vertices must go as well and not
    // stay behind without triangles.
    const Mesh none = MeshBuilder::withoutInside(both, [](const glm::vec3&) { return true; });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.vertexCount(), 0u);
}
