#pragma once
// Images that arrive as bytes (PNG, JPEG, BMP, GIF, TGA) decoded into textures: what a
// download of an icon yields. Sizes above the cap are refused before any pixel is decoded.
#include <memory>
#include <string>

#include "platform/graphics/Texture.h"

namespace eng {

// Decodes `bytes` into an RGBA texture; nullptr with the reason in *error on a bad or
// oversized image (each side at most maxSide texels).
std::shared_ptr<Texture> decodeImage(const std::string& bytes, std::string* error,
                                     int maxSide = 4096);

}  // namespace eng
