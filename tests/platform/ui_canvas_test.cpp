// The canvas tree: scaling to the screen, anchors and pivots, nesting with scale and
// rotation, drawing order, fills, texts, clipping and grid placement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/scene/World.h"
#include "platform/ui/ApproxTextMeasurer.h"
#include "platform/ui/CachedTextMeasurer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIGridLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

namespace {

// Checks the UI canvas by building small object trees in a real world, stepping frames and
// comparing boxes, draw commands and hit tests with numbers worked out by hand. The fixture hands
// its UI module to the world and keeps a raw pointer to it, so that pointer is good for as long as
// the world. Tests build a canvas, hang elements under it, call frame(), then read the draw list.
// Rects are placed in canvas units with y up, while expected boxes are in screen pixels with y
// down from the top-left. Scaling and text measuring are tested without a world.
struct CanvasTest : ::testing::Test {
    World world;
    UiSystem* ui = nullptr;
    CanvasTest() {
        Input::setScreenSize(1920, 1080);
        world.addModule(std::make_unique<InputModule>());
        ui = static_cast<UiSystem*>(world.addModule(std::make_unique<UiSystem>()));
    }
    // The screen size is kept outside the world, so a test that changes it would leak into the
    // next one without this reset.
    ~CanvasTest() override { Input::setScreenSize(1920, 1080); }
    // One step of 1/60 second; changes made to the tree after it show up in the draw list at the
    // next step, once the list has been read.
    void frame() { world.frame(1.f / 60.f); }

    static GameObject* canvas(const std::string& name, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // Ensures a RectTransform is present, since callers dereference GetComponent<RectTransform>()
    // without a check. The parent is set with false so the local values are kept rather than the
    // world position.
    static GameObject* element(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform::of(go);
        return go;
    }
    // The pivot is fixed at the middle, so pos moves the image's centre relative to the anchor:
    // anchor {0.5, 0.5} with pos {0, 0} centres it in the parent.
    static UIImage* image(const std::string& name, GameObject* parent, const glm::vec2& anchor,
                          const glm::vec2& pos, const glm::vec2& size) {
        GameObject* go = element(name, parent);
        go->GetComponent<RectTransform>()->place(anchor, glm::vec2(0.5f), pos, size);
        return go->AddComponent<UIImage>();
    }
    // Names in drawing order, back to front. Calling this counts as reading the draw list, which
    // makes the system build it.
    std::vector<std::string> drawnObjects() const {
        std::vector<std::string> out;
        for (const auto& c : ui->drawList().commands()) out.push_back(c.objectName);
        return out;
    }
};

// Boxes are x, y, width, height. The expectations are non-fatal, so a mismatch reports every wrong
// component along with the label of the case.
void expectBox(const glm::vec4& got, const glm::vec4& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << " component " << i;
}

}  // namespace

TEST(CanvasScale, GeometricMeanOfWidthAndHeightRatios) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // With match 0.5 the scale is the square root of the two ratios multiplied. For 2560x1080 that
    // is sqrt(4/3 * 1), about 1.155; for the portrait screen 0.5625 * 1.778 is 1, so the scale
    // stays 1 although neither side matches the reference.
    const Case cases[] = {
        {{1920, 1080}, 1.f},
        {{1280, 720}, 2.f / 3.f},
        {{2560, 1080}, std::sqrt(4.f / 3.f)},  // wider screen: between the two ratios
        {{3840, 2160}, 2.f},
        {{1080, 1920}, std::sqrt(0.5625f * (1920.f / 1080.f))},  // portrait
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::scaleFor(c.screen, {1920, 1080}, 0.5f), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y;
    // At the ends of the match range a single ratio counts: 2560 / 1920 = 4/3 for the width here,
    // 1080 / 1080 = 1 for the height below.
    EXPECT_NEAR(Canvas::scaleFor({2560, 1080}, {1920, 1080}, 0.f), 4.f / 3.f, 1e-4f)
        << "match 0 follows the width";
    EXPECT_NEAR(Canvas::scaleFor({2560, 1080}, {1920, 1080}, 1.f), 1.f, 1e-4f)
        << "match 1 follows the height";
}

TEST_F(CanvasTest, AnchorsAndPivotsOnThreeScreens) {
    GameObject* root = canvas("Canvas");
    struct Case {
        const char* name;
        void (*setup)(RectTransform&);
        // Expected top-left box for a W x H screen and scale s.
        glm::vec4 (*expect)(float W, float H, float s);
    };
    // Insets and offsets are in canvas units, hence the factor s, while W and H are already
    // pixels. The stretch insets run left, bottom, right, top: the box starts 40 below the top
    // edge and loses 20 + 40 of the height.
    const Case cases[] = {
        {"stretch with insets", [](RectTransform& r) { r.stretch(10, 20, 30, 40); },
         [](float W, float H, float s) {
             return glm::vec4(10 * s, 40 * s, W - 40 * s, H - 60 * s);
         }},
        {"top-right corner",
         [](RectTransform& r) {
             // The pivot is the rect's own top-right corner, placed 20 left of and 10 below the
             // screen corner. The left edge is therefore 20 + 200 = 220 units from the right side.
             r.place({1, 1}, {1, 1}, {-20, -10}, {200, 100});
         },
         [](float W, float, float s) { return glm::vec4(W - 220 * s, 10 * s, 200 * s, 100 * s); }},
        {"bottom-left corner",
         [](RectTransform& r) {
             // The bottom edge sits 15 above the screen's bottom, so the top of the 50-high box is
             // 65 above it.
             r.place({0, 0}, {0, 0}, {5, 15}, {300, 50});
         },
         [](float, float H, float s) { return glm::vec4(5 * s, H - 65 * s, 300 * s, 50 * s); }},
        {"centre, offset right",
         [](RectTransform& r) {
             // The centre moves 100 right and half the width is 200, which puts the left edge at W
             // / 2 - 100.
             r.place({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
         },
         [](float W, float H, float s) {
             return glm::vec4(W / 2 - 100 * s, H / 2 - 100 * s, 400 * s, 200 * s);
         }},
        {"top edge, pivot at its top",
         [](RectTransform& r) {
             r.place({0.5f, 1}, {0.5f, 1}, {0, -30}, {600, 80});
         },
         [](float W, float, float s) {
             return glm::vec4(W / 2 - 300 * s, 30 * s, 600 * s, 80 * s);
         }},
        {"bottom strip stretched sideways",
         [](RectTransform& r) {
             r.setAnchors({0, 0}, {1, 0});
             r.pivot = {0.5f, 0};
             r.anchoredPosition = {0, 0};
             // On a stretched axis sizeDelta is added to the distance between the anchors: -100
             // makes the strip 100 narrower than the screen, and the middle pivot splits that into
             // 50 on either side. On y the anchors coincide, so 120 is the height itself.
             r.sizeDelta = {-100, 120};
         },
         [](float W, float H, float s) {
             return glm::vec4(50 * s, H - 120 * s, W - 100 * s, 120 * s);
         }},
    };
    const glm::vec2 screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}};
    // The elements are created once and kept through all screen sizes, so the loop below also
    // proves that rects follow a resize. Case names double as object names and must stay unique,
    // because both lookups go by name.
    for (const Case& c : cases) {
        GameObject* go = element(c.name, root);
        c.setup(*go->GetComponent<RectTransform>());
        go->AddComponent<UIImage>();
    }
    for (glm::vec2 scr : screens) {
        Input::setScreenSize(int(scr.x), int(scr.y));
        // The expected boxes use the canvas's own factor, so this test covers placement; the value
        // of the factor is covered by the CanvasScale test.
        float s = root->GetComponent<Canvas>()->scaleFactor();
        frame();
        for (const Case& c : cases) {
            std::string what = std::string(c.name) + " at " + std::to_string(int(scr.x));
            glm::vec4 want = c.expect(scr.x, scr.y, s);
            // The rect is checked twice, as computed by the transform and as recorded in the draw
            // command, so a mistake in either step shows up separately.
            GameObject* go = GameObject::Find(c.name);
            expectBox(go->GetComponent<RectTransform>()->screenRect(), want, what);
            const UiDrawCommand* cmd = ui->drawList().findByObject(c.name);
            ASSERT_NE(cmd, nullptr) << what;
            expectBox(cmd->rect, want, what + " (drawn)");
        }
    }
}

TEST_F(CanvasTest, NestedRectsFollowTheirParentsScaleAndRotation) {
    GameObject* root = canvas("Canvas");
    GameObject* panel = element("panel", root);
    // On the 1920x1080 screen the centred panel spans x 560 to 1360 and y 340 to 740, so its right
    // half starts at x 960.
    panel->GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    GameObject* half = element("rightHalf", panel);
    auto* hr = half->GetComponent<RectTransform>();
    hr->setAnchors({0.5f, 0}, {1, 1});
    // Zero size delta means the rect is exactly the area between its anchors, here 400x400.
    hr->sizeDelta = {0, 0};
    half->AddComponent<UIImage>();

    // No frame has run yet: screenRect() has to answer from the current transforms, here and after
    // the scale change below.
    expectBox(hr->screenRect(), {960, 340, 400, 400}, "plain");
    // Halving about the centre (960, 540) leaves a 400x200 panel from y 440, and its right half
    // becomes 200x200.
    panel->transform()->setLocalScale({0.5f, 0.5f, 1});
    expectBox(hr->screenRect(), {960, 440, 200, 200}, "scaled about the panel's pivot");
    panel->transform()->setLocalScale({1, 1, 1});

    // A quarter turn counter-clockwise takes the right half above the centre.
    panel->transform()->setLocalEulerAngles({0, 0, 90});
    frame();
    const UiDrawCommand* cmd = ui->drawList().findByObject("rightHalf");
    ASSERT_NE(cmd, nullptr);
    // The half's centre was 200 right of the panel's centre and is now 200 above it, at (960,
    // 340). Taking off half of 400 gives the corner (760, 140); the angle travels separately in
    // rotationDeg.
    expectBox(cmd->rect, {760, 140, 400, 400}, "rotated");
    EXPECT_NEAR(cmd->rotationDeg, 90.f, 1e-3f);
    EXPECT_EQ(ui->hitTest({960, 200}), half) << "inside the turned rect";
    // This point lay inside the unturned box, x 960 to 1360 and y 340 to 740, so a hit test that
    // ignored the rotation would still find the image.
    EXPECT_EQ(ui->hitTest({1300, 600}), nullptr) << "where the rect was before turning";
}

TEST_F(CanvasTest, DrawOrderFollowsSortingThenTreeAndSkipsHiddenParts) {
    GameObject* top = canvas("Top", 5);  // created first, drawn last
    image("a", top, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* low = canvas("Low", 0);
    UIImage* b1 = image("b1", low, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A child of b1, so it draws right after its parent and before the sibling b3, and it inherits
    // b1's group alpha.
    image("b2", b1->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    image("b3", low, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // b4 hides through its inactive object, b5 below through its disabled component; both must
    // drop out of the list.
    image("b4", low, {0.5f, 0.5f}, {0, 0}, {10, 10})->gameObject()->SetActive(false);
    image("b5", low, {0.5f, 0.5f}, {0, 0}, {10, 10})->setEnabled(false);
    b1->gameObject()->AddComponent<UICanvasGroup>()->alpha = 0.5f;
    GameObject* low2 = canvas("Low2", 0);  // same order: the older canvas draws first
    image("c", low2, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Low and Low2 share an order, so age decides between them. If switching Low off and on
    // counted as new creation, c would draw before b1.
    low->GetComponent<Canvas>()->setEnabled(false);
    low->GetComponent<Canvas>()->setEnabled(true);  // re-enabling keeps its place

    frame();
    EXPECT_EQ(drawnObjects(), (std::vector<std::string>{"b1", "b2", "b3", "c", "a"}));
    EXPECT_FLOAT_EQ(ui->drawList().findByObject("b2")->color.w, 0.5f) << "group alpha reaches down";
    EXPECT_FLOAT_EQ(ui->drawList().findByObject("b3")->color.w, 1.f);

    top->GetComponent<Canvas>()->setEnabled(false);
    // The group sits on b1 itself, so zero alpha removes both b1 and its child b2, while b3
    // outside the group stays.
    b1->gameObject()->GetComponent<UICanvasGroup>()->alpha = 0.f;
    frame();
    EXPECT_EQ(drawnObjects(), (std::vector<std::string>{"b3", "c"}))
        << "a disabled canvas and a transparent group draw nothing";
}

TEST_F(CanvasTest, FillsAreRecordedAndLinearFillsCoverTheirPart) {
    GameObject* root = canvas("Canvas");
    UIImage* img = image("gauge", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
    img->sprite = "button";
    struct Case {
        UIImage::FillMethod method;
        int origin;
        float amount;
        glm::vec4 filled;  // top-left box of the covered part
    };
    // The full box is 860, 490, 200, 100. Origin 0 fills from the left or from the bottom, origin
    // 1 from the opposite side: a quarter of the height from below is 25 pixels starting at 490 +
    // 75 = 565.
    const Case cases[] = {
        {UIImage::FillMethod::Horizontal, 0, 0.5f, {860, 490, 100, 100}},
        {UIImage::FillMethod::Horizontal, 1, 0.5f, {960, 490, 100, 100}},
        {UIImage::FillMethod::Vertical, 0, 0.25f, {860, 565, 200, 25}},  // grows up from below
        {UIImage::FillMethod::Vertical, 1, 0.25f, {860, 490, 200, 25}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->setFillAmount(c.amount);
        frame();
        const UiDrawCommand* cmd = ui->drawList().findByObject("gauge");
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->kind, UiDrawCommand::Sprite);
        EXPECT_EQ(cmd->sprite, "button");
        // The command keeps the whole rect whatever the amount; the covered part is derived from
        // it by filledRect().
        expectBox(cmd->rect, {860, 490, 200, 100}, "full rect");
        EXPECT_FLOAT_EQ(cmd->fill, c.amount);
        expectBox(cmd->filledRect(), c.filled, "filled part");
    }

    // The radial settings just have to reach the command unchanged, including the origin 2 and the
    // counter-clockwise flag.
    img->fillMethod = UIImage::FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillClockwise = false;
    img->setFillAmount(0.3f);
    frame();
    const UiDrawCommand* cmd = ui->drawList().findByObject("gauge");
    EXPECT_EQ(cmd->fillMethod, UiDrawCommand::kFillRadial360);
    EXPECT_EQ(cmd->fillOrigin, 2);
    EXPECT_FALSE(cmd->fillClockwise);
    EXPECT_FLOAT_EQ(cmd->fill, 0.3f);
    expectBox(cmd->filledRect(), cmd->rect, "radial fills keep the rect");

    // Clamping happens in the setter, so the value can be read back without a frame.
    img->setFillAmount(1.4f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f) << "fills saturate";
    img->setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    frame();
    EXPECT_EQ(ui->drawList().findByObject("gauge"), nullptr) << "an empty fill draws nothing";
}

TEST_F(CanvasTest, TextsScaleClipAndAreListedAsVisible) {
    // Both ratios are 2/3 here, so size 30 becomes 20 and the 300x60 rect at (30, 15) from the
    // top-left becomes 200x40 at (20, 10).
    Input::setScreenSize(1280, 720);
    GameObject* root = canvas("Canvas");
    GameObject* go = element("timer", root);
    go->GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {30, -15}, {300, 60});
    auto* t = go->AddComponent<UIText>();
    t->text = "02:15";
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleRight;
    t->bold = true;
    auto* hidden = element("hidden", root)->AddComponent<UIText>();
    hidden->text = "not shown";
    // Fully transparent text must count as not visible, which is why the list below holds one
    // entry rather than two.
    hidden->color.w = 0.f;

    frame();
    const UiDrawCommand* cmd = ui->drawList().findText("02:15");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, UiDrawCommand::Text);
    EXPECT_NEAR(cmd->fontSize, 20.f, 1e-3f) << "font size follows the canvas scale";
    // Alignment is split into two indices: 2 is right horizontally and 1 is the middle vertically.
    EXPECT_EQ(cmd->hAlign, 2);
    EXPECT_EQ(cmd->vAlign, 1);
    EXPECT_TRUE(cmd->bold);
    expectBox(cmd->rect, {20, 10, 200, 40}, "text rect");
    expectBox(cmd->clip, cmd->rect, "cut at its own rect");
    ASSERT_EQ(ui->visibleTexts().size(), 1u);
    EXPECT_EQ(ui->visibleTexts()[0].objectName, "timer");
    EXPECT_TRUE(ui->isTextVisible("02:15"));
    EXPECT_FALSE(ui->isTextVisible("not shown"));
    ASSERT_NE(ui->findTextContaining(":1"), nullptr);

    go->SetActive(false);
    frame();
    EXPECT_FALSE(ui->isTextVisible("02:15"));
}

TEST_F(CanvasTest, DrawingIsBuiltOnlyOnceSomeoneReadsIt) {
    GameObject* root = canvas("Canvas");
    GameObject* go = element("score", root);
    go->GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {30, -15}, {300, 60});
    auto* t = go->AddComponent<UIText>();
    t->text = "one";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(ui->drawListBuilds(), 0u) << "nobody reads the drawing: it is not built";

    t->text = "two";
    // No frame runs between the change to "two" and this read, so the list is built from the tree
    // as it stands now.
    EXPECT_TRUE(ui->isTextVisible("two")) << "the first read builds it at once";
    EXPECT_EQ(ui->drawListBuilds(), 1u);
    frame();
    // After the first read the pass itself builds the list, and later reads return that result.
    // The new text therefore stays unseen until the next frame.
    t->text = "three";  // changed after the pass: the reader sees the frame as drawn
    EXPECT_TRUE(ui->isTextVisible("two"));
    EXPECT_FALSE(ui->isTextVisible("three"));
    frame();
    frame();
    // One build for the first read plus one for each of the three frames after it; the reads in
    // between add none.
    EXPECT_EQ(ui->drawListBuilds(), 4u) << "once read, built at every pass";
    EXPECT_NE(ui->drawList().findText("three"), nullptr);
}

TEST(CachedTextMeasure, AsksTheMeasurerOncePerTextSizeAndWeight) {
    struct Counting : TextMeasurer {
        // Mutable because measure() is const yet has to count its calls.
        mutable int calls = 0;
        glm::vec2 measure(const std::string& text, float size, bool bold) const override {
            ++calls;
            return {float(text.size()) * size, bold ? 2.f : 1.f};
        }
    };
    // Shared with the cache so that the test can still read the call count.
    auto inner = std::make_shared<Counting>();
    CachedTextMeasurer m(inner);
    EXPECT_EQ(m.measure("ab", 10, false), glm::vec2(20, 1));
    EXPECT_EQ(m.measure("ab", 10, false), glm::vec2(20, 1));
    EXPECT_EQ(inner->calls, 1);
    EXPECT_EQ(m.measure("ab", 12, false), glm::vec2(24, 1));
    EXPECT_EQ(m.measure("ab", 10, true), glm::vec2(20, 2));
    EXPECT_EQ(m.measure("abc", 10, false), glm::vec2(30, 1));
    // Four distinct keys were asked for: "ab" at 10, "ab" at 12, "ab" bold at 10 and "abc" at 10.
    // The repeated first request added no call.
    EXPECT_EQ(inner->calls, 4);
    // Texts that change every frame do not grow the cache without end.
    for (size_t i = 0; i < CachedTextMeasurer::kMaxEntries + 10; ++i)
        m.measure(std::to_string(i), 10, false);
    EXPECT_LE(m.cached(), CachedTextMeasurer::kMaxEntries);
    // The answer must be right whether or not "7" is still cached: one character at size 10.
    EXPECT_EQ(m.measure("7", 10, false), glm::vec2(10, 1));
}

TEST(ApproxTextMeasure, GlyphWidthAndLineHeight) {
    ApproxTextMeasurer m;
    struct Case {
        const char* text;
        bool bold;
        glm::vec2 size;
    };
    // At size 10 a regular glyph is 5.5 wide, a bold one 6, and a line is 12 high. The widest line
    // sets the width, so "abc\nde" gives 3 * 5.5 = 16.5 by 24; empty text still has one line's
    // height. The accented case has five bytes but three glyphs.
    const Case cases[] = {
        {"", false, {0, 12}},
        {"abcd", false, {22, 12}},
        {"abc\nde", false, {16.5f, 24}},
        {"ab", true, {12, 12}},
        {"\xc3\xa9t\xc3\xa9", false, {16.5f, 12}},  // accented letters count once
    };
    for (const Case& c : cases) {
        glm::vec2 got = m.measure(c.text, 10.f, c.bold);
        EXPECT_NEAR(got.x, c.size.x, 1e-4f) << c.text;
        EXPECT_NEAR(got.y, c.size.y, 1e-4f) << c.text;
    }
}

TEST_F(CanvasTest, ScrollViewportClipsItsContent) {
    GameObject* root = canvas("Canvas");
    GameObject* view = element("view", root);
    view->GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* sv = view->AddComponent<UIScrollView>();
    GameObject* content = element("content", view);
    // Anchor and pivot are both at the top centre, so the 600-high content hangs from the
    // viewport's top edge and runs 400 past its bottom.
    content->GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 600});
    content->AddComponent<UIImage>();
    sv->content = content->GetComponent<RectTransform>();

    frame();
    const UiDrawCommand* cmd = ui->drawList().findByObject("content");
    ASSERT_NE(cmd, nullptr);
    expectBox(cmd->rect, {760, 440, 400, 600}, "content");
    ASSERT_TRUE(cmd->clipped());
    // The command keeps its full rect and carries the viewport as the clip: y 440 to 640 is
    // visible out of 440 to 1040.
    expectBox(cmd->clip, {760, 440, 400, 200}, "viewport clip");
    EXPECT_EQ(ui->hitTest({960, 500}), content);
    // y 900 is inside the content's rect but below the viewport's bottom at 640, so the clip has
    // to apply to touches as well.
    EXPECT_EQ(ui->hitTest({960, 900}), nullptr) << "content outside the viewport takes no touch";
}

TEST_F(CanvasTest, GridPlacesActiveChildrenRowByRow) {
    GameObject* root = canvas("Canvas");
    struct Case {
        UIGridLayout::Constraint constraint;
        int count;
        float width;
        int columns;
    };
    // Four active children are laid out. A fixed row count gives 4 / 2 = 2 columns; the flexible
    // case gives 360 / 110, rounded down to 3.
    const Case cases[] = {
        {UIGridLayout::Constraint::FixedColumnCount, 2, 500, 2},
        {UIGridLayout::Constraint::FixedRowCount, 2, 500, 2},  // 4 children in 2 rows
        {UIGridLayout::Constraint::Flexible, 0, 350, 3},       // (350 + 10) / 110 cells
    };
    for (const Case& c : cases) {
        GameObject* gridGo = element("grid", root);
        gridGo->GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {0, 0}, {c.width, 400});
        auto* grid = gridGo->AddComponent<UIGridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        // The first value shifts the cells 7 right and the third shifts them 3 down, as the
        // expected boxes below show.
        grid->padding = {7, 0, 3, 0};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        std::vector<GameObject*> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(element("cell" + std::to_string(i), gridGo));
        cells[1]->SetActive(false);  // skipped: the others close up
        frame();
        EXPECT_EQ(grid->columnsFor(4, c.width), c.columns);
        // Counts the slots taken by active cells, apart from the child index i. With cell 1
        // skipped, cell 2 takes slot 1 and lands at x 7 + 110 = 117.
        int k = 0;
        for (int i = 0; i < 5; ++i) {
            if (i == 1) continue;
            int col = k % c.columns, row = k / c.columns;
            expectBox(
                cells[size_t(i)]->GetComponent<RectTransform>()->screenRect(),
                {7.f + col * 110.f, 3.f + row * 55.f, 100, 50},
                "cell " + std::to_string(i) + " with " + std::to_string(c.columns) + " columns");
            ++k;
        }
        // Removed at once so the next case starts without this grid and its equally named cells.
        world.destroyImmediate(gridGo);
    }
    UIGridLayout g;
    g.cellSize = {100, 50};
    g.spacing = {10, 5};
    // Works on a grid attached to no object. Three columns fit, so five cells need two rows: 3 *
    // 100 + 2 * 10 = 320 wide and 2 * 50 + 5 = 105 high.
    EXPECT_EQ(g.preferredSize(5, 350), glm::vec2(320, 105));
}

TEST_F(CanvasTest, BestFitShrinksUntilTheDrawnPixelSizeFits) {
    // Like a real font: sizes round up to whole pixels, each glyph half as wide as the size.
    struct PixelFont : TextMeasurer {
        glm::vec2 measure(const std::string& text, float size, bool) const override {
            const float px = std::ceil(size);
            return {float(text.size()) * 0.5f * px, px};
        }
    };
    auto font = std::make_shared<PixelFont>();
    ui->setTextMeasurer(font);
    Input::setScreenSize(1440, 1080);  // 4:3: a canvas unit is 0.866 pixels
    GameObject* go = element("label", canvas("Canvas"));
    go->GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    auto* t = go->AddComponent<UIText>();
    // At size 20 the drawn size is 17.32 pixels, rounded up to 18, so ten glyphs take 90 pixels
    // and the rect has 86.6. At size 19 it is 16.45, rounded up to 17, and 85 pixels fit.
    t->text = "ABCDEFGHIJ";  // 100 units wide at size 20: fits in units, not in pixels
    t->fontSize = 24;
    t->bestFit = true;
    t->bestFitMinSize = 8;
    frame();
    const UiDrawCommand* cmd = ui->drawList().findText("ABCDEFGHIJ");
    ASSERT_NE(cmd, nullptr);
    const float scale = std::sqrt(0.75f);
    EXPECT_NEAR(cmd->fontSize, 19.f * scale, 1e-3f);
    // Measures again at the size actually drawn, in pixels, against the rect's width in pixels.
    EXPECT_LE(font->measure(cmd->text, cmd->fontSize, false).x, cmd->rect.z);
    ui->setTextMeasurer(nullptr);
}
