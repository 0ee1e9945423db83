#pragma once
// The three firing positions of a battle, one row each: the number the battle keeps in
// CurrentPlayerPos, the index of its yaw limits, the aim's yaw and the zoom on arrival, the
// name of the trigger zone that warns of hits there and the HUD button that moves the player.
#include <array>
#include <string_view>

namespace dm {

enum class FiringPosition : int { Centre = 0, Left = 1, Right = -1 };

struct FiringPositionRow {
    FiringPosition position;
    int limits;           // index into the level's MinimunX / MaximumX (and of the row)
    float yaw;            // aim yaw on arrival; also the way the position's tower faces
    float zoomFrom;       // camera zoom tween, wide end
    float zoomTo;         // camera zoom tween, close end
    const char* hitName;  // trigger zone reporting enemies that close in on it
    const char* button;   // HUD button that moves the player here
    const char* label;    // text on that button
    const char* object;   // name of the position's object in the battle scene

    // The game's integer for the position: 0 centre, 1 left, -1 right.
    constexpr int value() const { return int(position); }
};

inline constexpr std::array<FiringPositionRow, 3> kFiringPositions{{
    {FiringPosition::Centre, 0, 0.f, 37.f, 30.f, "center", "centerButton", "CENTRE",
     "CenterPosition"},
    {FiringPosition::Left, 1, 90.f, 45.f, 43.f, "left", "leftButton", "LEFT", "LeftPosition"},
    {FiringPosition::Right, 2, -57.f, 45.f, 43.f, "right", "rightButton", "RIGHT", "RightPosition"},
}};

// The row of a position.
constexpr const FiringPositionRow& rowOf(FiringPosition p) {
    return p == FiringPosition::Centre ? kFiringPositions[0]
           : p == FiringPosition::Left ? kFiringPositions[1]
                                       : kFiringPositions[2];
}

// The row of the game's integer, or nullptr when it names no position.
constexpr const FiringPositionRow* findFiringPosition(int value) {
    for (const FiringPositionRow& r : kFiringPositions)
        if (r.value() == value) return &r;
    return nullptr;
}

// The row whose trigger zone has this name, or nullptr.
constexpr const FiringPositionRow* findFiringPositionByHit(std::string_view hitName) {
    for (const FiringPositionRow& r : kFiringPositions)
        if (hitName == r.hitName) return &r;
    return nullptr;
}

}  // namespace dm
