// Interface layouts read from files: the tree they build with its style, includes and
// deferred hiding, binding by path, and the faults that refuse a file or a binding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Paths.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Written as style.json for each test. Layouts refer to these entries by name, and entries may
// refer to the palette in turn: the card look takes its colour from ink, which resolves to (0.1,
// 0.2, 0.3, 1).
const char* kStyle = R"({
  "palette": {"ink": [0.1, 0.2, 0.3, 1], "gold": [1, 0.8, 0, 1]},
  "fonts": {"title": {"size": 48, "bold": true}},
  "panels": {"card": {"sprite": "panel", "color": "ink"}},
  "buttons": {"primary": {"sprite": "button", "color": "gold", "captionColor": "ink",
                          "captionSize": 30, "bold": true}}
})";

// Gives each test its own content folder on disk, since layouts, styles and includes are found
// through the process-wide content directory.
struct LayoutTest : ::testing::Test {
    World world;
    fs::path dir;
    LayoutTest() {
        Input::setScreenSize(1920, 1080);
        world.addModule(std::make_unique<InputModule>());
        world.addModule(std::make_unique<UiSystem>());
        // The process id and the test name keep runs in parallel from sharing a folder. It is
        // emptied first, because an id can come round again after a run that did not clean up.
        dir = fs::temp_directory_path() /
              ("dm_layout_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "ui");
        setContentDir(dir.string());
        write("style.json", kStyle);
    }
    ~LayoutTest() override {
        setContentDir("");
        // The factory registered by one of the tests captures a local variable of that test, so it
        // must not outlive it.
        UiLayout::unregisterComponent("marker");
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right after.
        std::ofstream(dir / "ui" / name) << text;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.f / 60.f);
    }
};

// The tree shared by the larger tests. It includes extra.json, so a test has to write that file
// before loading this one. The root carries a canvas in place of a rect.
const char* kPanel = R"({
  "name": "Panel", "style": "style.json", "canvas": {"sortingOrder": 3},
  "children": [
    {"name": "Card", "rect": {"anchor": "top-right", "pivot": [1, 1], "pos": [-10, -20],
                              "size": [400, 300]},
     "image": {"look": "card"},
     "children": [
       {"name": "Title", "rect": {"fill": [10, 0, 10, 0]},
        "text": {"string": "HELLO", "font": "title", "color": "gold", "align": "upper-left"}},
       {"name": "Ok", "rect": {"anchor": "bottom", "size": [200, 80], "pos": [0, 40]},
        "button": {"look": "primary", "action": "OkPressed", "caption": "OK"},
        "children": [{"name": "Dot", "rect": {"anchor": "top-right", "size": [20, 20]},
                      "image": {"sprite": "circle", "raycast": false},
                      "tweens": [{"kind": "alpha", "from": 1, "to": 0.2, "duration": 0.5,
                                  "style": "pingpong"}],
                      "active": false}]},
       {"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 20]},
        "image": {"color": [0, 0, 0, 0.5]},
        "slider": {"interactable": false, "fill": "Fill", "value": 0.25},
        "children": [{"name": "Fill", "rect": "fill",
                      "image": {"color": "gold", "fill": "radial360", "fillOrigin": 2}}]}
     ]},
    {"include": "extra.json"}
  ]
})";

TEST_F(LayoutTest, BuildsTheTreeWithItsStyleIncludesAndHidesOnlyAtFinish) {
    write("panel.json", kPanel);
    write("extra.json", R"({"name": "Extra", "rect": "fill", "image": {"look": "card"},
                            "active": false})");
    UiLayout l = UiLayout::load("ui/panel.json");
    ASSERT_TRUE(l.ok()) << l.report();
    ASSERT_NE(l.root(), nullptr);
    EXPECT_EQ(l.root()->GetComponent<Canvas>()->sortingOrder, 3);

    // Paths start below the root, so this is Card and not Panel/Card. The sprite and colour
    // checked next come from the look in the style, not from the layout itself.
    auto* card = l.get<UIImage>("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->sprite, "panel");
    EXPECT_EQ(card->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    RectTransform* rt = RectTransform::of(card->gameObject());
    // A named anchor sets both corners to the same point, so the size is absolute and not
    // stretched with the parent.
    EXPECT_EQ(rt->anchorMin, glm::vec2(1, 1));
    EXPECT_EQ(rt->anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rt->pivot, glm::vec2(1, 1));
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(-10, -20));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(400, 300));
    // The fill margins are taken from the 400 x 300 card: 400 - 10 - 10 = 380 wide, and the full
    // 300 high.
    EXPECT_EQ(RectTransform::of(l.find("Card/Title"))->rectSize(), glm::vec2(380, 300));

    auto* title = l.get<UIText>("Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "HELLO");
    EXPECT_EQ(title->fontSize, 48.f);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(title->color, glm::vec4(1, 0.8f, 0, 1));

    // The button look gives the image and the caption, which comes before declared children.
    auto* ok = l.get<UIButton>("Card/Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->actionText, "OkPressed");
    auto* okImg = ok->gameObject()->GetComponent<UIImage>();
    EXPECT_EQ(okImg->sprite, "button");
    EXPECT_EQ(ok->graphic(), okImg);
    // The caption is an element the layout does not declare. Its name is the button's own with
    // Text added, so code can reach it by path: Ok gives OkText.
    auto* caption = l.get<UIText>("Card/Ok/OkText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(ok->transform()->children()[0]->gameObject(), caption->gameObject());
    EXPECT_EQ(caption->text, "OK");
    EXPECT_EQ(caption->fontSize, 30.f);
    // The caption takes captionColor, ink, while the look's gold is meant for the button image.
    EXPECT_EQ(caption->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));

    auto* slider = l.get<UISlider>("Card/Bar");
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->interactable);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The layout names the fill by a path relative to the slider, and it must resolve to the child
    // that is built after its parent is declared.
    EXPECT_EQ(slider->fillRect.get(), RectTransform::of(l.find("Card/Bar/Fill")));
    auto* fill = l.get<UIImage>("Card/Bar/Fill");
    EXPECT_EQ(fill->fillMethod, UIImage::FillMethod::Radial360);
    EXPECT_EQ(fill->fillOrigin, 2);

    auto* tw = l.get<TweenAlpha>("Card/Ok/Dot");
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->style, UITweener::Style::PingPong);
    EXPECT_FLOAT_EQ(tw->to, 0.2f);

    // Included files sit where they are named, under their own root name.
    GameObject* extra = l.find("Extra");
    ASSERT_NE(extra, nullptr);
    // The included root hangs directly from the element that names the file, with no wrapper
    // between, so its path is simply Extra.
    EXPECT_EQ(extra->transform()->parent(), l.root()->transform());

    // Hidden elements stay up until the code has bound them.
    EXPECT_TRUE(l.find("Card/Ok/Dot")->activeSelf());
    // Applies the inactive flags from the layout and from the included file alike, and leaves
    // elements without the flag up.
    EXPECT_TRUE(l.finish());
    EXPECT_FALSE(l.find("Card/Ok/Dot")->activeSelf());
    EXPECT_FALSE(extra->activeSelf());
    EXPECT_TRUE(l.find("Card")->activeSelf());
}

TEST_F(LayoutTest, BindsFieldsClicksAndActionsByPath) {
    write("panel.json", kPanel);
    write("extra.json", R"({"name": "Extra", "rect": "fill"})");
    UiLayout l = UiLayout::load("ui/panel.json");
    ASSERT_TRUE(l.ok()) << l.report();

    Ref<UIText> title;
    Ref<GameObject> card;
    // The type of the reference decides what is bound: a component on the element, or the element
    // itself.
    EXPECT_TRUE(l.bind("Card/Title", title));
    EXPECT_TRUE(l.bind("Card", card));
    EXPECT_EQ(title->text, "HELLO");

    struct Target : Behaviour {
        int presses = 0;
        void press() { ++presses; }
    };
    Target* target = GameObject::Create("Target")->AddComponent<Target>();
    std::string sent;
    // Two handlers go on the same button: a member function on a target, and a function that
    // receives the button's action text. One tap must run both.
    l.onClick("Card/Ok", target, &Target::press);
    l.dispatch("Card/Ok", [&](const std::string& a) { sent = a; });
    ASSERT_TRUE(l.finish()) << l.report();

    frame();
    EXPECT_TRUE(UiSystem::get().tap(l.get<UIButton>("Card/Ok")));
    // Extra frames after the tap show that the click arrives once and is not repeated.
    frame(3);
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(sent, "OkPressed");

    // A click after the target is gone does nothing.
    world.destroyImmediate(target->gameObject());
    // There is nothing to compare here: the check is that invoking the click with its target
    // destroyed returns normally. The string captured by the other handler is still in scope.
    l.get<UIButton>("Card/Ok")->invokeClick();
}

// Failed lookups do not stop the test at once; each returns false or null and adds an error, and
// finish then refuses on the strength of that list.
TEST_F(LayoutTest, ABindingToAMissingPathOrComponentIsAFaultWithFileAndPath) {
    write("panel.json", kPanel);
    write("extra.json", R"({"name": "Extra", "rect": "fill", "active": false})");
    UiLayout l = UiLayout::load("ui/panel.json");
    ASSERT_TRUE(l.ok()) << l.report();
    Ref<UIText> missing;
    // Misspelt on purpose, so the path leads nowhere.
    EXPECT_FALSE(l.bind("Card/Titel", missing));
    // This element exists but holds a text and no button, which is a different fault from a
    // missing path.
    EXPECT_EQ(l.get<UIButton>("Card/Title"), nullptr);
    // The slider element has no button either, so there is nothing to attach the handler to.
    EXPECT_EQ(l.dispatch("Card/Bar", [](const std::string&) {}), nullptr);
    EXPECT_FALSE(l.finish());
    // One error for each failed lookup, in call order; finish adds none of its own.
    ASSERT_EQ(l.errors().size(), 3u) << l.report();
    EXPECT_EQ(l.errors()[0].toString(), "ui/panel.json: Card/Titel: no element at this path");
    EXPECT_NE(l.errors()[1].toString().find("ui/panel.json: Card/Title: has no eng::UIButton"),
              std::string::npos);
    // A refused finish leaves the flags alone: the caller throws the tree away.
    EXPECT_TRUE(l.find("Extra")->activeSelf());
}

TEST_F(LayoutTest, GameComponentKindsAreBuiltAndChecked) {
    int built = 0;
    // The callback answers with an empty string to accept the value, or with a reason that the
    // report puts after the element path and the property name.
    UiLayout::registerComponent("marker", [&](GameObject* go, const nlohmann::json& v) {
        if (!v.is_string()) return std::string("must be a string");
        // The object may be null, when the value is to be checked without building, so both the
        // count and the tag depend on it.
        if (go) ++built, go->tag = v.get<std::string>();
        return std::string();
    });
    UiLayout good = UiLayout::fromText(
        R"({"name": "R", "rect": "fill", "children": [{"name": "A", "rect": "fill", "marker": "x"}]})",
        "ui/t.json");
    ASSERT_TRUE(good.ok()) << good.report();
    // The count rises just for calls that carry an object, so it stays at one even if the value is
    // also checked beforehand.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(good.find("A")->tag, "x");
    UiLayout bad = UiLayout::fromText(R"({"name": "R", "rect": "fill", "marker": 3})", "ui/t.json");
    // The whole report is compared: the given file name, the path R, the property with the
    // callback's reason, and a line break at the end.
    EXPECT_EQ(bad.report(), "ui/t.json: R: marker must be a string\n");
}

// One faulty layout with the message it must cause. The message is searched for inside the report,
// so it may be cut short, as in the row for a bad choice.
struct Refusal {
    const char* what;
    const char* layout;
    const char* expected;  // one line of the report
};

// Messages start with the file and path where the fault lies. A child without a name is reported
// on its parent, as it has no path of its own. Several rows depend on file names: the layout is
// stored as t.json, so including t.json is a cycle, while nope.json and gone.json must not exist.
const Refusal kRefusals[] = {
    {"malformed JSON", R"({"name": "R", "rect": "fill",)", "ui/t.json: malformed JSON"},
    {"unknown element property", R"({"name": "R", "rect": "fill", "colour": [1, 1, 1]})",
     "ui/t.json: R: unknown property \"colour\""},
    {"unknown element type",
     R"({"name": "R", "rect": "fill", "children": [{"name": "A", "rect": "fill", "spinner": {}}]})",
     "ui/t.json: R/A: unknown property \"spinner\""},
    {"unknown property in a part", R"({"name": "R", "rect": "fill", "image": {"colr": [1, 0, 0]}})",
     "ui/t.json: R: unknown property \"image.colr\""},
    {"wrong type", R"({"name": "R", "rect": {"anchor": "top", "size": "big"}})",
     "ui/t.json: R: rect.size must be [x, y]"},
    {"wrong type of a flag", R"({"name": "R", "rect": "fill", "active": 1})",
     "ui/t.json: R: active must be true or false, not a number"},
    {"bad choice", R"({"name": "R", "rect": "fill", "text": {"align": "middle"}})",
     "ui/t.json: R: text.align \"middle\" is not one of"},
    {"missing name", R"({"name": "R", "rect": "fill", "children": [{"rect": "fill"}]})",
     "ui/t.json: R: name is required"},
    {"missing rect", R"({"name": "R", "children": [{"name": "A"}]})",
     "ui/t.json: R/A: rect is required"},
    {"duplicate names",
     R"({"name": "R", "rect": "fill", "children": [{"name": "A", "rect": "fill"},
                                                    {"name": "A", "rect": "fill"}]})",
     "ui/t.json: R: two children are named \"A\""},
    {"palette colour the style lacks",
     R"({"name": "R", "style": "style.json", "rect": "fill", "image": {"color": "teal"}})",
     "ui/t.json: R: image.color names colour \"teal\" that the style does not have"},
    {"button look the style lacks",
     R"({"name": "R", "style": "style.json", "rect": "fill", "button": {"look": "huge"}})",
     "ui/t.json: R: button.look names button look \"huge\" that the style does not have"},
    {"colour name without a style", R"({"name": "R", "rect": "fill", "text": {"color": "ink"}})",
     "ui/t.json: R: text.color names colour \"ink\" but the layout has no style"},
    {"missing style file", R"({"name": "R", "style": "nope.json", "rect": "fill"})",
     "ui/t.json: R: included file ui/nope.json is missing or not a regular file"},
    {"missing include", R"({"name": "R", "rect": "fill", "children": [{"include": "gone.json"}]})",
     "ui/t.json: R: included file ui/gone.json is missing or not a regular file"},
    {"include of itself", R"({"name": "R", "rect": "fill", "children": [{"include": "t.json"}]})",
     "ui/t.json: R: includes ui/t.json inside itself"},
    {"slider fill not below", R"({"name": "R", "rect": "fill", "slider": {"fill": "Nothing"}})",
     "ui/t.json: R: slider.fill \"Nothing\" is not an element below it"},
    {"bad tween", R"({"name": "R", "rect": "fill", "tweens": [{"kind": "spin"}]})",
     "ui/t.json: R: tweens[0].kind \"spin\" is not one of alpha, position, scale, rotation"},
    {"fault in an included file",
     R"({"name": "R", "rect": "fill", "children": [{"include": "bad.json"}]})",
     "ui/bad.json: R/B: unknown property \"sise\""},
};

TEST_F(LayoutTest, RefusedFilesBuildNothingAndSayFilePathAndReason) {
    // Needed by the last row, whose fault has to be reported under this file's name and with the
    // path R/B, not under the file that includes it.
    write("bad.json", R"({"name": "B", "rect": "fill", "sise": 3})");
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        write("t.json", r.layout);
        // Counted before loading and compared after a frame, so an object left over from a partly
        // built tree would show up.
        const size_t before = world.objects().size();
        UiLayout l = UiLayout::load("ui/t.json");
        EXPECT_FALSE(l.ok());
        EXPECT_EQ(l.root(), nullptr);
        EXPECT_FALSE(l.finish());
        EXPECT_NE(l.report().find(r.expected), std::string::npos) << l.report();
        frame();
        EXPECT_EQ(world.objects().size(), before);
    }
}

TEST_F(LayoutTest, AMissingOrNonRegularFileIsRefused) {
    EXPECT_EQ(UiLayout::load("ui/none.json").report(),
              "ui/none.json: the file is missing or not a regular file\n");
    // A folder with a fitting name exists at the path, so a plain existence test would not be
    // enough to refuse it.
    fs::create_directories(dir / "ui" / "folder.json");
    EXPECT_FALSE(UiLayout::load("ui/folder.json").ok());
}

TEST_F(LayoutTest, AFaultyStyleFileIsRefusedWithItsOwnName) {
    // Replaces the good style from the fixture with one that has four separate faults. Each must
    // appear in the report, so reading has to go on after the first.
    write("style.json", R"({"palette": {"ink": "black"}, "fonts": {"big": {"bold": true}},
                            "buttons": {"b": {"sprite": 3}}, "cursor": {}})");
    // The layout is sound by itself, and its name places the style beside it: ui/t.json with
    // style.json gives ui/style.json.
    UiLayout l =
        UiLayout::fromText(R"({"name": "R", "style": "style.json", "rect": "fill"})", "ui/t.json");
    const std::string r = l.report();
    EXPECT_NE(r.find("ui/style.json: palette: ink must be [r, g, b, a]"), std::string::npos) << r;
    EXPECT_NE(r.find("ui/style.json: fonts/big: size is required"), std::string::npos) << r;
    EXPECT_NE(r.find("ui/style.json: buttons/b: sprite must be a string"), std::string::npos) << r;
    // A fault at the top level has no section to name, so the message follows the file name
    // directly.
    EXPECT_NE(r.find("ui/style.json: unknown property \"cursor\""), std::string::npos) << r;
}

}  // namespace
