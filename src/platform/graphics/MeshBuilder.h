#pragma once
// Procedural low-poly primitives and a builder that merges parts into one model.
// Primitives are centred at the origin: a box of size 1 spans -0.5..0.5, the plane lies in
// XZ facing +Y, cylinders, cones and capsules stand along Y.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/Mesh.h"

namespace eng {

class MeshBuilder {
  public:
    // Box with flat faces, spanning -size/2..size/2.
    static Mesh box(const glm::vec3& size = glm::vec3(1.0f));
    // Upright cylinder with caps, smooth sides; height spans -height/2..height/2.
    static Mesh cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Upright cone, base at -height/2 and apex at +height/2, with a base cap.
    static Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // UV sphere; rings are latitude bands, segments longitude slices.
    static Mesh sphere(float radius = 0.5f, int rings = 12, int segments = 16);
    // Upright capsule of total height `height` (at least 2 * radius).
    static Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // Grid in XZ facing +Y, width along X, depth along Z, subdivisions cells per side.
    static Mesh plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // Ground with relief: the plane's grid with each vertex raised to height(x, z) (local
    // coordinates), smooth normals from the slope, and vertex colours from shade(x, z, height)
    // when given (white otherwise).
    static Mesh heightField(float width, float depth, int subdivisions,
                            const std::function<float(float, float)>& height,
                            const std::function<glm::vec4(float, float, float)>& shade = nullptr);
    // Flat disc in XZ facing +Y with colours fading from centre to edge (blob shadows).
    static Mesh disc(float radius, int segments, const glm::vec4& centreColour,
                     const glm::vec4& edgeColour);
    // Copy with every triangle lit by its face normal (faceted low-poly look): drawn with
    // flat faces (see Mesh::flatFaces), so neighbouring faces share the corners they meet at,
    // each vertex leading the triangles of one plane. The uvs are dropped unless asked for
    // (the faceted look is untextured, and corners that differ in uv cannot be shared).
    static Mesh faceted(const Mesh& mesh, bool withUvs = false);
    // A faceted mesh with a vertex of its own at every corner of every face, each carrying
    // its face's normal: the same picture in smooth shading (other meshes come back as they are).
    static Mesh unshared(const Mesh& mesh);
    // A coarse copy for outlines such as a shadow: the vertices in each cube of side `cell`
    // merged into one at their mean, triangles that collapse or repeat dropped. Every vertex
    // moves less than a cube's diagonal; normals point up and colours are gone.
    static Mesh clustered(const Mesh& mesh, float cell);

    // A copy without the triangles whose three corners all lie inside `solid` (a closed opaque
    // part of the same model, so they are never seen) and without the vertices no triangle
    // uses any more. For convex solids: a triangle with its corners inside one lies wholly in
    // it. Give the solid a little inside the drawn part, whose flat faces cut its curves.
    static Mesh withoutInside(const Mesh& mesh, const std::function<bool(const glm::vec3&)>& solid);
    // The mesh with `transform` applied to its positions and normals (and `colour` over its
    // vertex colours when given).
    static Mesh placed(const Mesh& mesh, const glm::mat4& transform,
                       std::optional<glm::vec4> colour = std::nullopt);

    // Merges `part` transformed by `transform`; `colour` overrides the part's vertex colours.
    MeshBuilder& append(const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f),
                        std::optional<glm::vec4> colour = std::nullopt);
    // Number of vertices merged so far.
    size_t vertexCount() const { return mesh_.vertexCount(); }
    // Number of triangles merged so far.
    size_t triangleCount() const { return mesh_.triangleCount(); }
    // Returns the merged mesh with bounds computed and starts over.
    Mesh build();

  private:
    Mesh mesh_;
    bool smoothParts_ = false;                            // a part without flat faces came in
    std::vector<std::pair<size_t, size_t>> flatIndices_;  // index ranges of faceted parts
};

}  // namespace eng
