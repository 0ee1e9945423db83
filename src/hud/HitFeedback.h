#pragma once
// What the player sees of his own hits: a short "×" marker where a round strikes an enemy and
// a "+points" tag rising from each kill. Both live a moment in a small ring of slots (the
// oldest is reused when full) and are drawn over the view where they happened.
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm {

class HitFeedback : public eng::Behaviour {
  public:
    static constexpr float kMarkerSeconds = 0.3f;  // a hit marker's life
    static constexpr float kPointsSeconds = 1.2f;  // a points tag's life
    static constexpr float kPointsRise = 2.5f;     // metres a points tag climbs over its life

    struct Marker {
        glm::vec3 at{0.f};
        float age = 0.f;
        float life = 0.f;  // 0: the slot is free
        int points = 0;    // 0: a hit marker, else the points of a kill
    };

    // The battle's feedback, if one is placed.
    static HitFeedback* current();
    // A round of the player's struck an enemy at this point.
    static void noteHit(const glm::vec3& at);
    // An enemy killed at this point earned the player so many points.
    static void noteKill(const glm::vec3& at, int points);

    // The live hit markers and points tags.
    int liveMarkers() const;
    int livePoints() const;
    const std::array<Marker, 24>& slots() const { return slots_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

  private:
    void add(const glm::vec3& at, int points, float life);
    std::array<Marker, 24> slots_{};
    size_t next_ = 0;
};

}  // namespace dm
