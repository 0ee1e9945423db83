#pragma once
// A part of a scene object. Components know their object and its transform.
#include <vector>

#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() { kind_ = ObjectKind::Component; }
    ~Component() override = default;

    // The object this component is attached to.
    GameObject* gameObject() const { return gameObject_; }
    // The transform of that object.
    Transform* transform() const;
    // Tag of the object.
    const std::string& tag() const;
    // True when the object's tag equals t.
    bool CompareTag(const std::string& t) const;

    // First component of type T on the same object, or nullptr.
    template <class T>
    T* GetComponent() const;
    // First component of type T on this object or its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // First component of type T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    // Methods callable by name (invocation and messages); empty for the base.
    static const MethodTable& staticMethodTable() {
        static const MethodTable t;
        return t;
    }
    // The table of this component's class.
    virtual const MethodTable& methodTable() const { return staticMethodTable(); }

    // Key of the world's registry this component is listed in (nullptr: none). A class
    // opts in with a static trackedRegistry(); subclasses share their base's registry.
    const void* registryKey() const { return registryKey_; }

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const void* registryKey_ = nullptr;
};

// A registry key unique to the class T.
template <class T>
const void* registryKeyFor() {
    static const char key = 0;
    return &key;
}

}  // namespace eng
