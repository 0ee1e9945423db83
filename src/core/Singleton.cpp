/*
 * Keeps the holder object for singleton components, made on first use and again when the stored
 * reference reads as empty.
 */
#include "core/Singleton.h"

namespace dm {

eng::Ref<eng::GameObject> SingletonManager::_gameObject;

eng::GameObject* SingletonManager::gameObject() {
    if (!_gameObject) {
        eng::GameObject* go = eng::GameObject::Create("-SingletonManager");
        eng::DontDestroyOnLoad(go);
        _gameObject = go;
    }
    return _gameObject.get();
}

}  // namespace dm
