#pragma once
// CPU-side RGBA8 image with sampling options; the GPU cache uploads it on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture {
  public:
    // How texels are interpolated.
    enum class Filter { Nearest, Linear };
    // What happens outside 0..1.
    enum class Wrap { Repeat, Clamp };

    // Makes an empty texture with a fresh id.
    Texture();
    // Makes a width x height texture from tightly packed RGBA8 rows (top row first);
    // missing bytes are filled transparent.
    Texture(int width, int height, const uint8_t* rgba, Filter filter = Filter::Linear,
            Wrap wrap = Wrap::Clamp);
    // Shares nothing with the GPU copy of `other`: the copy gets its own id.
    Texture(const Texture& other);
    // Copies pixels and options, keeps this id and marks the texture changed.
    Texture& operator=(const Texture& other);

    // Makes a shared texture from memory; returns nullptr and an error on bad sizes.
    static std::shared_ptr<Texture> fromRgba(int width, int height,
                                             const std::vector<uint8_t>& rgba, Filter filter,
                                             Wrap wrap, std::string* error);
    // A 1x1 opaque white texture.
    static std::shared_ptr<Texture> white();

    // Stable id the GPU cache keys on.
    uint64_t id() const { return id_; }
    // Bumped by markChanged(); the GPU cache re-uploads when it differs.
    uint32_t version() const { return version_; }
    // Tells the GPU cache the pixels or options changed.
    void markChanged() { ++version_; }
    // Width in texels.
    int width() const { return width_; }
    // Height in texels.
    int height() const { return height_; }
    // RGBA8 pixels, top row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Writable pixels; call markChanged() after editing.
    std::vector<uint8_t>& pixels() { return pixels_; }
    // Replaces size and pixels (tightly packed RGBA8) and marks the texture changed.
    void resize(int width, int height, const uint8_t* rgba);
    // Sampling filter.
    Filter filter() const { return filter_; }
    // Wrap mode.
    Wrap wrap() const { return wrap_; }
    // Whether mipmaps are built on upload (smooth when drawn much smaller).
    bool mipmaps() const { return mipmaps_; }
    // Sets the filter and marks the texture changed.
    void setFilter(Filter f);
    // Sets the wrap mode and marks the texture changed.
    void setWrap(Wrap w);
    // Enables or disables mipmaps and marks the texture changed.
    void setMipmaps(bool on);

  private:
    uint64_t id_;
    uint32_t version_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    Filter filter_ = Filter::Linear;
    Wrap wrap_ = Wrap::Clamp;
    bool mipmaps_ = false;
};

}  // namespace eng
