/*
 * Turns JSON layout text into a tree of game objects with UI components and keeps an index from
 * element path to object. The same walk over the JSON runs twice: a first pass creates no objects
 * and collects faults, and a second pass builds the tree if the first found none. Typed readers
 * note each key they are asked for, so leftover keys can be reported as unknown. Parsed files and
 * styles are cached for both passes, and elements hold pointers into those caches. Afterwards
 * callers reach elements by path; failed lookups join the same fault list, and finish() then
 * switches off the elements marked inactive.
 */
#include "platform/ui/UiLayout.h"

#include <cxxabi.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/kits/Joystick.h"
#include "platform/os/Paths.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIGridLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputBlocker.h"
#include "platform/ui/UIModal.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace eng {

using json = nlohmann::json;

// Joins file, element path and reason with colons, as in "ui/menu.json: Menu/Play: rect is
// required". The path is left out when it is empty, which is the case for faults that concern a
// whole file.
std::string UiLayoutError::toString() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + reason;
}

namespace {

// Property key to builder for components registered from outside. A function-local static is
// created on first use, so a registration made while other statics are being initialised still
// finds a live map.
std::map<std::string, UiLayout::ComponentBuilder>& registry() {
    static std::map<std::string, UiLayout::ComponentBuilder> r;
    return r;
}

// Named looks shared by the layouts.
struct Style {
    struct Font {
        float size = 14.f;
        bool bold = false;
    };
    struct Panel {
        std::string sprite;
        glm::vec4 color{1.f};
    };
    struct Button {
        std::string sprite = "button";
        glm::vec4 color{1.f};
        glm::vec4 captionColor{0.f, 0.f, 0.f, 1.f};
        float captionSize = 40.f;
        bool bold = true;
    };
    // Palette entries are plain numbers, while the looks below hold colours already resolved from
    // it. The palette therefore has to be filled before the looks are read.
    std::map<std::string, glm::vec4> palette;
    std::map<std::string, Font> fonts;
    std::map<std::string, Panel> panels;
    std::map<std::string, Button> buttons;
};

// The style an element draws on, or an empty one; looks found in it stay valid while it does.
const Style& styleOr(const Style* style) {
    // Callers take a map out of the result before look() tests for a missing style, so a null
    // style must still give a real object. It is static because the reference outlives the call.
    static const Style none;
    return style ? *style : none;
}

// Fractions of the parent's box with x to the right and y up, so "top-left" is (0, 1) and
// "bottom-right" is (1, 0).
const std::map<std::string, glm::vec2>& namedPoints() {
    static const std::map<std::string, glm::vec2> m = {
        {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
        {"left", {0, 0.5f}},     {"centre", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
        {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}}};
    return m;
}

// Spelling in the JSON to the value it stands for. The map is sorted, so messages built by
// choices() list the spellings in alphabetical order.
template <class E>
using Names = std::map<std::string, E>;

const Names<TextAnchor>& alignNames() {
    static const Names<TextAnchor> m = {
        {"upper-left", TextAnchor::UpperLeft},       {"upper-center", TextAnchor::UpperCenter},
        {"upper-right", TextAnchor::UpperRight},     {"middle-left", TextAnchor::MiddleLeft},
        {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
        {"lower-left", TextAnchor::LowerLeft},       {"lower-center", TextAnchor::LowerCenter},
        {"lower-right", TextAnchor::LowerRight}};
    return m;
}

// The words carry their article because callers append them to "..., not ". The default branch
// serves the integer, unsigned and floating kinds alike.
std::string typeOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Comma-separated keys for messages: for the tween styles it gives "loop, once, pingpong". It also
// accepts namedPoints(), whose map has the same shape.
template <class E>
std::string choices(const Names<E>& names) {
    std::string s;
    for (auto& [k, v] : names) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// Keeps the trailing slash so that a relative name can be appended directly: "ui/menu.json" gives
// "ui/". A name without a slash gives an empty string, and the appended name then stands alone.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// Reads one layout (with its includes and styles), first to check it, then to build it.
struct UiLayoutBuilder {
    // A non-null text replaces reading the root file from disk; file then serves as its name for
    // messages and relative references. With checkOnly set, the run ends after the first pass.
    static UiLayout run(const std::string& file, const std::string* text, GameObject* parent,
                        bool checkOnly = false);

    explicit UiLayoutBuilder(UiLayout& o) : out(o) {}

    UiLayout& out;
    bool build = false;  // false: check only
    // readFile() hands out addresses of these values and the walk holds them while includes and
    // styles add more entries. That works because a std::map does not move its elements on
    // insertion.
    std::map<std::string, json> docs;
    // Where::style and the pointers returned by look() point into these entries, so a style must
    // not be erased or replaced during a run.
    std::map<std::string, Style> styles;
    // The chain of files being walked now, outermost first. It is a stack and not a list of files
    // seen, so one file may be included several times side by side.
    std::vector<std::string> including;

    // The context handed down the walk. Children inherit the style from here, and each element
    // extends its own copy of the path.
    struct Where {
        std::string file;
        std::string path;  // element path for messages
        const Style* style = nullptr;
    };

    // Silent in the build pass, because that pass reads the same JSON and would repeat what the
    // check pass recorded. Faults that must count in both passes are pushed to errors_ directly.
    void fail(const Where& w, const std::string& reason) {
        if (!build) out.errors_.push_back({w.file, w.path, reason});
    }

    // The parsed file (cached); nullptr (with a fault) when it cannot be read or parsed.
    const json* readFile(const std::string& file, const Where& from, const std::string* text) {
        // The cache is asked before text is looked at, so text matters only on the first read of
        // its name. Later reads of that name, in the build pass too, get the same parsed document.
        // Failed reads are not cached and report again each time.
        auto it = docs.find(file);
        if (it != docs.end()) return &it->second;
        std::string body;
        if (text) {
            body = *text;
        } else {
            namespace fs = std::filesystem;
            const std::string full = contentPath(file);
            std::error_code ec;
            // The error_code form keeps a file system error from throwing; it simply counts as not
            // being a regular file. Directories are turned away here as well.
            if (!fs::is_regular_file(full, ec)) {
                // run() passes an empty Where for the root file, so the fault is filed under the
                // file itself. Otherwise it is filed under the file and element that asked for it.
                out.errors_.push_back(
                    {from.file.empty() ? file : from.file, from.path,
                     (from.file.empty() ? std::string("the file") : "included file " + file) +
                         " is missing or not a regular file"});
                return nullptr;
            }
            std::ifstream in(full, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            if (!in.good() && !in.eof()) {
                out.errors_.push_back({file, "", "cannot be read"});
                return nullptr;
            }
            // An empty file gives an empty body, which the parser below rejects as malformed JSON.
            body = ss.str();
        }
        // With exceptions off, a syntax fault comes back as a discarded value instead of unwinding
        // through the walk.
        json j = json::parse(body, nullptr, false);
        if (j.is_discarded()) {
            // Parse again with exceptions for the position of the fault.
            std::string why = "malformed JSON";
            try {
                json again = json::parse(body);
            } catch (const json::parse_error& e) {
                why = std::string("malformed JSON: ") + e.what();
            }
            out.errors_.push_back({file, "", why});
            return nullptr;
        }
        // Returns the address of the cached copy, since the local j ends with this call.
        return &(docs[file] = std::move(j));
    }

    // ---------------------------------------------------------------- typed reads
    struct Props {
        // Typed access to one JSON object. The object is held by reference and must outlive the
        // reader. The readers leave the target untouched when a key is absent and return true only
        // when they stored a value, so callers set defaults first and read over them.
        UiLayoutBuilder& b;
        const json& j;
        Where w;
        std::string prefix;  // "image." for messages
        // Keys that were asked for, present or not; done() compares the object with this set.
        std::set<std::string> known;

        Props(UiLayoutBuilder& b, const json& j, Where w, std::string prefix)
            : b(b), j(j), w(std::move(w)), prefix(std::move(prefix)) {}

        // Puts the group in front of the key, so "color" inside an image is reported as
        // "image.color".
        void bad(const std::string& key, const std::string& what) {
            b.fail(w, prefix + key + " " + what);
        }
        // The key is marked before the lookup and before its type is examined. A value of the
        // wrong type is thus reported for its type and not a second time as an unknown property.
        const json* value(const std::string& key) {
            known.insert(key);
            auto it = j.find(key);
            return it == j.end() ? nullptr : &*it;
        }
        bool num(const std::string& key, float& v) {
            const json* x = value(key);
            if (!x) return false;
            // bad() returns nothing, so the comma expression reports the fault and then yields
            // false. The other readers use the same form.
            if (!x->is_number()) return bad(key, "must be a number, not " + typeOf(*x)), false;
            double d = x->get<double>();
            if (!std::isfinite(d)) return bad(key, "must be finite"), false;
            v = float(d);
            return true;
        }
        // Needs a JSON integer: 2 is accepted, while 2.0 is a floating value and is refused.
        bool integer(const std::string& key, int& v) {
            const json* x = value(key);
            if (!x) return false;
            if (!x->is_number_integer())
                return bad(key, "must be a whole number, not " + typeOf(*x)), false;
            v = x->get<int>();
            return true;
        }
        bool boolean(const std::string& key, bool& v) {
            const json* x = value(key);
            if (!x) return false;
            if (!x->is_boolean())
                return bad(key, "must be true or false, not " + typeOf(*x)), false;
            v = x->get<bool>();
            return true;
        }
        bool str(const std::string& key, std::string& v) {
            const json* x = value(key);
            if (!x) return false;
            if (!x->is_string()) return bad(key, "must be a string, not " + typeOf(*x)), false;
            v = x->get<std::string>();
            return true;
        }
        // The size is tested before anything is written, so out needs room for hi values. Entries
        // past the given size keep what the caller put there, which is how defaults for optional
        // parts work. On failure the first values may already be overwritten, so callers use out
        // only after true.
        static bool numbers(const json& x, size_t lo, size_t hi, float* out) {
            if (!x.is_array() || x.size() < lo || x.size() > hi) return false;
            for (size_t i = 0; i < x.size(); ++i) {
                if (!x[i].is_number() || !std::isfinite(x[i].get<double>())) return false;
                out[i] = x[i].get<float>();
            }
            return true;
        }
        bool vec2(const std::string& key, glm::vec2& v) {
            const json* x = value(key);
            if (!x) return false;
            float f[2];
            if (!numbers(*x, 2, 2, f)) return bad(key, "must be [x, y]"), false;
            v = {f[0], f[1]};
            return true;
        }
        bool vec3(const std::string& key, glm::vec3& v) {
            const json* x = value(key);
            if (!x) return false;
            // The third value stays 0 when two are given: [10, 20] reads as (10, 20, 0).
            float f[3] = {0, 0, 0};
            if (!numbers(*x, 2, 3, f)) return bad(key, "must be [x, y] or [x, y, z]"), false;
            v = {f[0], f[1], f[2]};
            return true;
        }
        bool vec4(const std::string& key, glm::vec4& v) {
            const json* x = value(key);
            if (!x) return false;
            float f[4];
            if (!numbers(*x, 4, 4, f)) return bad(key, "must be four numbers"), false;
            v = {f[0], f[1], f[2], f[3]};
            return true;
        }
        // An anchor or pivot: [x, y] or a named point.
        bool point(const std::string& key, glm::vec2& v) {
            const json* x = value(key);
            if (!x) return false;
            if (x->is_string()) {
                auto it = namedPoints().find(x->get<std::string>());
                if (it == namedPoints().end())
                    return bad(key, "\"" + x->get<std::string>() + "\" is not a point (" +
                                        choices(namedPoints()) + ")"),
                           false;
                v = it->second;
                return true;
            }
            float f[2];
            if (!numbers(*x, 2, 2, f)) return bad(key, "must be [x, y] or a named point"), false;
            v = {f[0], f[1]};
            return true;
        }
        // A string is looked up in the palette of the style in force; an array gives the numbers
        // directly. Naming a colour without a style, or one the palette lacks, is a fault and
        // leaves v as it was.
        bool colour(const std::string& key, glm::vec4& v) {
            const json* x = value(key);
            if (!x) return false;
            if (x->is_string()) {
                const std::string n = x->get<std::string>();
                if (!w.style)
                    return bad(key, "names colour \"" + n + "\" but the layout has no style"),
                           false;
                auto it = w.style->palette.find(n);
                if (it == w.style->palette.end())
                    return bad(key, "names colour \"" + n + "\" that the style does not have"),
                           false;
                v = it->second;
                return true;
            }
            // Alpha starts at 1, so [1, 0, 0] reads as opaque red (1, 0, 0, 1).
            float f[4] = {0, 0, 0, 1};
            if (!numbers(*x, 3, 4, f))
                return bad(key, "must be a palette name or [r, g, b, a]"), false;
            v = {f[0], f[1], f[2], f[3]};
            return true;
        }
        // Goes through str(), so a value that is not a string is reported there, and a string
        // outside the map is reported with the accepted spellings.
        template <class E>
        bool choice(const std::string& key, const Names<E>& names, E& v) {
            std::string s;
            if (!str(key, s)) return false;
            auto it = names.find(s);
            if (it == names.end())
                return bad(key, "\"" + s + "\" is not one of " + choices(names)), false;
            v = it->second;
            return true;
        }
        // Works for fonts, panels and buttons alike. Null covers an absent key as well as the
        // reported faults, so callers go on with their own defaults. The result points into the
        // cached style and is not a copy.
        template <class M>
        const typename M::mapped_type* look(const std::string& key, const M& looks,
                                            const char* kind) {
            std::string s;
            if (!str(key, s)) return nullptr;
            if (!w.style)
                return bad(key, "names " + std::string(kind) + " \"" + s +
                                    "\" but the layout has no style"),
                       nullptr;
            auto it = looks.find(s);
            if (it == looks.end())
                return bad(key, "names " + std::string(kind) + " \"" + s +
                                    "\" that the style does not have"),
                       nullptr;
            return &it->second;
        }
        // Reports every key that nothing read.
        void done() {
            // This has to run after the last read of the object; a key read later would be
            // reported as unknown although it is valid.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!known.count(it.key()))
                    b.fail(w, "unknown property \"" + prefix + it.key() + "\"");
        }
    };

    bool requireObject(const json& j, const Where& w, const std::string& what) {
        if (j.is_object()) return true;
        fail(w, what + " must be an object, not " + typeOf(j));
        return false;
    }

    // ---------------------------------------------------------------- style
    const Style* style(const std::string& file, const Where& from) {
        auto it = styles.find(file);
        if (it != styles.end()) return &it->second;
        const json* j = readFile(file, from, nullptr);
        if (!j) return nullptr;
        Style s;
        Where w{file, "", nullptr};
        if (!requireObject(*j, w, "a style file")) return nullptr;
        Props top(*this, *j, w, "");
        // The palette is taken by key ahead of the looks, so its position in the file does not
        // matter.
        if (const json* p = top.value("palette")) {
            if (requireObject(*p, {file, "palette", nullptr}, "palette"))
                for (auto c = p->begin(); c != p->end(); ++c) {
                    // colour() reads by key from an object, so each palette entry is wrapped in a
                    // small object of its own. That object must live as long as the reader below
                    // it.
                    json one = json::object({{c.key(), c.value()}});
                    Props pp(*this, one, {file, "palette", nullptr}, "");
                    glm::vec4 v;
                    // Strings are turned away here because this reader has no style, and colour()
                    // would answer that the layout has none, which would mislead.
                    if (c.value().is_string())
                        pp.bad(c.key(), "must be [r, g, b, a] (palette colours are numbers)");
                    else if (pp.colour(c.key(), v))
                        s.palette[c.key()] = v;
                }
        }
        w.style = &s;  // looks may name palette colours
        // Runs one section of looks: each entry gets its own reader and path, such as
        // "fonts/title", then fn reads the known keys and done() reports the rest. An absent
        // section is simply skipped.
        auto section = [&](const char* name, auto fn) {
            if (const json* sec = top.value(name)) {
                if (!requireObject(*sec, {file, name, nullptr}, name)) return;
                for (auto e = sec->begin(); e != sec->end(); ++e) {
                    // The looks point at the local style that is still being filled. Only its
                    // palette is used through this pointer, and that is complete by now.
                    Where ew{file, std::string(name) + "/" + e.key(), &s};
                    if (!requireObject(e.value(), ew, "a look")) continue;
                    Props p(*this, e.value(), ew, "");
                    fn(e.key(), p);
                    p.done();
                }
            }
        };
        section("fonts", [&](const std::string& n, Props& p) {
            Style::Font f;
            if (!p.num("size", f.size)) p.bad("size", "is required");
            p.boolean("bold", f.bold);
            s.fonts[n] = f;
        });
        section("panels", [&](const std::string& n, Props& p) {
            Style::Panel l;
            p.str("sprite", l.sprite);
            p.colour("color", l.color);
            s.panels[n] = l;
        });
        section("buttons", [&](const std::string& n, Props& p) {
            Style::Button l;
            p.str("sprite", l.sprite);
            p.colour("color", l.color);
            p.colour("captionColor", l.captionColor);
            p.num("captionSize", l.captionSize);
            p.boolean("bold", l.bold);
            s.buttons[n] = l;
        });
        top.done();
        // The local style is moved into the cache, and the address given out is that of the cached
        // entry. The pointers to the local one are not read after this.
        return &(styles[file] = std::move(s));
    }

    // ---------------------------------------------------------------- element
    struct Pending {  // references resolved once the children exist
        Ref<UISlider> slider;
        Ref<UIScrollView> scroll;
        std::string fill, handle, content;
        float value = 0.f;
        // Tells a value of 0 that was given from no value at all.
        bool hasValue = false;
    };

    // Builds (or checks) one element; returns it when built.
    GameObject* element(const json& j, Where w, GameObject* parent, const std::string& bindPath,
                        bool isRoot) {
        if (!requireObject(j, w, "an element")) return nullptr;
        // An including element is replaced by the root of the other file, so it needs neither a
        // name nor a rect of its own.
        if (j.contains("include")) return include(j, w, parent, bindPath, isRoot);

        Props p(*this, j, w, "");
        std::string name;
        // str() also returns false for a name of the wrong type and has then reported it, so only
        // an absent name is reported here. The placeholder "?" keeps the paths in later messages
        // readable.
        if (!p.str("name", name)) {
            if (!j.contains("name")) fail(w, "name is required");
            name = "?";
        } else if (name.empty() || name.find('/') != std::string::npos) {
            fail(w, "name must be non-empty and without '/'");
        }
        w.path = w.path.empty() ? name : w.path + "/" + name;
        // The reader copied w when it was constructed, so the longer path has to be handed to it.
        // The same goes for the style below.
        p.w = w;
        // The root is indexed under an empty path, and its direct children under their bare names
        // without a leading slash.
        const std::string myPath = isRoot ? "" : (bindPath.empty() ? name : bindPath + "/" + name);

        if (isRoot) {
            std::string styleFile;
            if (p.str("style", styleFile)) {
                // Style names are relative to the folder of the layout that names them:
                // "common.json" in "ui/menu.json" means "ui/common.json".
                w.style = style(folderOf(w.file) + styleFile, w);
                p.w = w;
            }
        }

        GameObject* go = nullptr;
        // The object is attached to its parent before its components are added. A null parent
        // leaves the root unattached.
        if (build) {
            go = GameObject::Create(name);
            if (parent) go->transform()->SetParent(parent->transform(), false);
        }

        // canvas
        bool isCanvas = false;
        // A canvas may do without a rect. The flag is set even when the canvas value is malformed,
        // so that fault does not bring a second one about the rect.
        if (const json* c = p.value("canvas")) {
            isCanvas = true;
            Where cw = w;
            if (requireObject(*c, cw, "canvas")) {
                Props cp(*this, *c, w, "canvas.");
                int order = 0;
                cp.integer("sortingOrder", order);
                cp.done();
                if (go) go->AddComponent<Canvas>()->sortingOrder = order;
            }
        }
        // rect
        if (const json* r = p.value("rect")) {
            rect(*r, w, go);
        } else if (!isCanvas) {
            fail(w, "rect is required");
        }

        UIImage* img = nullptr;
        // The image comes before the button, which takes it as its target graphic. The button's
        // look is passed in so that an image without a sprite or colour of its own uses that of
        // the look.
        if (const json* x = p.value("image")) img = image(*x, w, go, buttonLook(j, w));
        if (const json* x = p.value("text")) text(*x, w, go, myPath);
        if (const json* x = p.value("button")) button(*x, w, go, img, name, myPath);
        Pending pending;
        if (const json* x = p.value("slider")) slider(*x, w, go, pending);
        if (const json* x = p.value("scroll")) scroll(*x, w, go, pending);
        if (const json* x = p.value("grid")) grid(*x, w, go);
        if (const json* x = p.value("group")) group(*x, w, go);
        // False is accepted and adds nothing, the same as leaving the key out; modal works
        // likewise.
        if (const json* x = p.value("blocker")) {
            if (!x->is_boolean())
                fail(w, "blocker must be true or false, not " + typeOf(*x));
            else if (go && x->get<bool>())
                go->AddComponent<UIInputBlocker>();
        }
        if (const json* x = p.value("modal")) {
            if (!x->is_boolean())
                fail(w, "modal must be true or false, not " + typeOf(*x));
            else if (go && x->get<bool>())
                go->AddComponent<UIModal>();
        }
        if (const json* x = p.value("joystick")) joystick(*x, w, go);
        if (const json* x = p.value("tweens")) tweens(*x, w, go);
        // Registered builders run in both passes, with a null object in the check pass, so they
        // must accept null and still examine the JSON. A returned reason counts as a fault in the
        // check pass only. The JSON may belong to a temporary copy and is gone after the run in
        // any case, so a builder must not keep a reference to it. Asking for the key also marks it
        // known; a key nobody registered ends up as an unknown property.
        for (auto& [key, fn] : registry()) {
            if (const json* x = p.value(key)) {
                std::string why = fn(go, *x);
                if (!why.empty()) fail(w, key + " " + why);
            }
        }

        // The state is only noted here: an inactive element goes on the hidden list below and
        // stays active until finish().
        bool active = true;
        p.boolean("active", active);
        if (const json* kids = p.value("children")) {
            if (!kids->is_array()) {
                fail(w, "children must be an array, not " + typeOf(*kids));
            } else {
                // Sibling names must differ because paths are built from them, and a second child
                // of the same name would replace the first in the index.
                std::set<std::string> names;
                // A button "Play" with a caption creates a child "PlayText" by itself, so that
                // name is taken before the listed children are looked at.
                if (auto b = j.find("button");
                    b != j.end() && b->is_object() && b->contains("caption"))
                    names.insert(name + "Text");  // the caption's own child
                for (const json& k : *kids) {
                    // An empty result means the name could not be determined. The comparison is
                    // skipped then, and the walk into the child reports what is wrong with it.
                    std::string kn = childName(k, w);
                    if (!kn.empty() && !names.insert(kn).second)
                        fail(w, "two children are named \"" + kn + "\"");
                    element(k, w, go, myPath, false);
                }
            }
        }
        // Marks the key known so that a misplaced style gives only the more precise message below
        // and not an unknown property too.
        if (!isRoot) p.known.insert("style");
        p.done();
        if (!isRoot && j.contains("style")) fail(w, "only the root element names a style");

        // Must follow the children, since slider and scroll references name objects that exist
        // only after the loop above.
        resolve(pending, w, go);
        if (go) {
            out.index(go, myPath);
            if (!active) out.hidden_.push_back(go);
        }
        return go;
    }

    // The name an element will have (included files: their root's name).
    std::string childName(const json& k, const Where& w) {
        if (!k.is_object()) return "";
        if (k.contains("include") && k["include"].is_string()) {
            const std::string f = folderOf(w.file) + k["include"].get<std::string>();
            auto it = docs.find(f);
            const json* d = it != docs.end() ? &it->second : nullptr;
            if (!d) {
                // readFile() writes to errors_ directly, so the list is saved and put back.
                // Otherwise an unreadable include would be reported twice, here and by include().
                std::vector<UiLayoutError> keep = out.errors_;
                d = readFile(f, w, nullptr);
                out.errors_ = keep;  // reported where the include is built
            }
            if (d && d->is_object() && d->contains("name") && (*d)["name"].is_string())
                return (*d)["name"].get<std::string>();
            return "";
        }
        if (k.contains("name") && k["name"].is_string()) return k["name"].get<std::string>();
        return "";
    }

    // Continues the walk in another file, keeping the parent, bind path and root flag. The
    // included root takes the place of the including element.
    GameObject* include(const json& j, const Where& w, GameObject* parent,
                        const std::string& bindPath, bool isRoot) {
        Props p(*this, j, w, "");
        std::string f;
        if (!p.str("include", f)) return nullptr;
        // Nothing else has been read, so a further key beside "include" is reported as unknown; an
        // include cannot override properties of the included root.
        p.done();
        const std::string file = folderOf(w.file) + f;
        // Compares with the files that are open now. If a.json includes b.json and b.json includes
        // a.json, the second a.json is refused, which ends the recursion.
        for (const std::string& open : including)
            if (open == file) {
                fail(w, "includes " + file + " inside itself");
                return nullptr;
            }
        const json* d = readFile(file, w, nullptr);
        if (!d) return nullptr;
        including.push_back(file);
        // Messages name the included file but keep the element path of the includer. The style is
        // inherited from there unless the included file sets its own.
        Where iw{file, w.path, w.style};
        // An included file may name its own style.
        if (d->is_object() && d->contains("style") && (*d)["style"].is_string())
            iw.style = style(folderOf(file) + (*d)["style"].get<std::string>(), iw);
        GameObject* go = elementOf(*d, iw, parent, bindPath, isRoot);
        // Removed again so that a sibling may include the same file.
        including.pop_back();
        return go;
    }

    // An included file's root: an element that may name a style.
    GameObject* elementOf(const json& d, Where w, GameObject* parent, const std::string& bindPath,
                          bool isRoot) {
        if (!d.is_object() || !d.contains("style")) return element(d, w, parent, bindPath, isRoot);
        json copy = d;
        copy.erase("style");
        return element(copy, w, parent, bindPath, isRoot);
    }

    void rect(const json& r, const Where& w, GameObject* go) {
        RectTransform* rt = go ? RectTransform::of(go) : nullptr;
        if (r.is_string()) {
            if (r.get<std::string>() != "fill") {
                fail(w, "rect \"" + r.get<std::string>() + "\" is not \"fill\" or an object");
            } else if (rt) {
                // The string form is shorthand for a fill without insets.
                rt->stretch(0, 0, 0, 0);
            }
            return;
        }
        if (!requireObject(r, w, "rect")) return;
        Props p(*this, r, w, "rect.");
        if (const json* f = p.value("fill")) {
            float in[4] = {0, 0, 0, 0};
            // One number is the inset for the four sides: 8 means [8, 8, 8, 8]. An array lists
            // left, bottom, right and top in the order stretch() receives them.
            if (f->is_number()) {
                in[0] = in[1] = in[2] = in[3] = f->get<float>();
            } else if (!Props::numbers(*f, 4, 4, in)) {
                p.bad("fill", "must be an inset or [left, bottom, right, top]");
            }
            for (const char* k : {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size"})
                if (r.contains(k)) p.bad(k, "cannot go with rect.fill");
            p.done();
            if (rt) rt->stretch(in[0], in[1], in[2], in[3]);
            return;
        }
        // Defaults put the pivot in the middle at offset 0. The anchors must still be given,
        // because their absence is reported below.
        glm::vec2 amin{0.5f}, amax{0.5f}, pivot{0.5f}, pos{0.f}, size{0.f};
        // A single anchor sets both corners. The other form needs anchorMin and anchorMax
        // together; mixing the two forms or giving half of the pair is a fault.
        const bool one = p.point("anchor", amin);
        if (one) amax = amin;
        const bool hasMin = p.point("anchorMin", amin), hasMax = p.point("anchorMax", amax);
        if (one && (hasMin || hasMax)) p.bad("anchor", "cannot go with anchorMin/anchorMax");
        if (!one && hasMin != hasMax) p.bad(hasMin ? "anchorMax" : "anchorMin", "is required");
        if (!one && !hasMin && !hasMax) p.bad("anchor", "is required (or rect.fill)");
        p.point("pivot", pivot);
        p.vec2("pos", pos);
        // Equal anchors leave nothing to derive a size from, so it is required; with separate
        // anchors it may be left out and is 0. The contains() test keeps a malformed size from
        // being reported as absent too.
        if (!p.vec2("size", size) && amin == amax && !r.contains("size"))
            p.bad("size", "is required for a fixed-size box");
        p.done();
        if (rt) {
            // place() is given a single anchor, so the upper corner goes in through setAnchors()
            // afterwards.
            rt->place(amin, pivot, pos, size);
            rt->setAnchors(amin, amax);
        }
    }

    // The look a button names, when the style has it (its image defaults).
    const Style::Button* buttonLook(const json& j, const Where& w) {
        auto it = j.find("button");
        if (it == j.end() || !it->is_object() || !w.style) return nullptr;
        auto l = it->find("look");
        if (l == it->end() || !l->is_string()) return nullptr;
        auto f = w.style->buttons.find(l->get<std::string>());
        return f == w.style->buttons.end() ? nullptr : &f->second;
    }

    // Sprite and colour are layered: the button's look first, then the panel look over it, then
    // the image's own keys. With a button look and a "color" key, the sprite comes from the look
    // and the colour from the image.
    UIImage* image(const json& j, const Where& w, GameObject* go, const Style::Button* btn) {
        if (!requireObject(j, w, "image")) return nullptr;
        Props p(*this, j, w, "image.");
        std::string sprite;
        glm::vec4 color{1.f};
        if (btn) {
            sprite = btn->sprite;
            color = btn->color;
        }
        if (auto* l = p.look("look", styleOr(w.style).panels, "panel look")) {
            sprite = l->sprite;
            color = l->color;
        }
        p.str("sprite", sprite);
        p.colour("color", color);
        UIImage::FillMethod fm = UIImage::FillMethod::Horizontal;
        static const Names<UIImage::FillMethod> fills = {
            {"horizontal", UIImage::FillMethod::Horizontal},
            {"vertical", UIImage::FillMethod::Vertical},
            {"radial90", UIImage::FillMethod::Radial90},
            {"radial180", UIImage::FillMethod::Radial180},
            {"radial360", UIImage::FillMethod::Radial360}};
        p.choice("fill", fills, fm);
        int origin = 0;
        p.integer("fillOrigin", origin);
        float amount = 1.f;
        // The presence of the key is remembered, since fillAmount 1 given in the file is not the
        // same as no fillAmount: the setter is called only in the first case.
        const bool hasAmount = p.num("fillAmount", amount);
        bool clockwise = true, preserve = false, raycast = true, cover = false;
        p.boolean("clockwise", clockwise);
        p.boolean("preserveAspect", preserve);
        p.boolean("raycast", raycast);
        p.boolean("coverScreen", cover);
        p.done();
        // The return for the check pass comes after all reads and done(), so that both passes look
        // at the same keys. The other component readers follow this order.
        if (!go) return nullptr;
        auto* img = go->AddComponent<UIImage>();
        img->sprite = sprite;
        img->color = color;
        img->fillMethod = fm;
        img->fillOrigin = origin;
        img->fillClockwise = clockwise;
        img->preserveAspect = preserve;
        img->raycastTarget = raycast;
        img->coversScreen = cover;
        if (hasAmount) img->setFillAmount(amount);
        return img;
    }

    // Size and bold start from the named font and can be overridden one by one, so a font of size
    // 30 with "bold" set to true keeps the 30.
    void text(const json& j, const Where& w, GameObject* go, const std::string& path) {
        if (!requireObject(j, w, "text")) return;
        Props p(*this, j, w, "text.");
        std::string s;
        float size = 14.f;
        bool bold = false;
        if (auto* f = p.look("font", styleOr(w.style).fonts, "font")) {
            size = f->size;
            bold = f->bold;
        }
        p.str("string", s);
        p.num("size", size);
        glm::vec4 color{1.f};
        p.colour("color", color);
        TextAnchor align = TextAnchor::MiddleCenter;
        p.choice("align", alignNames(), align);
        p.boolean("bold", bold);
        float bestFit = 0.f;
        // Giving the key switches fitting on, and its number becomes the smallest size.
        const bool fit = p.num("bestFit", bestFit);
        bool clip = true, raycast = false;
        p.boolean("clip", clip);
        p.boolean("raycast", raycast);
        // Sample strings are not put on the component. They are stored by path for textSamples(),
        // and only when the element is built.
        std::vector<std::string> samples;
        if (const json* x = p.value("samples")) {
            bool good = x->is_array();
            if (good)
                for (const json& e : *x) good = good && e.is_string();
            if (!good)
                p.bad("samples", "must be an array of strings");
            else
                for (const json& e : *x) samples.push_back(e.get<std::string>());
        }
        p.done();
        // Tested on the final value, so a size taken from a font is covered as well as one given
        // here. Zero is refused too.
        if (size <= 0.f) p.bad("size", "must be above 0");
        if (!go) return;
        auto* t = go->AddComponent<UIText>();
        t->text = s;
        t->fontSize = size;
        t->color = color;
        t->alignment = align;
        t->bold = bold;
        t->bestFit = fit;
        if (fit) t->bestFitMinSize = bestFit;
        t->clipOverflow = clip;
        t->raycastTarget = raycast;
        if (!samples.empty()) out.samples_[path] = std::move(samples);
    }

    void button(const json& j, const Where& w, GameObject* go, UIImage* img,
                const std::string& name, const std::string& path) {
        if (!requireObject(j, w, "button")) return;
        Props p(*this, j, w, "button.");
        // A copy of the look, so the caption overrides below change this button and not the shared
        // style. Without a named look, the defaults of Style::Button apply.
        Style::Button look;
        const Style::Button* l = p.look("look", styleOr(w.style).buttons, "button look");
        if (l) look = *l;
        std::string action, caption;
        p.str("action", action);
        p.str("caption", caption);
        p.num("captionSize", look.captionSize);
        p.colour("captionColor", look.captionColor);
        bool interactable = true;
        p.boolean("interactable", interactable);
        p.done();
        if (!go) return;
        // An element without an image gets one with the look's sprite and colour, so the button
        // has a target graphic. An image from the element's own key has already taken the look in
        // image().
        if (!img) {
            img = go->AddComponent<UIImage>();
            img->sprite = look.sprite;
            img->color = look.color;
        }
        // A UIButton already on the object is reused and not added twice.
        UIButton* b = go->GetComponent<UIButton>();
        if (!b) b = go->AddComponent<UIButton>();
        b->targetGraphic = img;
        b->actionText = action;
        b->interactable = interactable;
        // The caption becomes a child that fills the button. button() runs before the children are
        // walked, so it is created ahead of the listed ones.
        if (!caption.empty()) {
            GameObject* cap = GameObject::Create(name + "Text");
            cap->transform()->SetParent(go->transform(), false);
            RectTransform::of(cap)->stretch(0, 0, 0, 0);
            auto* t = cap->AddComponent<UIText>();
            t->text = caption;
            t->fontSize = look.captionSize;
            t->alignment = TextAnchor::MiddleCenter;
            t->bold = look.bold;
            t->color = look.captionColor;
            // The caption is indexed like a listed child: the button "menu/Play" gives
            // "menu/Play/PlayText", and a root button "Play" gives just "PlayText".
            out.index(cap, (path.empty() ? "" : path + "/") + cap->name);
        }
    }

    // The range and flags go on the component at once. The value and the fill and handle paths
    // wait in pend, because they are applied after the children exist.
    void slider(const json& j, const Where& w, GameObject* go, Pending& pend) {
        if (!requireObject(j, w, "slider")) return;
        Props p(*this, j, w, "slider.");
        float lo = 0.f, hi = 1.f;
        p.num("min", lo);
        p.num("max", hi);
        pend.hasValue = p.num("value", pend.value);
        bool whole = false, interactable = true;
        p.boolean("wholeNumbers", whole);
        p.boolean("interactable", interactable);
        static const Names<UISlider::Direction> dirs = {
            {"left-to-right", UISlider::Direction::LeftToRight},
            {"right-to-left", UISlider::Direction::RightToLeft},
            {"bottom-to-top", UISlider::Direction::BottomToTop},
            {"top-to-bottom", UISlider::Direction::TopToBottom}};
        UISlider::Direction d = UISlider::Direction::LeftToRight;
        p.choice("direction", dirs, d);
        p.str("fill", pend.fill);
        p.str("handle", pend.handle);
        p.done();
        if (!go) return;
        auto* s = go->AddComponent<UISlider>();
        s->minValue = lo;
        s->maxValue = hi;
        s->wholeNumbers = whole;
        s->interactable = interactable;
        s->direction = d;
        pend.slider = s;
    }

    void scroll(const json& j, const Where& w, GameObject* go, Pending& pend) {
        if (!requireObject(j, w, "scroll")) return;
        Props p(*this, j, w, "scroll.");
        bool h = true, v = true, clamped = true, inertia = true;
        float dec = 0.135f;
        // The content is mandatory because a scroll view needs an element to move. The name is
        // only stored here and is looked up in resolve().
        if (!p.str("content", pend.content)) p.bad("content", "is required");
        p.boolean("horizontal", h);
        p.boolean("vertical", v);
        p.boolean("clamped", clamped);
        p.boolean("inertia", inertia);
        p.num("deceleration", dec);
        p.done();
        if (!go) return;
        auto* s = go->AddComponent<UIScrollView>();
        s->horizontal = h;
        s->vertical = v;
        s->movementType = clamped ? UIScrollView::MovementType::Clamped
                                  : UIScrollView::MovementType::Unrestricted;
        s->inertia = inertia;
        s->decelerationRate = dec;
        pend.scroll = s;
    }

    // Slider and scroll references point below their element.
    void resolve(Pending& pend, const Where& w, GameObject* go) {
        // Walks down from the element one name at a time: "Area/Fill" looks for "Area" among the
        // direct children and then for "Fill" among those of "Area". An empty path means no
        // reference and is no fault.
        auto below = [&](const std::string& rel, const char* what) -> RectTransform* {
            if (rel.empty()) return nullptr;
            if (!go) return nullptr;
            Transform* t = go->transform();
            std::stringstream ss(rel);
            std::string part;
            while (t && std::getline(ss, part, '/')) {
                Transform* next = nullptr;
                for (Transform* c : t->children())
                    if (c->gameObject()->name == part) next = c;
                t = next;
            }
            if (!t) {
                // Pushed directly because fail() is silent in the build pass, the only one with a
                // tree to search. run() looks at the list afterwards and drops the tree.
                out.errors_.push_back(
                    {w.file, w.path,
                     std::string(what) + " \"" + rel + "\" is not an element below it"});
                return nullptr;
            }
            return RectTransform::of(t->gameObject());
        };
        if (!build) {
            // Checked against the JSON: a path below must name children.
            return;
        }
        if (UISlider* s = pend.slider.get()) {
            s->fillRect = below(pend.fill, "slider.fill");
            s->handleRect = below(pend.handle, "slider.handle");
            // Applied after the range and both rects are in place. Without a value in the file,
            // the slider is set to the value it already has.
            s->setValue(pend.hasValue ? pend.value : s->value());
        }
        if (UIScrollView* s = pend.scroll.get()) s->content = below(pend.content, "scroll.content");
    }

    void grid(const json& j, const Where& w, GameObject* go) {
        if (!requireObject(j, w, "grid")) return;
        Props p(*this, j, w, "grid.");
        glm::vec2 cell{100.f}, spacing{0.f};
        glm::vec4 padding{0.f};
        p.vec2("cell", cell);
        p.vec2("spacing", spacing);
        p.vec4("padding", padding);
        // "columns" and "rows" say which count is fixed. The count is read and stored for
        // "flexible" as well.
        static const Names<UIGridLayout::Constraint> cons = {
            {"flexible", UIGridLayout::Constraint::Flexible},
            {"columns", UIGridLayout::Constraint::FixedColumnCount},
            {"rows", UIGridLayout::Constraint::FixedRowCount}};
        UIGridLayout::Constraint c = UIGridLayout::Constraint::Flexible;
        p.choice("constraint", cons, c);
        int count = 2;
        p.integer("count", count);
        TextAnchor align = TextAnchor::UpperLeft;
        p.choice("align", alignNames(), align);
        p.done();
        if (!go) return;
        auto* g = go->AddComponent<UIGridLayout>();
        g->cellSize = cell;
        g->spacing = spacing;
        g->padding = padding;
        g->constraint = c;
        g->constraintCount = count;
        g->childAlignment = align;
    }

    void group(const json& j, const Where& w, GameObject* go) {
        if (!requireObject(j, w, "group")) return;
        Props p(*this, j, w, "group.");
        // These defaults describe a group that changes nothing by itself: full alpha, input
        // allowed, parent groups respected.
        float alpha = 1.f;
        bool inter = true, blocks = true, ignore = false;
        p.num("alpha", alpha);
        p.boolean("interactable", inter);
        p.boolean("blocksRaycasts", blocks);
        p.boolean("ignoreParentGroups", ignore);
        p.done();
        if (!go) return;
        auto* g = go->AddComponent<UICanvasGroup>();
        g->alpha = alpha;
        g->interactable = inter;
        g->blocksRaycasts = blocks;
        g->ignoreParentGroups = ignore;
    }

    void joystick(const json& j, const Where& w, GameObject* go) {
        if (!requireObject(j, w, "joystick")) return;
        Props p(*this, j, w, "joystick.");
        // Name and sprites have defaults, so an empty object is enough to get a joystick.
        std::string name = "Joystick", base = "ring", handle = "circle";
        glm::vec4 color{1.f}, handleColor{1.f};
        float radius = 0.f, dead = 0.1f, handleSize = 0.4f;
        p.str("name", name);
        p.colour("color", color);
        p.num("radius", radius);
        p.num("deadZone", dead);
        p.num("handleSize", handleSize);
        p.str("base", base);
        p.str("handle", handle);
        p.colour("handleColor", handleColor);
        p.done();
        if (!go) return;
        auto* s = go->AddComponent<VirtualJoystick>();
        s->joystickName = name;
        s->color = color;
        s->radius = radius;
        s->deadZone = dead;
        s->handleSize = handleSize;
        s->baseSprite = base;
        s->handleSprite = handle;
        s->handleColor = handleColor;
    }

    // Each entry adds a component of its own, so one element can carry several tweens, for
    // instance one for alpha and one for scale.
    void tweens(const json& j, const Where& w, GameObject* go) {
        if (!j.is_array()) return fail(w, "tweens must be an array, not " + typeOf(j));
        for (size_t i = 0; i < j.size(); ++i) {
            const json& t = j[i];
            // The position in the array becomes part of the messages, as in "tweens[1].duration".
            // For an entry that is not an object, the trailing dot is cut off.
            const std::string prefix = "tweens[" + std::to_string(i) + "].";
            if (!t.is_object()) {
                fail(w, prefix.substr(0, prefix.size() - 1) + " must be an object");
                continue;
            }
            Props p(*this, t, w, prefix);
            std::string kind;
            if (!p.str("kind", kind)) p.bad("kind", "is required");
            static const Names<UITweener::Style> styles = {
                {"once", UITweener::Style::Once},
                {"loop", UITweener::Style::Loop},
                {"pingpong", UITweener::Style::PingPong}};
            static const Names<Ease> eases = {
                {"linear", Ease::Linear},      {"quadIn", Ease::QuadIn},
                {"quadOut", Ease::QuadOut},    {"quadInOut", Ease::QuadInOut},
                {"backOut", Ease::BackOut},    {"elasticOut", Ease::ElasticOut},
                {"bounceOut", Ease::BounceOut}};
            UITweener::Style style = UITweener::Style::Once;
            Ease ease = Ease::Linear;
            float duration = 1.f, delay = 0.f;
            // Tweens ignore the time scale unless the file says otherwise.
            bool realTime = true;
            p.choice("style", styles, style);
            p.choice("ease", eases, ease);
            p.num("duration", duration);
            p.num("delay", delay);
            p.boolean("ignoreTimeScale", realTime);
            UITweener* tw = nullptr;
            if (kind == "alpha") {
                float from = 1.f, to = 1.f;
                p.num("from", from);
                p.num("to", to);
                if (go) {
                    auto* a = go->AddComponent<TweenAlpha>();
                    a->from = from;
                    a->to = to;
                    tw = a;
                }
            } else if (kind == "position" || kind == "scale" || kind == "rotation") {
                // An omitted end takes the neutral value, 1 for scale and 0 for position and
                // rotation. A scale tween with only "from" set to [0, 0] runs from (0, 0, 0) to
                // (1, 1, 1), since two numbers leave z at 0.
                glm::vec3 from{kind == "scale" ? 1.f : 0.f}, to = from;
                p.vec3("from", from);
                p.vec3("to", to);
                if (go) {
                    if (kind == "position") {
                        auto* a = go->AddComponent<TweenPosition>();
                        a->from = from, a->to = to, tw = a;
                    } else if (kind == "scale") {
                        auto* a = go->AddComponent<TweenScale>();
                        a->from = from, a->to = to, tw = a;
                    } else {
                        auto* a = go->AddComponent<TweenRotation>();
                        a->from = from, a->to = to, tw = a;
                    }
                }
            } else if (!kind.empty()) {
                p.bad("kind", "\"" + kind + "\" is not one of alpha, position, scale, rotation");
            }
            p.done();
            // The shared settings go in through the base pointer, whatever the kind. It is null in
            // the check pass and for an unknown kind.
            if (tw) {
                tw->style = style;
                tw->method = ease;
                tw->duration = duration;
                tw->delay = delay;
                tw->ignoreTimeScale = realTime;
            }
        }
    }
};

UiLayout::UiLayout(UiLayout&&) noexcept = default;
UiLayout& UiLayout::operator=(UiLayout&&) noexcept = default;
UiLayout::~UiLayout() = default;

// Runs both passes on one builder, so the second reuses the parsed files and styles of the first.
// Faults in the first pass stop it before an object is created, and root_ is not set then.
UiLayout UiLayoutBuilder::run(const std::string& file, const std::string* text, GameObject* parent,
                              bool checkOnly) {
    UiLayout out;
    out.file_ = file;
    UiLayoutBuilder b(out);
    const json* d = b.readFile(file, {}, text);
    if (!d) return out;
    // The root file opens the chain, so an include that leads back to it is caught.
    b.including = {file};
    // No parent is passed because this pass creates nothing.
    b.element(*d, {file, "", nullptr}, nullptr, "", true);
    if (!out.errors_.empty() || checkOnly) return out;
    b.build = true;
    b.including = {file};
    GameObject* root = b.element(*d, {file, "", nullptr}, parent, "", true);
    out.root_ = root;
    if (!out.errors_.empty() && root) {
        // A reference inside the tree that only the built tree could check: build nothing.
        // Hidden at once (nothing of it wakes up), gone at the end of the frame.
        root->SetActive(false);
        World::current().destroy(root);
        out.root_ = nullptr;
        // The index, hidden list and samples refer to the tree being dropped, so they go with it.
        // The faults stay for the caller to read.
        out.byPath_.clear();
        out.hidden_.clear();
        out.samples_.clear();
    }
    return out;
}

UiLayout UiLayout::load(const std::string& file, GameObject* parent) {
    return UiLayoutBuilder::run(file, nullptr, parent);
}

// Walks the file and its includes without creating elements. References of sliders and scroll
// views are resolved only in a built tree, so they are not covered here.
std::vector<UiLayoutError> UiLayout::check(const std::string& file) {
    return UiLayoutBuilder::run(file, nullptr, nullptr, true).errors_;
}

// The name appears in messages and also sets the folder for relative references: with
// "ui/test.json", an include of "row.json" is read from "ui/row.json".
UiLayout UiLayout::fromText(const std::string& text, const std::string& name, GameObject* parent) {
    return UiLayoutBuilder::run(name, &text, parent);
}

// One line for each fault in the order they were recorded; empty when there are none.
std::string UiLayout::report() const {
    std::string s;
    for (const UiLayoutError& e : errors_) s += e.toString() + "\n";
    return s;
}

std::string UiLayout::typeName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates the buffer with malloc, so it has to be released with free after the
    // text is copied. On failure the raw name is used, and freeing a null pointer does nothing.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : t.name();
    std::free(d);
    return s;
}

// A path that is indexed again points to the later object.
void UiLayout::index(GameObject* go, const std::string& path) {
    byPath_[path] = go;
}

// An entry can remain while its reference is empty, so both are tested. Unlike find(), this
// records no fault and suits optional elements.
bool UiLayout::has(const std::string& path) const {
    auto it = byPath_.find(path);
    return it != byPath_.end() && it->second;
}

// A miss is recorded as well as returned as null, so bindings can be made one after another and
// judged together by finish(). The reason tells a wrong path from a layout that was not built.
GameObject* UiLayout::find(const std::string& path) {
    auto it = byPath_.find(path);
    if (it != byPath_.end() && it->second) return it->second.get();
    fail(path, root_ ? "no element at this path" : "the layout was not built");
    return nullptr;
}

// Returns null and drops fn when the path gives no button.
UIButton* UiLayout::onClick(const std::string& path, std::function<void()> fn) {
    UIButton* b = get<UIButton>(path);
    if (b) b->addOnClick(std::move(fn));
    return b;
}

// Sends the button's action text to fn. A button without such text is recorded as a fault but
// still gets the dispatcher and is returned. Assigning it replaces an earlier dispatcher.
UIButton* UiLayout::dispatch(const std::string& path, std::function<void(const std::string&)> fn) {
    UIButton* b = get<UIButton>(path);
    if (b) {
        if (b->actionText.empty()) fail(path, "the button has no action text to send");
        b->dispatcher = std::move(fn);
    }
    return b;
}

// Records in every case, unlike the builder's function of this name. The fault is filed under the
// layout's own file, also for elements that came from an include.
void UiLayout::fail(const std::string& path, const std::string& reason) {
    errors_.push_back({file_, path, reason});
}

// Call this after the bindings, since their faults count too. With a fault present it returns
// false and leaves the hidden elements active. The list is emptied at the end, so a second call
// does not switch off elements that have been shown since.
bool UiLayout::finish() {
    if (!ok()) return false;
    for (Ref<GameObject>& g : hidden_)
        if (g) g->SetActive(false);
    hidden_.clear();
    return true;
}

// Must happen before a layout that uses the key is loaded, or the key is reported as an unknown
// property. Registering a key again replaces its builder.
void UiLayout::registerComponent(const std::string& key, ComponentBuilder build) {
    registry()[key] = std::move(build);
}

// A key that is not registered is ignored.
void UiLayout::unregisterComponent(const std::string& key) {
    registry().erase(key);
}

// An element without samples gives a shared empty list, so the reference is valid either way. A
// found list belongs to this layout and must not be used after it is gone.
const std::vector<std::string>& UiLayout::textSamples(const std::string& path) const {
    static const std::vector<std::string> none;
    auto it = samples_.find(path);
    return it == samples_.end() ? none : it->second;
}

std::vector<std::string> UiLayout::paths() const {
    std::vector<std::string> out;
    // The root's empty path is skipped. References are not tested, so a path may be listed for
    // which has() returns false.
    for (auto& [p, g] : byPath_)
        if (!p.empty()) out.push_back(p);
    return out;
}

}  // namespace eng
