/*
 * Computes a grid's column count, its size and the positions of its active children. columnsFor()
 * decides the columns for both preferredSize() and apply(), which cap them at the child count so a
 * short row takes no extra width. Inactive children take no cell.
 */
#include "platform/ui/UIGridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

int UIGridLayout::activeChildCount() const {
    int n = 0;
    for (Transform* c : transform()->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

int UIGridLayout::columnsFor(int n, float width) const {
    int k = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return k;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns.
            return std::max(1, (n + k - 1) / k);
        case Constraint::Flexible:
            break;
    }
    float inner = width - padding.x - padding.y;
    float step = cellSize.x + spacing.x;
    if (step <= 0.f) return std::max(1, n);
    // One gap is added because the last column has none after it: width 320 with cells of 100 and
    // gaps of 10 gives 330 / 110, so 3 columns. The 0.001 absorbs rounding.
    return std::max(1, int(std::floor((inner + spacing.x + 0.001f) / step)));
}

// With no children the result is one cell wide plus padding, and only the vertical padding high.
glm::vec2 UIGridLayout::preferredSize(int n, float width) const {
    int cols = std::min(columnsFor(n, width), std::max(1, n));
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    float w = padding.x + padding.y + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    float h = padding.z + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w, h};
}

void UIGridLayout::apply() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    apply(own ? own->rectSize() : glm::vec2(0.f));
}

void UIGridLayout::apply(const glm::vec2& size) {
    int n = activeChildCount();
    if (n == 0) return;
    int cols = std::min(columnsFor(n, size.x), n);
    int rows = (n + cols - 1) / cols;
    glm::vec2 block{cols * cellSize.x + (cols - 1) * spacing.x,
                    rows * cellSize.y + (rows - 1) * spacing.y};
    glm::vec2 inner{size.x - padding.x - padding.y, size.y - padding.z - padding.w};
    float fx = horizontalOf(childAlignment) * 0.5f, fy = verticalOf(childAlignment) * 0.5f;
    // The factor shares out the free space, so 0.5 centres the block. A block larger than the
    // inner area makes this space negative and spills over.
    float startX = padding.x + (inner.x - block.x) * fx;
    float startY = padding.z + (inner.y - block.y) * fy;  // measured down from the top
    int i = 0;
    for (Transform* c : transform()->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        RectTransform* r = RectTransform::of(c->gameObject());
        int col = i % cols, row = i / cols;
        r->anchorMin = r->anchorMax = {0.f, 1.f};
        r->sizeDelta = cellSize;
        float left = startX + col * (cellSize.x + spacing.x);
        float top = startY + row * (cellSize.y + spacing.y);
        // Anchored to the top-left corner with y up, hence the minus sign. A centred pivot at left
        // 110, top 0 in cells of 100 gives (160, -50).
        r->anchoredPosition = {left + r->pivot.x * cellSize.x,
                               -(top + (1.f - r->pivot.y) * cellSize.y)};
        ++i;
    }
}

}  // namespace eng
