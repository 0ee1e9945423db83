#pragma once
// One stored setting: an int, a float or a string, keeping the type it was written with.
#include <charconv>
#include <string>
#include <system_error>

namespace eng {

struct PrefValue {
    enum class Type { Int, Float, String };

    // Which of the fields below holds the value.
    Type type = Type::Int;
    // The value when type is Int (32-bit, like the game's ints).
    int i = 0;
    // The value when type is Float.
    float f = 0.f;
    // The value when type is String.
    std::string s;

    // An Int value.
    static PrefValue ofInt(int v) {
        PrefValue p;
        p.type = Type::Int;
        p.i = v;
        return p;
    }
    // A Float value.
    static PrefValue ofFloat(float v) {
        PrefValue p;
        p.type = Type::Float;
        p.f = v;
        return p;
    }
    // A String value.
    static PrefValue ofString(std::string v) {
        PrefValue p;
        p.type = Type::String;
        p.s = std::move(v);
        return p;
    }

    // The value as text: int in decimal, float in shortest round-trip form, string as is.
    std::string text() const {
        if (type == Type::String) return s;
        char buf[32];
        std::to_chars_result r = type == Type::Int ? std::to_chars(buf, buf + sizeof buf, i)
                                                   : std::to_chars(buf, buf + sizeof buf, f);
        return std::string(buf, r.ptr);
    }

    // Same type and same fields (a NaN float never compares equal).
    bool operator==(const PrefValue&) const = default;
};

}  // namespace eng
