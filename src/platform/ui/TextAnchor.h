#pragma once
// Alignment of text (and of grid contents) inside a rectangle.
namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal part: 0 left, 1 centre, 2 right.
constexpr int horizontalOf(TextAnchor a) {
    return int(a) % 3;
}
// Vertical part: 0 top, 1 middle, 2 bottom.
constexpr int verticalOf(TextAnchor a) {
    return int(a) / 3;
}

}  // namespace eng
