#pragma once
// Remembers what another measurer said about each (text, size, weight), so texts that do
// not change are measured once, not on every pass.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/TextMeasurer.h"

namespace eng {

class CachedTextMeasurer : public TextMeasurer {
  public:
    // Wraps a measurer (which must not be null).
    explicit CachedTextMeasurer(std::shared_ptr<const TextMeasurer> inner);
    // The wrapped measurer's answer, from the cache when it was asked before.
    glm::vec2 measure(const std::string& text, float size, bool bold) const override;
    // The measurer underneath.
    const TextMeasurer& inner() const { return *inner_; }
    // Number of remembered measurements.
    size_t cached() const { return cache_.size(); }

    // Past this many entries the cache starts over (texts that change every frame).
    static constexpr size_t kMaxEntries = 4096;

  private:
    struct Key {
        std::string text;
        float size;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::shared_ptr<const TextMeasurer> inner_;
    mutable std::unordered_map<Key, glm::vec2, KeyHash> cache_;
};

}  // namespace eng
