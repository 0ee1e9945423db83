/*
 * Uploads meshes and textures to OpenGL on demand and hands back their GL names. A lookup finds
 * the entry by id and uploads again when the entry is new, its version differs or its owner has
 * expired; otherwise it makes no GL calls. Entries hold weak pointers, so the cache keeps no mesh
 * or texture alive, and collectGarbage has to be called to free the copies of those that are gone.
 */
#include "platform/graphics/GpuCache.h"

#include <unordered_map>
#include <vector>

#include "platform/graphics/GlUtil.h"
#include "platform/os/Log.h"

namespace eng {

// Holds raw GL names and has no destructor that frees them, so an entry's names must be deleted
// before the entry is erased.
struct GpuCache::Impl {
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        uint32_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        unsigned indexCount = 0;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> owner;
        uint32_t version = 0;
        GLuint name = 0;
    };
    std::unordered_map<uint64_t, MeshEntry> meshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    GLuint white = 0;
    size_t meshUploads = 0;
    size_t textureUploads = 0;

    static void freeMesh(MeshEntry& e) {
        if (e.vao) glDeleteVertexArrays(1, &e.vao);
        if (e.vbo) glDeleteBuffers(1, &e.vbo);
        if (e.ebo) glDeleteBuffers(1, &e.ebo);
        e.vao = e.vbo = e.ebo = 0;
    }

    // A mesh that fails validation keeps any buffers it had but gets an index count of 0, so there
    // is nothing to draw. The caller has already stored the version, so further lookups of the
    // unchanged mesh do not repeat the warning.
    void upload(MeshEntry& e, const Mesh& m) {
        std::string why;
        if (!m.validate(&why)) {
            Log::warn("mesh " + std::to_string(m.id()) + " not drawn: " + why);
            e.indexCount = 0;
            return;
        }
        // Interleaved: position 3, normal 3, uv 2, colour 4. Colours go up linear (the
        // mesh shader lights in linear space), worked out once here rather than every frame.
        std::vector<float> data;
        data.reserve(m.positions.size() * 12);
        const bool uv = m.uvs.size() == m.positions.size();
        const bool col = m.colours.size() == m.positions.size();
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const glm::vec3& p = m.positions[i];
            const glm::vec3& n = m.normals[i];
            const glm::vec2 t = uv ? m.uvs[i] : glm::vec2(0.0f);
            const glm::vec4 s = col ? m.colours[i] : glm::vec4(1.0f);
            // Negative channels are cut to 0 because pow of a negative base is undefined. A
            // channel of 0.5 becomes about 0.218; alpha is passed on as it is.
            const glm::vec3 c = glm::pow(glm::max(glm::vec3(s), glm::vec3(0.0f)), glm::vec3(2.2f));
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.x, c.y, c.z, s.w});
        }
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ebo);
        }
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        // The element buffer binding is stored in the vertex array object, so it has to be made
        // while e.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        // Counted in floats: the attributes start at 0, 3, 6 and 8, which are bytes 0, 12, 24 and
        // 32 of the 48-byte stride.
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += size_t(sizes[a]);
        }
        glBindVertexArray(0);
        e.indexCount = unsigned(m.indices.size());
        ++meshUploads;
    }

    void upload(TextureEntry& e, const Texture& t) {
        if (!e.name) glGenTextures(1, &e.name);
        glBindTexture(GL_TEXTURE_2D, e.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The pixels must be exactly four bytes per texel. Anything else uploads a single
        // transparent texel, so the name still refers to a usable texture.
        const bool ok = t.width() > 0 && t.height() > 0 &&
                        t.pixels().size() == size_t(t.width()) * size_t(t.height()) * 4;
        const uint8_t transparent[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? t.width() : 1, ok ? t.height() : 1, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, ok ? t.pixels().data() : transparent);
        const bool mip = ok && t.mipmaps();
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        const bool linear = t.filter() == Texture::Filter::Linear;
        // Without mipmaps the filter must be a plain one: GL treats a texture as incomplete when
        // its minifying filter asks for levels it lacks.
        const GLint minFilter = mip ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                    : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t.wrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        ++textureUploads;
    }
};

GpuCache::GpuCache() : impl_(std::make_unique<Impl>()) {}

GpuCache::~GpuCache() {
    // Has to run while impl_ still exists, since that is where the names are kept.
    clear();
}

GpuCache::MeshHandle GpuCache::mesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return {};
    auto [it, inserted] = impl_->meshes.try_emplace(mesh->id());
    Impl::MeshEntry& e = it->second;
    // An expired owner under a known id can come from move construction, which carries the id to
    // another object. Uploading again also points the entry at the living mesh.
    if (inserted || e.version != mesh->version() || e.owner.expired()) {
        e.owner = mesh;
        e.version = mesh->version();
        impl_->upload(e, *mesh);
    }
    return {e.vao, e.indexCount};
}

unsigned GpuCache::texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return whiteTexture();
    auto [it, inserted] = impl_->textures.try_emplace(texture->id());
    Impl::TextureEntry& e = it->second;
    if (inserted || e.version != texture->version() || e.owner.expired()) {
        e.owner = texture;
        e.version = texture->version();
        // Leaves the texture bound to the active unit, unlike a lookup that finds a current copy.
        impl_->upload(e, *texture);
    }
    return e.name;
}

unsigned GpuCache::whiteTexture() {
    if (!impl_->white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &impl_->white);
        glBindTexture(GL_TEXTURE_2D, impl_->white);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return impl_->white;
}

void GpuCache::collectGarbage() {
    for (auto it = impl_->meshes.begin(); it != impl_->meshes.end();) {
        if (it->second.owner.expired()) {
            Impl::freeMesh(it->second);
            // erase returns the next valid iterator; the erased one must not be stepped.
            it = impl_->meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = impl_->textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuCache::clear() {
    for (auto& [id, e] : impl_->meshes) Impl::freeMesh(e);
    for (auto& [id, e] : impl_->textures) glDeleteTextures(1, &e.name);
    impl_->meshes.clear();
    impl_->textures.clear();
    if (impl_->white) glDeleteTextures(1, &impl_->white);
    // Zeroed so that whiteTexture makes a new one on its next call. The upload counters are not
    // reset.
    impl_->white = 0;
}

size_t GpuCache::meshUploads() const {
    return impl_->meshUploads;
}
size_t GpuCache::textureUploads() const {
    return impl_->textureUploads;
}
size_t GpuCache::residentMeshes() const {
    return impl_->meshes.size();
}
size_t GpuCache::residentTextures() const {
    return impl_->textures.size();
}

}  // namespace eng
