#pragma once
// A scene object: a name, a tag, an active flag, a transform and components.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace eng {

class World;

// Scene handle of objects that survive scene loads.
constexpr int kPersistentScene = 0;

// An object's tag: reads as a string; assigning one keeps the world's tag index current.
class TagName {
  public:
    explicit TagName(GameObject* owner) : owner_(owner) {}
    TagName(const TagName&) = delete;
    // Sets the tag.
    TagName& operator=(std::string value);
    TagName& operator=(const char* value) { return *this = std::string(value); }
    TagName& operator=(const TagName& other) { return *this = other.value_; }
    // The tag as a string.
    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    bool operator==(const TagName& other) const { return value_ == other.value_; }
    bool operator==(const std::string& s) const { return value_ == s; }
    bool operator==(const char* s) const { return value_ == s; }

  private:
    GameObject* owner_;
    std::string value_ = "Untagged";
};
inline std::string operator+(const std::string& a, const TagName& b) {
    return a + b.str();
}
inline std::string operator+(const char* a, const TagName& b) {
    return a + b.str();
}
inline std::string operator+(const TagName& a, const std::string& b) {
    return a.str() + b;
}
inline std::string operator+(const TagName& a, const char* b) {
    return a.str() + b;
}

class GameObject : public Object {
  public:
    ~GameObject() override;

    // Creates an empty object in the active scene (a root, active).
    static GameObject* Create(const std::string& name = "GameObject");
    // First active object with that name, or nullptr.
    static GameObject* Find(const std::string& name);
    // First active object with that tag, or nullptr.
    static GameObject* FindWithTag(const std::string& tag);
    // Every active object with that tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Tag that game rules compare ("Player", "Enemy", "Untagged", ...).
    TagName tag{this};
    // Layer number (free for the game's use).
    int layer = 0;

    // The object's transform.
    Transform* transform() const { return transform_; }
    // Own active flag.
    bool activeSelf() const { return activeSelf_; }
    // Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates the object (OnEnable / OnDisable follow).
    void SetActive(bool active);
    // True when the tag equals t.
    bool CompareTag(const std::string& t) const { return tag.str() == t; }
    // Scene this object belongs to (kPersistentScene for survivors).
    int scene() const { return scene_; }

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->callbacks_ = callbackBitsOf<T>();
        if constexpr (requires { T::trackedRegistry(); }) raw->registryKey_ = T::trackedRegistry();
        attach(std::move(c));
        return raw;
    }
    // First component of type T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every component of type T.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First T on this object or a descendant (active ones unless includeInactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Every T on this object and its descendants.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // First T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Every component, in the order they were added (the transform first).
    std::vector<Component*> components() const;
    // Calls f on each component that is not being destroyed, in that order, without a list
    // made for it; f must not add or remove components.
    template <class F>
    void forEachComponent(F&& f) const {
        for (auto& c : components_)
            if (!c->destroyPending()) f(c.get());
    }

    // Calls the named method on every behaviour of this object that has it (active objects
    // only); logs an error when requireReceiver and nobody has it. Returns true when someone did.
    bool SendMessage(const std::string& method, const std::any& arg = {},
                     bool requireReceiver = false);
    // The same on this object and every active descendant.
    bool BroadcastMessage(const std::string& method, const std::any& arg = {},
                          bool requireReceiver = false);
    // The same on this object and every ancestor.
    bool SendMessageUpwards(const std::string& method, const std::any& arg = {},
                            bool requireReceiver = false);

  private:
    friend class World;
    friend class Transform;
    friend class TagName;
    GameObject();
    void attach(std::unique_ptr<Component> c);
    void onParentChanged();
    void setSceneRecursive(int scene);
    void refreshActive(bool parentActive);
    bool deliver(const std::string& method, const std::any& arg);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_->children())
            c->gameObject()->collectInChildren<T>(out, includeInactive);
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 1;
    uint64_t birth_ = 0;  // its place in the world's creation order (objects_ is sorted by it)
    bool removed_ = false;
    // A copy of a pooled template: destroying it puts it back in its pool (inactive).
    bool pooled_ = false;
    // Times the pool has handed it out; a release asked for by an earlier use is void.
    uint32_t poolUse_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
