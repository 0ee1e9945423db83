#include "prefabs/PlayerPrefabBodies.h"

#include "core/Names.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerHealth.h"

namespace dm {

namespace {

// The player's grenade passes through the base shield as his shots do (it is thrown from
// inside the dome, which would otherwise push it out).
class GrenadeClearsShield : public eng::Behaviour {
  public:
    void Start() override {
        auto* mine = GetComponent<eng::CapsuleCollider>();
        if (!mine) return;
        for (eng::GameObject* s : eng::GameObject::FindGameObjectsWithTag(tags::Shield))
            if (auto* theirs = s->GetComponent<eng::Collider>())
                eng::Physics::IgnoreCollision(mine, theirs);
        // Nor does the thrower's own body stop it.
        for (PlayerHealth* body : eng::FindObjectsOfType<PlayerHealth>(true))
            if (auto* theirs = body->GetComponent<eng::Collider>())
                eng::Physics::IgnoreCollision(mine, theirs);
    }
};

}  // namespace

void addGrenadeBody(eng::GameObject& go) {
    // A hand grenade's weight: the throw's impulse of 20 to 40 sends it 12 to 25 m/s.
    auto* body = go.AddComponent<eng::Rigidbody>();
    body->setMass(1.6f);
    body->setDrag(0.2f);
    body->setAngularDrag(2.f);
    auto* col = go.AddComponent<eng::CapsuleCollider>();
    col->setRadius(0.07f);
    col->setHeight(0.2f);
    go.AddComponent<GrenadeClearsShield>();
}

void addSoldierBody(eng::GameObject& go) {
    // Standing height, so enemy fire that reaches the player hits him.
    auto* col = go.AddComponent<eng::CapsuleCollider>();
    col->setRadius(0.3f);
    col->setHeight(1.8f);
    col->setCenter({0.f, 0.9f, 0.f});
}

}  // namespace dm
