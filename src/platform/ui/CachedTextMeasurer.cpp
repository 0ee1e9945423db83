/*
 * Looks each text, size and weight up in a hash map and asks the wrapped measurer only on a miss.
 */
#include "platform/ui/CachedTextMeasurer.h"

#include <bit>
#include <cstdint>
#include <functional>

namespace eng {

CachedTextMeasurer::CachedTextMeasurer(std::shared_ptr<const TextMeasurer> inner)
    : inner_(std::move(inner)) {}

size_t CachedTextMeasurer::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<uint32_t>()(std::bit_cast<uint32_t>(k.size)) + 0x9e3779b97f4a7c15ull + (h << 6) +
         (h >> 2);
    return h ^ size_t(k.bold);
}

glm::vec2 CachedTextMeasurer::measure(const std::string& text, float size, bool bold) const {
    Key key{text, size, bold};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Emptied only on a miss, before the insert: with 4096 entries held, the next new text leaves
    // just one.
    if (cache_.size() >= kMaxEntries) cache_.clear();
    glm::vec2 m = inner_->measure(text, size, bold);
    cache_.emplace(std::move(key), m);
    return m;
}

}  // namespace eng
