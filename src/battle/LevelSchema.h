#pragma once
// The typed reading of the level file: a record's fields are a table of Field entries (name,
// type, range, required or optional) and readRecord walks a JSON object against it. Every
// value is checked before it is stored: whole numbers must fit their range (a number that
// does not fit is refused, never truncated), numbers are finite and within range, lists hold
// entries of their one type, and a key the table does not know is refused with its path.
// Duplicate keys are found by parseChecked, which builds the document from the text's events
// (a parsed document keeps one of the two values only).
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace dm::levelschema {

using nlohmann::json;

// A place in the file: keys and list indices from the root. Shown as the faults name it,
// "points.fire_c.pos" or "mission 1 level 2: chunks[0].positionMeta[1].at".
class Where {
  public:
    Where key(const std::string& k) const;
    Where index(size_t i) const;
    // The place as text ("" at the root).
    std::string text() const;

  private:
    struct Step {
        std::string key;  // "" for a list index
        size_t index = 0;
    };
    std::vector<Step> steps_;
};

// Where the faults go: one "NAME: place: what" line each.
class Faults {
  public:
    Faults(std::string name, std::vector<std::string>* out) : name_(std::move(name)), out_(out) {}
    void add(const Where& at, const std::string& what) const;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<std::string>* out_;
};

// Bounds of a number; the lower one is excluded when `above` is set ("above 0").
struct Range {
    double lo, hi;
    bool above = false;
    bool holds(double v) const { return (above ? v > lo : v >= lo) && v <= hi; }
    std::string text() const;
};

// The value's text in a fault ("4294967297", "1e+30", "2.5").
std::string numberText(const json& v);

// The whole text of a file; false, with "<path>: cannot open the file" added to faults (when
// given), if it cannot be opened.
bool readTextFile(const std::string& path, std::string* text, std::vector<std::string>* faults);
// The JSON library's message without its "[json.exception.parse_error.101] " prefix.
std::string jsonFaultText(const std::exception& e);

// One field of a record of type T.
template <class T>
struct Field {
    const char* name;
    bool required;
    std::function<void(const json&, const Where&, const Faults&, T&)> read;
};
template <class T>
using Schema = std::vector<Field<T>>;

enum Need { Optional, Required };

// --- single values ---

inline bool readWhole(const json& v, const Where& at, const Faults& f, long long lo, long long hi,
                      int* out) {
    if (!v.is_number_integer()) return f.add(at, "not a whole number"), false;
    // Parsed whole numbers that are not negative arrive as unsigned ones.
    bool fits = true;
    std::int64_t x = 0;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        fits = u <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
        x = fits ? std::int64_t(u) : 0;
    } else {
        x = v.get<std::int64_t>();
    }
    if (!fits || x < lo || x > hi)
        return f.add(at, numberText(v) + " is not within " + std::to_string(lo) + " to " +
                             std::to_string(hi)),
               false;
    *out = int(x);  // the ranges of the tables lie within int
    return true;
}

inline bool readNumber(const json& v, const Where& at, const Faults& f, Range r, float* out) {
    if (!v.is_number()) return f.add(at, "not a number"), false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || !r.holds(d))
        return f.add(at, numberText(v) + " is not " + r.text()), false;
    *out = float(d);
    return true;
}

inline bool readText(const json& v, const Where& at, const Faults& f, size_t maxLength,
                     std::string* out) {
    if (!v.is_string()) return f.add(at, "not a text"), false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > maxLength)
        return f.add(at, "a text of " + std::to_string(s.size()) + " characters, at most " +
                             std::to_string(maxLength)),
               false;
    *out = s;
    return true;
}

inline bool readVec3(const json& v, const Where& at, const Faults& f, Range r, glm::vec3* out) {
    if (!v.is_array() || v.size() != 3) return f.add(at, "not a list of three numbers"), false;
    glm::vec3 p{0.f};
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = readNumber(v[size_t(i)], at.index(size_t(i)), f, r, &p[i]) && ok;
    if (ok) *out = p;
    return ok;
}

// Reads a list whose entries each go through readEntry; at most maxCount entries (and
// exactly `exact` when that is set).
template <class E, class ReadEntry>
bool readList(const json& v, const Where& at, const Faults& f, size_t maxCount,
              std::optional<size_t> exact, ReadEntry readEntry, std::vector<E>* out) {
    if (!v.is_array()) return f.add(at, "not a list"), false;
    if (v.size() > maxCount)
        return f.add(at,
                     std::to_string(v.size()) + " entries, at most " + std::to_string(maxCount)),
               false;
    if (exact && v.size() != *exact)
        return f.add(at, std::to_string(v.size()) + " entries, not " + std::to_string(*exact)),
               false;
    std::vector<E> r(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) ok = readEntry(v[i], at.index(i), f, &r[i]) && ok;
    if (ok) *out = std::move(r);
    return ok;
}

// Reads obj into rec against the table: wrong and unknown fields are faults, a missing
// required field is a fault, a missing optional one keeps the record's value.
template <class T>
bool readRecord(const json& obj, const Where& at, const Faults& f, const Schema<T>& schema, T* rec);

// --- field factories: one line of a table each ---

template <class T>
Field<T> whole(const char* name, int T::*m, long long lo, long long hi, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readWhole(v, at, f, lo, hi, &(r.*m));
            }};
}

template <class T>
Field<T> number(const char* name, float T::*m, Range range, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readNumber(v, at, f, range, &(r.*m));
            }};
}

template <class T>
Field<T> flag(const char* name, bool T::*m, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                if (v.is_boolean())
                    r.*m = v.get<bool>();
                else
                    f.add(at, "not true or false");
            }};
}

template <class T>
Field<T> text(const char* name, std::string T::*m, Need need = Optional, size_t maxLength = 256) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readText(v, at, f, maxLength, &(r.*m));
            }};
}

// A text that must be one of the given words.
template <class T>
Field<T> oneOf(const char* name, std::string T::*m, std::vector<std::string> words,
               Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                std::string s;
                if (!readText(v, at, f, 64, &s)) return;
                for (const std::string& w : words)
                    if (s == w) return void(r.*m = s);
                std::string list;
                for (size_t i = 0; i < words.size(); ++i)
                    list += (i ? (i + 1 == words.size() ? " or " : ", ") : "") + words[i];
                f.add(at, "\"" + s + "\" is not " + list);
            }};
}

template <class T>
Field<T> vec3(const char* name, glm::vec3 T::*m, Range range, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readVec3(v, at, f, range, &(r.*m));
            }};
}

template <class T>
Field<T> wholeList(const char* name, std::vector<int> T::*m, long long lo, long long hi,
                   size_t maxCount, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readList<int>(
                    v, at, f, maxCount, std::nullopt,
                    [=](const json& e, const Where& w, const Faults& ff, int* out) {
                        return readWhole(e, w, ff, lo, hi, out);
                    },
                    &(r.*m));
            }};
}

template <class T>
Field<T> numberList(const char* name, std::vector<float> T::*m, Range range, size_t maxCount,
                    Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readList<float>(
                    v, at, f, maxCount, std::nullopt,
                    [=](const json& e, const Where& w, const Faults& ff, float* out) {
                        return readNumber(e, w, ff, range, out);
                    },
                    &(r.*m));
            }};
}

template <class T>
Field<T> textList(const char* name, std::vector<std::string> T::*m, size_t maxCount,
                  Need need = Optional, size_t maxLength = 256) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readList<std::string>(
                    v, at, f, maxCount, std::nullopt,
                    [=](const json& e, const Where& w, const Faults& ff, std::string* out) {
                        return readText(e, w, ff, maxLength, out);
                    },
                    &(r.*m));
            }};
}

// A nested record (a plain member or an optional one, which is set when the key is there).
template <class T, class U>
Field<T> record(const char* name, U T::*m, const Schema<U>& (*schema)(), Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readRecord(v, at, f, schema(), &(r.*m));
            }};
}
template <class T, class U>
Field<T> record(const char* name, std::optional<U> T::*m, const Schema<U>& (*schema)(),
                Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                U u;
                if (readRecord(v, at, f, schema(), &u)) r.*m = std::move(u);
            }};
}

// A list of records; an entry that is not an object is a fault.
template <class T, class U>
Field<T> recordList(const char* name, std::vector<U> T::*m, const Schema<U>& (*schema)(),
                    size_t maxCount, Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readList<U>(
                    v, at, f, maxCount, std::nullopt,
                    [=](const json& e, const Where& w, const Faults& ff, U* out) {
                        return readRecord(e, w, ff, schema(), out);
                    },
                    &(r.*m));
            }};
}

// An object whose fields are read into the same record (a group of fields under one key).
template <class T>
Field<T> group(const char* name, const Schema<T>& (*schema)(), Need need = Optional) {
    return {name, need == Required, [=](const json& v, const Where& at, const Faults& f, T& r) {
                readRecord(v, at, f, schema(), &r);
            }};
}

// A field with its own reading.
template <class T>
Field<T> custom(const char* name,
                std::function<void(const json&, const Where&, const Faults&, T&)> fn,
                Need need = Optional) {
    return {name, need == Required, std::move(fn)};
}

// A near name of the table for a misspelt key ("" when none is close).
std::string nearestName(const std::string& key, const std::vector<const char*>& names);

template <class T>
bool readRecord(const json& obj, const Where& at, const Faults& f, const Schema<T>& schema,
                T* rec) {
    if (!obj.is_object()) return f.add(at, "not an object"), false;
    bool ok = true;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const Field<T>* field = nullptr;
        for (const Field<T>& fd : schema)
            if (it.key() == fd.name) field = &fd;
        if (!field) {
            std::vector<const char*> names;
            for (const Field<T>& fd : schema) names.push_back(fd.name);
            const std::string near = nearestName(it.key(), names);
            f.add(at.key(it.key()), near.empty()
                                        ? "unknown field"
                                        : "unknown field (did you mean \"" + near + "\"?)");
            ok = false;
            continue;
        }
        field->read(*it, at.key(it.key()), f, *rec);
    }
    for (const Field<T>& fd : schema)
        if (fd.required && !obj.contains(fd.name)) {
            f.add(at.key(fd.name), "missing");
            ok = false;
        }
    return ok;
}

// Reads an object of named entries ("points", "bases") into a map; names must be non-empty.
template <class E, class ReadEntry>
void readNamed(const json& v, const Where& at, const Faults& f, size_t maxCount,
               ReadEntry readEntry, std::map<std::string, E>* out) {
    if (!v.is_object()) return f.add(at, "not an object");
    if (v.size() > maxCount)
        return f.add(at,
                     std::to_string(v.size()) + " entries, at most " + std::to_string(maxCount));
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key().empty() || it.key().size() > 128) {
            f.add(at, "an entry's name is empty or longer than 128 characters");
            continue;
        }
        E e{};
        if (readEntry(*it, at.key(it.key()), f, &e)) (*out)[it.key()] = std::move(e);
    }
}

// Parses the text into a document, adding a fault for every key given twice in one object
// (the document keeps the last value). Text that is not JSON throws the library's parse error.
json parseChecked(const std::string& text, const Faults& f);

// Reads a whole data file's text into rec against its table. Text that is not JSON, or cannot be
// read, is one fault naming the file and its kind ("level file", "price file"); a root that is
// not an object is a fault too. True when no fault was added.
template <class T>
bool readDataFile(const std::string& text, const std::string& name, const char* kind,
                  const Schema<T>& schema, T* rec, std::vector<std::string>* faults) {
    const size_t before = faults->size();
    const Faults out(name, faults);
    try {
        const json root = parseChecked(text, out);
        if (!root.is_object())
            out.add(Where(), "the file is not a JSON object");
        else
            readRecord(root, Where(), out, schema, rec);
    } catch (const json::exception& e) {
        faults->push_back(name + ": not a JSON " + kind + ": " + jsonFaultText(e));
    } catch (const std::exception& e) {
        faults->push_back(name + ": cannot be read: " + e.what());
    }
    return faults->size() == before;
}

}  // namespace dm::levelschema
