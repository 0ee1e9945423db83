#include "prefabs/PlayerPrefabBodies.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void addGrenadeBody(eng::GameObject& go) {
    auto* body = go.AddComponent<eng::Rigidbody>();
    body->setMass(0.4f);
    auto* col = go.AddComponent<eng::CapsuleCollider>();
    col->setRadius(0.07f);
    col->setHeight(0.2f);
}

}  // namespace dm
