#pragma once
// Base of everything that lives in a scene: a name, an id and a life token that weak
// references watch.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Shared by an object and every weak reference to it; cleared when the object dies.
struct LifeToken {
    bool alive = true;
};

// What an object is, read without a dynamic_cast on the engine's per-frame paths.
enum class ObjectKind : uint8_t { Other, GameObject, Transform, Component, Behaviour };

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Object name (for a GameObject the name scripts and collision rules see).
    std::string name;

    // Unique id for the run of the program.
    uint64_t instanceId() const { return id_; }
    // The token weak references hold.
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // True once Destroy was asked for (the object goes away at the end of the frame).
    bool destroyPending() const { return destroyPending_; }
    // The object's kind (a cheap type test).
    ObjectKind kind() const { return kind_; }

  protected:
    friend class World;
    bool destroyPending_ = false;
    ObjectKind kind_ = ObjectKind::Other;

  private:
    uint64_t id_;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
