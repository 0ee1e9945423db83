#pragma once
// Methods registered by name per component class, once: the table behind named delayed
// invocation and the broadcast of a named message.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class Component;
class GameObject;

// Reads a message argument as the type a method takes; numbers convert between kinds, and a
// missing or foreign argument gives the type's default value.
template <class A>
A messageArgAs(const std::any& a) {
    using D = std::remove_cvref_t<A>;
    if (const D* p = std::any_cast<D>(&a)) return *p;
    if constexpr (std::is_arithmetic_v<D>) {
        if (const int* p = std::any_cast<int>(&a)) return static_cast<D>(*p);
        if (const float* p = std::any_cast<float>(&a)) return static_cast<D>(*p);
        if (const double* p = std::any_cast<double>(&a)) return static_cast<D>(*p);
        if (const bool* p = std::any_cast<bool>(&a)) return static_cast<D>(*p);
    }
    if constexpr (std::is_same_v<D, std::string>) {
        if (const char* const* p = std::any_cast<const char*>(&a)) return std::string(*p);
    }
    return D{};
}

class MethodTable {
public:
    using Fn = std::function<void(Component*, const std::any&)>;

    explicit MethodTable(const MethodTable* parent = nullptr) : parent_(parent) {}

    // Registers a method that takes no argument.
    template <class T>
    void add(const std::string& name, void (T::*m)()) {
        fns_[name] = [m](Component* c, const std::any&) { (static_cast<T*>(c)->*m)(); };
    }
    // Registers a method that takes one argument (the message argument, converted).
    template <class T, class A>
    void add(const std::string& name, void (T::*m)(A)) {
        fns_[name] = [m](Component* c, const std::any& a) {
            (static_cast<T*>(c)->*m)(messageArgAs<A>(a));
        };
    }
    // The method of that name in this class or a base class, or nullptr.
    const Fn* find(std::string_view name) const {
        for (const MethodTable* t = this; t; t = t->parent_) {
            auto it = t->fns_.find(name);
            if (it != t->fns_.end()) return &it->second;
        }
        return nullptr;
    }

private:
    const MethodTable* parent_;
    std::map<std::string, Fn, std::less<>> fns_;
};

}  // namespace eng

// Declares the named-method table of a component class; follow it with the body that
// registers the methods: ENG_METHODS(Tank, Behaviour) { t.add("Fire", &Tank::Fire); }
#define ENG_METHODS(Self, Base)                                                        \
public:                                                                                \
    static const ::eng::MethodTable& staticMethodTable() {                             \
        static const ::eng::MethodTable table = [] {                                   \
            ::eng::MethodTable t(&Base::staticMethodTable());                          \
            Self::registerMethods(t);                                                  \
            return t;                                                                  \
        }();                                                                           \
        return table;                                                                  \
    }                                                                                  \
    const ::eng::MethodTable& methodTable() const override { return staticMethodTable(); } \
    static void registerMethods([[maybe_unused]] ::eng::MethodTable& t)
