/*
 * Holds an image and its sampling options in memory, and tracks changes through an id and a
 * version. Constructors take a new id from a shared atomic counter, so threads can create textures
 * at once without clashing. Resizing, assigning and the option setters end in markChanged, which
 * moves the version on.
 */
#include "platform/graphics/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture::Texture() : id_(g_nextTextureId.fetch_add(1)) {}

Texture::Texture(int width, int height, const uint8_t* rgba, Filter filter, Wrap wrap) : Texture() {
    filter_ = filter;
    wrap_ = wrap;
    resize(width, height, rgba);
}

// The version is not copied: it starts again at 0, which is enough under a new id.
Texture::Texture(const Texture& other)
    : id_(g_nextTextureId.fetch_add(1)),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      filter_(other.filter_),
      wrap_(other.wrap_),
      mipmaps_(other.mipmaps_) {}

Texture& Texture::operator=(const Texture& other) {
    // Self-assignment changes nothing, so it leaves before the version is bumped and causes no
    // needless upload.
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    filter_ = other.filter_;
    wrap_ = other.wrap_;
    mipmaps_ = other.mipmaps_;
    markChanged();
    return *this;
}

std::shared_ptr<Texture> Texture::fromRgba(int width, int height, const std::vector<uint8_t>& rgba,
                                           Filter filter, Wrap wrap, std::string* error) {
    // Checking the range first also bounds the byte count below: at most 16384 * 16384 * 4, which
    // is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error)
            *error = "texture size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is out of range";
        return nullptr;
    }
    const size_t need = size_t(width) * size_t(height) * 4;
    if (rgba.size() != need) {
        if (error)
            *error = "texture " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                     std::to_string(need) + " bytes, got " + std::to_string(rgba.size());
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, rgba.data(), filter, wrap);
}

std::shared_ptr<Texture> Texture::white() {
    const uint8_t px[4] = {255, 255, 255, 255};
    return std::make_shared<Texture>(1, 1, px, Filter::Nearest, Wrap::Clamp);
}

// Negative sizes become 0, and a null rgba leaves the pixels transparent black. Otherwise rgba
// must hold width * height * 4 bytes and must not point into this texture's own pixels, which are
// cleared before the copy.
void Texture::resize(int width, int height, const uint8_t* rgba) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    if (rgba && !pixels_.empty()) std::memcpy(pixels_.data(), rgba, pixels_.size());
    markChanged();
}

void Texture::setFilter(Filter f) {
    filter_ = f;
    markChanged();
}

void Texture::setWrap(Wrap w) {
    wrap_ = w;
    markChanged();
}

void Texture::setMipmaps(bool on) {
    mipmaps_ = on;
    markChanged();
}

}  // namespace eng
