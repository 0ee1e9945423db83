/*
 * Reads the back buffer into a top-row-first RGBA image and writes such images out as PNG.
 * saveScreenshot runs the capture and then the write, stopping at the first step that fails. A
 * failing step returns false and fills the error string when the caller passed one.
 */
#include "platform/graphics/Screenshot.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/graphics/GlUtil.h"

namespace eng {

glm::u8vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return glm::u8vec4(p[0], p[1], p[2], p[3]);
}

// Alpha counts as part of the colour. The scan stops once the limit is reached, so a busy picture
// is not hashed to its end.
int Image::distinctColours(int limit) const {
    std::unordered_set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        uint32_t c;
        std::memcpy(&c, &rgba[i], 4);
        seen.insert(c);
        if (int(seen.size()) >= limit) break;
    }
    return int(seen.size());
}

bool captureFramebuffer(Image& out, std::string* error) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    gl::drawableSize(&w, &h);
    // Without a usable drawable size the current viewport's width and height stand in for it.
    if (w <= 0 || h <= 0) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        w = viewport[2];
        h = viewport[3];
    }
    if (w <= 0 || h <= 0) {
        if (error) *error = "no framebuffer to capture";
        return false;
    }
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    // GL must write rows without padding to match the size of raw: an alignment of 8 would pad odd
    // widths, whose rows are 4 bytes short of a multiple of 8.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // Leaving here keeps out untouched, since it is only filled after a good read.
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "reading the framebuffer failed";
        return false;
    }
    // GL rows start at the bottom; images start at the top.
    out.width = w;
    out.height = h;
    out.rgba.resize(raw.size());
    const size_t row = size_t(w) * 4;
    // With h = 3, image row 0 takes raw row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    // The window is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool writePng(const Image& image, const std::string& path, std::string* error) {
    // The encoder is given only a pointer and a size, so the buffer must hold exactly width *
    // height * 4 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = "image to save as '" + path + "' is empty or malformed";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        if (error) *error = "cannot write PNG file '" + path + "'";
        return false;
    }
    return true;
}

bool saveScreenshot(const std::string& path, std::string* error) {
    Image img;
    if (!captureFramebuffer(img, error)) return false;
    return writePng(img, path, error);
}

}  // namespace eng
