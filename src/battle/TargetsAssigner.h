#pragma once
// The registry of hiding spots that soldiers take and give back.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

// One hiding spot.
struct UniquePos {
    float pos_x = 0.f;      // world position x
    float pos_y = 0.f;      // world position y
    float pos_z = 0.f;      // world position z
    bool occupied = false;  // despite the name, true means the spot is free
};

class TargetsAssigner : public eng::Behaviour {
  public:
    float hidingTargetPos_x = 0.f;                       // not read
    float hidingTargetPos_y = 0.f;                       // not read
    float hidingTargetPos_z = 0.f;                       // not read
    int pos = 0;                                         // not read
    int hidingIndex = 0;                                 // last index handed out
    int selectedPos = 0;                                 // working index
    int x = 0;                                           // set to -1 on the first frame, not read
    std::vector<eng::Ref<eng::Transform>> hidingTarget;  // the hiding spots
    std::vector<UniquePos> unique_pos;                   // one entry per spot

    // Registers itself and builds one free entry per spot.
    void Start() override;
    // Hands out a free spot and marks it taken; -1 when every spot is taken.
    int hideEnemyIndex();
    // Frees spot index again.
    void reset_IndexSpace(int index);
};

}  // namespace dm
