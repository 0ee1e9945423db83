#pragma once
// Weak reference to a scene object or component: reads as missing once the object is
// destroyed, so "if it exists" checks are cheap and safe.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    // True while the object exists.
    explicit operator bool() const { return get() != nullptr; }
    // Access; check the reference first.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Forgets the object.
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
