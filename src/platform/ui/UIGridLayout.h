#pragma once
// Places the active children of its element in a grid of equal cells, row by row from the
// top-left: columns are a fixed count, follow from a fixed row count, or fill the width.
// The UI system applies it on every pass; apply() does it at once.
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/TextAnchor.h"

namespace eng {

class UIGridLayout : public Behaviour {
  public:
    // How the number of columns is chosen.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.f, 100.f};              // size given to every child, canvas units
    glm::vec2 spacing{0.f};                        // gap between cells
    glm::vec4 padding{0.f};                        // left, right, top, bottom insets
    Constraint constraint = Constraint::Flexible;  // how the column count is chosen
    int constraintCount = 2;                       // columns (or rows) for the fixed constraints
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block of cells sits

    // Places the children now.
    void apply();
    // Places the children for a rect of this size (own units).
    void apply(const glm::vec2& rectSize);
    // Columns used for n children in a rect this wide.
    int columnsFor(int n, float width) const;
    // Size the grid needs for n children in a rect this wide (padding included).
    glm::vec2 preferredSize(int n, float width) const;
    // Number of active children.
    int activeChildCount() const;
    // Grids are listed in the world's grid registry.
    static const void* trackedRegistry() { return registryKeyFor<UIGridLayout>(); }
};

}  // namespace eng
