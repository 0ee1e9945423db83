#pragma once
// Interface layouts as data. A layout file (data/ui/NAME.json) describes a tree of canvas
// elements; the loader checks the whole file first and builds nothing from a file it refuses.
// After loading, code finds elements by path ("TopUiBar/TimerBox/gameTime", relative to the
// layout's root) and binds clicks to members and texts and images to fields. Every fault
// (bad file, bad property, a binding to a missing path) is kept with the file, the element
// path and the reason; finish() says whether the layout can be used.
//
// File: one element object; the root may also name its style file ("style": "style.json",
// found next to the layout). An element:
//   name      string, required; unique among its siblings
//   rect      "fill" | {"fill": inset | [left, bottom, right, top]}
//             | {"anchor": A, "pivot": P, "pos": [x, y], "size": [w, h]}
//             | {"anchorMin": A, "anchorMax": A, "pivot": P, "pos": [x, y], "size": [w, h]}
//             A and P are [x, y] fractions or one of "top-left", "top", "top-right", "left",
//             "centre", "right", "bottom-left", "bottom", "bottom-right". Required unless the
//             element is a canvas.
//   active    bool (default true); applied by finish(), after the code has bound the tree
//   canvas    {"sortingOrder": n}
//   image     {"look", "sprite", "color", "fill": "horizontal"|"vertical"|"radial90"|
//              "radial180"|"radial360", "fillOrigin", "fillAmount", "clockwise",
//              "preserveAspect", "raycast", "coverScreen": drawn (and catching touches)
//              over the whole screen whatever the element's own rect, for a modal's backdrop
//              inside an area that shrinks}
//   text      {"string", "font", "size", "color", "align": "upper-left".."lower-right",
//              "bold", "bestFit": smallest size, "clip", "raycast", "samples": [strings]}
//             samples are the longest texts the code puts there: checks make sure they fit
//   button    {"look", "action", "caption", "captionSize", "captionColor", "interactable"};
//             the look gives the element's image (sprite, colour) and the caption's size,
//             colour and weight; a caption becomes a first child named NAME + "Text"
//   slider    {"min", "max", "value", "wholeNumbers", "interactable", "direction", "fill",
//              "handle"} (fill and handle: paths below this element)
//   scroll    {"content", "horizontal", "vertical", "clamped", "inertia", "deceleration"}
//   grid      {"cell", "spacing", "padding": [l, r, t, b], "constraint": "flexible"|
//              "columns"|"rows", "count", "align"}
//   group     {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}
//   blocker   true: catches every touch on its rect
//   modal     true: while shown, the elements before it under the same parent are hidden
//   joystick  {"name", "color", "radius", "deadZone", "handleSize", "base", "handle",
//              "handleColor"}
//   tweens    [{"kind": "alpha"|"position"|"scale"|"rotation", "from", "to", "duration",
//               "delay", "style": "once"|"loop"|"pingpong", "ease", "ignoreTimeScale"}]
//   children  [element...]
// An element may instead be {"include": "other.json"}: that file's root element goes there.
// Colours are a palette name from the style or [r, g, b(, a)] in 0..1.
//
// Style file: {"palette": {name: colour}, "fonts": {name: {"size", "bold"}},
//              "panels": {name: {"sprite", "color"}},
//              "buttons": {name: {"sprite", "color", "captionColor", "captionSize", "bold"}}}
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace eng {

class UIButton;

// One reason a layout cannot be used.
struct UiLayoutError {
    std::string file;    // layout or style file, relative to the content folder
    std::string path;    // element path ("BattleHud/TopUiBar"), or "" for the whole file
    std::string reason;  // what is wrong
    // "file: path: reason".
    std::string toString() const;
};

class UiLayout {
  public:
    // Loads a layout file of the content folder ("ui/hud.json") under parent (nullptr: a
    // root object of the current scene). A refused file builds nothing; see ok().
    static UiLayout load(const std::string& file, GameObject* parent = nullptr);
    // Loads a layout from text; name stands for the file in messages and includes and styles
    // are looked up in the content folder's "ui" folder.
    static UiLayout fromText(const std::string& text, const std::string& name,
                             GameObject* parent = nullptr);

    // Checks a layout file of the content folder without building anything; the faults.
    static std::vector<UiLayoutError> check(const std::string& file);

    UiLayout() = default;
    UiLayout(UiLayout&&) noexcept;
    UiLayout& operator=(UiLayout&&) noexcept;
    ~UiLayout();

    // The built root element, or nullptr when the file was refused.
    GameObject* root() const { return root_.get(); }
    // True while nothing has gone wrong (loading and every binding so far).
    bool ok() const { return errors_.empty(); }
    // Everything that went wrong so far.
    const std::vector<UiLayoutError>& errors() const { return errors_; }
    // The faults, one per line.
    std::string report() const;
    // The layout's file name as used in messages.
    const std::string& file() const { return file_; }

    // The element at a path below the root ("" is the root); records a fault when missing.
    GameObject* find(const std::string& path);
    // True when an element exists at that path (records nothing).
    bool has(const std::string& path) const;
    // A component of the element at path; records a fault when the element or the component
    // is missing.
    template <class T>
    T* get(const std::string& path) {
        GameObject* go = find(path);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) fail(path, "has no " + typeName(typeid(T)) + " to bind");
        return c;
    }
    // Adds a component to the element at path (nullptr and a fault when the path is missing).
    template <class T>
    T* add(const std::string& path) {
        GameObject* go = find(path);
        return go ? go->AddComponent<T>() : nullptr;
    }
    // Points a field at the element's component (or at the element itself for GameObject).
    template <class T>
    bool bind(const std::string& path, Ref<T>& field) {
        if constexpr (std::is_same_v<T, GameObject>) {
            field = find(path);
        } else {
            field = get<T>(path);
        }
        return bool(field);
    }
    // Adds a click handler to the button at path; returns the button.
    UIButton* onClick(const std::string& path, std::function<void()> fn);
    // A click on the button at path calls a member of target (nothing once target is gone).
    template <class C>
    UIButton* onClick(const std::string& path, C* target, void (C::*member)()) {
        Ref<C> ref(target);
        return onClick(path, [ref, member] {
            if (ref) (ref.get()->*member)();
        });
    }
    // Sends the action texts of the button at path to a dispatcher.
    UIButton* dispatch(const std::string& path, std::function<void(const std::string&)> fn);
    // Records a fault of the code's own (a binding the code cannot make).
    void fail(const std::string& path, const std::string& reason);

    // Applies the elements' "active" flags and returns ok(). A layout that is not ok is left
    // as it is: the caller destroys root() and goes to a safe state.
    bool finish();

    // A component kind the game adds to the format: an element property named key builds it
    // from its JSON value; the function returns "" or the reason the value is refused. When
    // go is nullptr the value is only checked.
    using ComponentBuilder =
        std::function<std::string(GameObject* go, const nlohmann::json& value)>;
    static void registerComponent(const std::string& key, ComponentBuilder build);
    // Forgets one of the game's component kinds.
    static void unregisterComponent(const std::string& key);

    // Paths of every element below root, "A/B/C" (for checks that walk every layout).
    std::vector<std::string> paths() const;
    // The sample texts the file gives for the text at path (empty when none).
    const std::vector<std::string>& textSamples(const std::string& path) const;

  private:
    static std::string typeName(const std::type_info& t);
    void index(GameObject* go, const std::string& path);

    std::string file_;
    Ref<GameObject> root_;
    std::map<std::string, Ref<GameObject>> byPath_;
    std::vector<Ref<GameObject>> hidden_;
    std::map<std::string, std::vector<std::string>> samples_;
    std::vector<UiLayoutError> errors_;
    friend struct UiLayoutBuilder;
};

}  // namespace eng
