#pragma once
// Reading back the screen and writing images as PNG files.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

// RGBA8 image, top row first.
struct Image {
    int width = 0;              // pixels across
    int height = 0;             // pixels down
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    // Colour at (x, y) with the origin at the top-left; transparent black outside.
    glm::u8vec4 pixel(int x, int y) const;
    // Number of distinct colours (capped at `limit`), a quick "is anything drawn" check.
    int distinctColours(int limit = 4096) const;
};

// Reads the default framebuffer (the whole drawable) into `out`; needs a current context.
bool captureFramebuffer(Image& out, std::string* error);
// Writes an image as PNG.
bool writePng(const Image& image, const std::string& path, std::string* error);
// Reads the default framebuffer and writes it as PNG.
bool saveScreenshot(const std::string& path, std::string* error);

}  // namespace eng
