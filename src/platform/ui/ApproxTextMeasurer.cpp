/*
 * Estimates text size by counting characters and lines.
 */
#include "platform/ui/ApproxTextMeasurer.h"

#include <algorithm>

namespace eng {

// "ab\nabc" at size 10, not bold, has 3 characters in its longest line and 2 lines, giving 16.5 x
// 24.
glm::vec2 ApproxTextMeasurer::measure(const std::string& text, float size, bool bold) const {
    const float glyph = (bold ? 0.6f : 0.55f) * size;
    size_t longest = 0, line = 0, lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            longest = std::max(longest, line);
            line = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {  // count a UTF-8 sequence once
            ++line;
        }
    }
    // The last line has no '\n' to close it.
    longest = std::max(longest, line);
    return {float(longest) * glyph, float(lines) * 1.2f * size};
}

}  // namespace eng
