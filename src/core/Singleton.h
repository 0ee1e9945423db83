#pragma once
// One-at-a-time scene components: Instance returns the registered one or makes one on the
// shared holder object "-SingletonManager", which survives scene loads.
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace dm {

class SingletonManager {
public:
    // The holder object, made (and marked to survive loads) when missing or destroyed.
    static eng::GameObject* gameObject();

private:
    static eng::Ref<eng::GameObject> _gameObject;
};

template <class T>
class Singleton : public eng::Behaviour {
public:
    // The registered instance, created on the holder object when there is none. The
    // reference is weak: a destroyed instance reads as missing, so a new one is made.
    static T* Instance() {
        if (eng::Behaviour* b = _instance.get()) return static_cast<T*>(b);
        T* t = SingletonManager::gameObject()->AddComponent<T>();
        _instance = t;
        return t;
    }
    // The registered instance without creating one.
    static T* InstanceIfExists() { return static_cast<T*>(_instance.get()); }

protected:
    // Every constructed instance registers itself; the latest one wins.
    Singleton() { _instance = eng::Ref<eng::Behaviour>(this); }

private:
    static inline eng::Ref<eng::Behaviour> _instance;
};

}  // namespace dm
