/*
 * Turns encoded image bytes in memory into a texture through stb_image. decodeImage reads the
 * header first, checks the size and only then decodes the pixels; each failure goes through one
 * lambda that fills the optional error and returns nullptr.
 */
#include "platform/graphics/ImageDecode.h"

#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC  // private to this file: others may build their own copy
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace eng {

std::shared_ptr<Texture> decodeImage(const std::string& bytes, std::string* error, int maxSide) {
    auto fail = [error](std::string why) -> std::shared_ptr<Texture> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty()) return fail("no image data");
    // stb_image takes the length as an int, which 2^30 still fits.
    if (bytes.size() > size_t(1) << 30) return fail("image data too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp))
        return fail(std::string("not an image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
                    std::to_string(maxSide) + " per side");
    // Asks for four channels whatever the file holds; comp receives the file's own count. 4096 by
    // 4096 pixels take 64 MiB.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!px) return fail(std::string("image cannot be decoded: ") + stbi_failure_reason());
    auto tex = std::make_shared<Texture>(w, h, px);
    stbi_image_free(px);
    return tex;
}

}  // namespace eng
