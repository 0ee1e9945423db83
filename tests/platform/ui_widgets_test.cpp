// Controls through the real touch path: hit-testing order and blockers, clicks, click
// handlers, the tap helper, sliders, scroll views, event listeners and the lighter widgets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputBlocker.h"
#include "platform/ui/UILabel2.h"
#include "platform/ui/UIProgressBar2.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite2.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

namespace {

// Feeds mouse events into a small world and checks what the controls make of them. The fixture
// adds an input module and a UI system and puts one canvas on a 1920 x 1080 screen; static helpers
// place elements and buttons on it. A test queues a press, move or release, then runs a frame, in
// which the events are handled and the draw list is refreshed. Results are read from click
// counters, logs, widget state and that draw list. The world owns both modules, so the raw
// pointers to them last as long as it does.
struct WidgetTest : ::testing::Test {
    World world;
    InputModule* in = nullptr;
    UiSystem* ui = nullptr;
    GameObject* root = nullptr;
    WidgetTest() {
        // The coordinates in the tests rely on this size: {960, 540}, for example, is the screen
        // centre.
        Input::setScreenSize(1920, 1080);
        in = static_cast<InputModule*>(world.addModule(std::make_unique<InputModule>()));
        ui = static_cast<UiSystem*>(world.addModule(std::make_unique<UiSystem>()));
        root = canvas("Canvas", 0);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.f / 60.f);
    }
    static GameObject* canvas(const std::string& name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // An element centred at a top-left pixel point (the canvas is at scale 1).
    static GameObject* element(const std::string& name, GameObject* parent, glm::vec2 centreTL,
                               glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the local values instead of the world position, so the element is
        // laid out relative to its new parent.
        go->transform()->SetParent(parent->transform(), false);
        // The anchor is the parent's top-left corner, and rect coordinates run upwards, so y is
        // negated: a centre 300 px down becomes -300.
        RectTransform::of(go)->place({0, 1}, {0.5f, 0.5f}, {centreTL.x, -centreTL.y}, size);
        return go;
    }
    static UIButton* button(const std::string& name, GameObject* parent, glm::vec2 centreTL,
                            glm::vec2 size, int* clicks) {
        GameObject* go = element(name, parent, centreTL, size);
        // The image is what the button shows; the colour tests find its draw command under the
        // object's name.
        go->AddComponent<UIImage>()->sprite = "button";
        auto* b = go->AddComponent<UIButton>();
        // Pass null for clicks when a test brings its own handlers. Otherwise the counter must
        // outlive the button, since the handler keeps the pointer.
        if (clicks) b->addOnClick([clicks] { ++*clicks; });
        return b;
    }
    // This and the two helpers below just queue an event; a frame has to run before a widget
    // reacts.
    void press(glm::vec2 p) { in->pushMouse(0, true, p.x, p.y); }
    void moveTo(glm::vec2 p) { in->pushMouseMove(p.x, p.y); }
    void release(glm::vec2 p) { in->pushMouse(0, false, p.x, p.y); }
    // Press and release at a point: the click lands on the release frame.
    void click(glm::vec2 p) {
        press(p);
        release(p);
        // Two frames, as the press and the release were queued together and each gets a frame.
        frame(2);
    }
};

}  // namespace

TEST_F(WidgetTest, HitTestingPicksTheTopMostLiveTarget) {
    // The buttons span x 400 to 600 and 450 to 650, so this point lies in both and the stacking
    // alone decides who is clicked.
    const glm::vec2 at{500, 500};
    struct Case {
        const char* name;
        std::function<void(WidgetTest&, UIButton* under, UIButton* over)> setup;
        int underClicks, overClicks;
    };
    const Case cases[] = {
        {"later sibling is on top", [](WidgetTest&, UIButton*, UIButton*) {}, 0, 1},
        {"inactive top one is skipped",
         [](WidgetTest&, UIButton*, UIButton* o) { o->gameObject()->SetActive(false); }, 1, 0},
        {"non-interactable top one is skipped",
         [](WidgetTest&, UIButton*, UIButton* o) { o->interactable = false; }, 1, 0},
        {"a group that turns interaction off is skipped",
         [](WidgetTest&, UIButton*, UIButton* o) {
             // The group sits on the button's own object and overrides the button, whose
             // interactable flag stays on.
             o->gameObject()->AddComponent<UICanvasGroup>()->interactable = false;
         },
         1, 0},
        {"a blocker panel stops the click",
         [](WidgetTest& t, UIButton*, UIButton*) {
             // Its parent is the root and it is created after the holder, so it comes later in the
             // tree than both buttons and lies on top of them.
             WidgetTest::element("blocker", t.root, {500, 500}, {800, 800})
                 ->AddComponent<UIInputBlocker>();
         },
         0, 0},
        {"an image on top blocks too",
         [](WidgetTest& t, UIButton*, UIButton*) {
             // A plain image has no click handler, yet it takes the hit and the buttons below get
             // nothing.
             WidgetTest::element("panel", t.root, {500, 500}, {800, 800})->AddComponent<UIImage>();
         },
         0, 0},
        {"a blocker in a group without raycasts lets it through",
         [](WidgetTest& t, UIButton*, UIButton*) {
             GameObject* b = WidgetTest::element("blocker", t.root, {500, 500}, {800, 800});
             // The same blocker as in the earlier row; the group with raycasts off takes it out of
             // hit-testing, so the upper button is clicked again.
             b->AddComponent<UIInputBlocker>();
             b->AddComponent<UICanvasGroup>()->blocksRaycasts = false;
         },
         0, 1},
        {"a higher canvas wins over tree order",
         [](WidgetTest&, UIButton* u, UIButton*) {
             // Sorting order 3 beats the root canvas at 0, so the button that was underneath now
             // wins.
             GameObject* high = WidgetTest::canvas("High", 3);
             u->transform()->SetParent(high->transform(), false);
         },
         1, 0},
        {"a lower canvas loses even when created later",
         [](WidgetTest&, UIButton*, UIButton* o) {
             GameObject* low = WidgetTest::canvas("Low", -1);
             o->transform()->SetParent(low->transform(), false);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        int underClicks = 0, overClicks = 0;
        // The holder fills the screen, so its top-left corner is the screen's. A button moved from
        // it to another canvas with its local values therefore stays at the same pixel.
        GameObject* holder = element("holder", root, {960, 540}, {1920, 1080});
        UIButton* under = button("under", holder, at, {200, 100}, &underClicks);
        UIButton* over = button("over", holder, at + glm::vec2(50, 0), {200, 100}, &overClicks);
        c.setup(*this, under, over);
        click(at);
        EXPECT_EQ(underClicks, c.underClicks) << c.name;
        EXPECT_EQ(overClicks, c.overClicks) << c.name;
        // Rows may move a button to another canvas or add panels to the root, so removing the
        // holder is not enough and the names are cleared one by one. Removal has to be immediate,
        // or Find would return the same object again and the loop would not end.
        for (const char* n : {"holder", "blocker", "panel", "High", "Low", "under", "over"})
            while (GameObject* g = GameObject::Find(n)) world.destroyImmediate(g);
        frame();
    }
}

TEST_F(WidgetTest, ClickOnlyWhenReleasedOverTheButtonItWasPressedOn) {
    int clicks = 0;
    UIButton* b = button("fire", root, {300, 300}, {200, 100}, &clicks);
    // This local hides the fixture's input module for the rest of the test. The helpers still
    // reach the module, because they are members of the fixture.
    const glm::vec2 in{300, 300}, out{800, 800};

    press(in);
    frame();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    const UiDrawCommand* cmd = ui->drawList().findByObject("fire");
    ASSERT_NE(cmd, nullptr);
    EXPECT_FLOAT_EQ(cmd->color.x, b->pressedColor.x) << "pressed look while held";
    release(in);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
    // The command is looked up again because the earlier pointer belongs to the list of a previous
    // frame.
    EXPECT_FLOAT_EQ(ui->drawList().findByObject("fire")->color.x, 1.f);

    // Dragging out gives the click up, even if the finger comes back.
    press(in);
    frame();
    moveTo(out);
    frame();
    // Leaving the button drops the press at once, not on release, and coming back does not restore
    // it.
    EXPECT_FALSE(b->isPressed());
    moveTo(in);
    frame();
    release(in);
    frame();
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere and released over it: no click.
    press(out);
    frame();
    moveTo(in);
    frame();
    release(in);
    frame();
    EXPECT_EQ(clicks, 1);

    // A button turned non-interactable while held does not click.
    press(in);
    frame();
    // No frame runs between this and the release, so the button has to check the flag when the
    // finger lifts and not just when it is pressed.
    b->interactable = false;
    release(in);
    frame();
    EXPECT_EQ(clicks, 1);
    frame();
    EXPECT_FLOAT_EQ(ui->drawList().findByObject("fire")->color.w, b->disabledColor.w);
}

TEST_F(WidgetTest, ClickHandlersCanBeRemovedAndTheActionTextStays) {
    UIButton* b = button("pause", root, {300, 300}, {200, 100}, nullptr);
    std::vector<std::string> log;
    b->actionText = "Pause";
    // Receives the action text after the listeners have run, which is why "action:Pause" ends each
    // log.
    b->dispatcher = [&](const std::string& a) { log.push_back("action:" + a); };
    int first = b->addOnClick([&] { log.push_back("first"); });
    // Declared before the handler and captured by reference, because the id is known only once
    // addOnClick has returned.
    int selfRemoving = 0;
    selfRemoving = b->addOnClick([&] {
        log.push_back("once");
        // Removing a handler while the list is being called must not skip the next one: "last"
        // still follows in the same click.
        b->removeOnClick(selfRemoving);
    });
    b->addOnClick([&] { log.push_back("last"); });

    click({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "once", "last", "action:Pause"}));
    log.clear();
    EXPECT_TRUE(b->removeOnClick(first));
    EXPECT_FALSE(b->removeOnClick(first));
    click({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"last", "action:Pause"}));
    log.clear();
    // Clears the listeners but leaves the action text and the dispatcher, so a click still reports
    // the action.
    b->removeAllListeners();
    EXPECT_EQ(b->listenerCount(), 0u);
    click({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"action:Pause"}));
}

TEST_F(WidgetTest, TapGoesThroughTheRealTouchPath) {
    int a = 0, b = 0;
    UIButton* play = button("Play", root, {400, 400}, {200, 100}, &a);
    UIButton* covered = button("Covered", root, {1200, 400}, {200, 100}, &b);
    // Created after the button and larger than it, so it lies on top and hides it completely.
    element("cover", root, {1200, 400}, {300, 300})->AddComponent<UIImage>();

    auto found = ui->findButtons([](const UIButton& x) { return x.gameObject()->name == "Play"; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], play);
    EXPECT_EQ(ui->findButtons().size(), 2u);

    EXPECT_TRUE(ui->tap(play));
    frame();
    EXPECT_EQ(a, 0) << "pressed on the first frame";
    EXPECT_TRUE(play->isPressed());
    frame();
    EXPECT_EQ(a, 1) << "released and clicked on the next";

    // The tap is refused when another element would take the hit, and the button gets no click
    // from it.
    EXPECT_FALSE(ui->tap(covered)) << "something lies over it";
    frame(2);
    EXPECT_EQ(b, 0);

    // The quiet flag is static and would stay set for later tests, so it is switched back after
    // the refused tap.
    Log::setQuiet(true);
    play->gameObject()->SetActive(false);
    EXPECT_FALSE(ui->tap(play));
    Log::setQuiet(false);
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndReportsChanges) {
    GameObject* go = element("volume", root, {960, 540}, {400, 40});
    go->AddComponent<UIImage>();
    auto* s = go->AddComponent<UISlider>();
    GameObject* fill = element("fill", go, {0, 0}, {0, 0});
    RectTransform* fr = fill->GetComponent<RectTransform>();
    // Both anchors start at the left edge. The slider moves the right one to its fraction, and
    // with a size delta of 0 the fill is exactly that share of the width.
    fr->setAnchors({0, 0}, {0, 1});
    fr->sizeDelta = {0, 0};
    s->fillRect = fr;
    s->setRange(0, 10);
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged.add([&](float v) { seen.push_back(v); });

    // The slider runs from x = 760 to 1160, so 860 gives 100 / 400 = 0.25, or 2.5 in the range of
    // 0 to 10. 1060 gives 7.5 and rounds to 8.
    press({860, 540});  // a quarter along
    frame();
    EXPECT_FLOAT_EQ(s->value(), 3.f) << "2.5 rounds to a whole number";
    moveTo({1060, 540});
    frame();
    EXPECT_FLOAT_EQ(s->value(), 8.f);
    moveTo({1500, 540});  // past the end
    frame();
    EXPECT_FLOAT_EQ(s->value(), 10.f);
    // Further past the end the value stays at 10, so this move adds no entry to the list.
    moveTo({1600, 540});
    frame();
    release({1600, 540});
    frame();
    EXPECT_EQ(seen, (std::vector<float>{3.f, 8.f, 10.f})) << "only changes are reported";
    EXPECT_FLOAT_EQ(fr->anchorMax.x, 1.f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->screenRect().z, 400.f, 1e-3f);

    // Moves the fill to 5 / 10 = 0.5 but leaves the list of reported values at three.
    s->setValueWithoutNotify(5.f);
    EXPECT_FLOAT_EQ(fr->anchorMax.x, 0.5f);
    EXPECT_EQ(seen.size(), 3u);
    s->setValue(-4.f);
    EXPECT_FLOAT_EQ(s->value(), 0.f);
}

namespace {
// Adds a vertical list to the widget fixture. The content hangs from the top centre of the view,
// so its y is 0 at the top of the list and grows as the list moves up, as far as 600 - 200 = 400.
struct ScrollFixture : WidgetTest {
    UIScrollView* sv = nullptr;
    RectTransform* content = nullptr;
    UIButton* item = nullptr;
    int clicks = 0;
    ScrollFixture() {
        // A 400 x 200 viewport at the screen centre over a 400 x 600 list.
        GameObject* view = element("view", root, {960, 540}, {400, 200});
        view->AddComponent<UIImage>();
        sv = view->AddComponent<UIScrollView>();
        sv->horizontal = false;
        GameObject* c = GameObject::Create("content");
        c->transform()->SetParent(view->transform(), false);
        content = RectTransform::of(c);
        content->place({0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 600});
        sv->content = content;
        // The centre is counted from the content's top-left corner, which puts the item at {960,
        // 490} on screen while the list is unscrolled.
        item = button("item", c, {200, 50}, {300, 80}, &clicks);
        item->gameObject()->GetComponent<RectTransform>()->anchorMin = {0, 1};
    }
};
}  // namespace

TEST_F(ScrollFixture, DragsAreClampedToTheContent) {
    // The item ends at y = 530, so this press lands on the bare view just below it.
    press({960, 540});
    frame();
    moveTo({960, 40});  // 500 up: more than the 400 the list can move
    frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400.f);
    moveTo({960, 1040});  // 1000 down: back past the top
    frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.f) << "horizontal dragging is off";
    release({960, 1040});
    frame();

    // A fling coasts on after release, slows down and stays inside the limits.
    press({960, 600});
    frame();
    for (int i = 1; i <= 5; ++i) {
        // Each frame moves 15 px up, about 900 px/s at 60 frames a second, so the finger is still
        // moving fast when it lifts.
        moveTo({960, 600.f - 15.f * float(i)});
        frame();
    }
    release({960, 525});
    frame();
    float atRelease = content->anchoredPosition.y;
    EXPECT_GT(sv->velocity().y, 0.f);
    frame(10);
    EXPECT_GT(content->anchoredPosition.y, atRelease) << "keeps moving";
    // Ten seconds give the coasting time to end. The velocity must then be exactly zero, not just
    // small.
    frame(600);
    EXPECT_EQ(sv->velocity(), glm::vec2(0.f));
    EXPECT_LE(content->anchoredPosition.y, 400.f);
    EXPECT_GE(content->anchoredPosition.y, 0.f);
}

TEST_F(ScrollFixture, DraggingFromAnItemScrollsInsteadOfClicking) {
    glm::vec2 itemCentre = item->gameObject()->GetComponent<RectTransform>()->screenCenter();
    click(itemCentre);
    EXPECT_EQ(clicks, 1) << "a still tap on an item clicks it";

    press(itemCentre);
    frame();
    // Pixel y runs downwards, so taking 60 away moves the finger up and the content follows to y =
    // 60.
    moveTo(itemCentre - glm::vec2(0, 60));
    frame();
    EXPECT_TRUE(sv->isDragging()) << "the drag went to the scroll view";
    // Once the scroll view takes the drag the item loses its press, which is why the release below
    // adds no click.
    EXPECT_FALSE(item->isPressed());
    EXPECT_NEAR(content->anchoredPosition.y, 60.f, 1e-3f);
    release(itemCentre - glm::vec2(0, 60));
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, EventListenerReportsPressDragReleaseAndClick) {
    GameObject* area = element("dragArea", root, {960, 540}, {600, 400});
    // Get creates the listener on the first call and returns the same one afterwards, so callbacks
    // set through either result end up together.
    auto* l = UIEventListener::Get(area);
    EXPECT_EQ(UIEventListener::Get(area), l);
    std::vector<std::string> log;
    glm::vec2 dragged{0.f};
    l->onPress = [&](bool down) { log.push_back(down ? "press" : "unpress"); };
    l->onRelease = [&] { log.push_back("release"); };
    l->onClick = [&] { log.push_back("click"); };
    // Receives the movement since the last report, so the steps are added up: (50, 50) and (30,
    // 10) make (80, 60).
    l->onDrag = [&](glm::vec2 d) { dragged += d; };

    press({900, 500});
    frame();
    moveTo({950, 450});
    frame();
    moveTo({980, 440});
    frame();
    EXPECT_EQ(dragged, glm::vec2(80, 60)) << "pixels, y up";
    release({980, 440});
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "unpress", "release", "click"}));

    log.clear();
    press({900, 500});
    frame();
    // The area starts at x = 660 and y = 340, so this point is outside. The press still ends with
    // "unpress" and "release"; just the click is missing.
    release({100, 100});  // lifted outside: no click
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "unpress", "release"}));
}

TEST_F(WidgetTest, LighterWidgetsDrawByDepthWithAlphaAndProgress) {
    GameObject* barGo = element("bar", root, {960, 100}, {400, 30});
    auto* bg = barGo->AddComponent<UISprite2>();
    bg->spriteName = "panel";
    bg->depth = 1;
    // The position is relative to the bar: {200, 15} is the middle of its 400 x 30 area, so the
    // fill covers it exactly.
    GameObject* fgGo = element("barFill", barGo, {200, 15}, {400, 30});
    auto* fg = fgGo->AddComponent<UISprite2>();
    fg->spriteName = "button";
    fg->depth = 2;
    auto* bar = barGo->AddComponent<UIProgressBar2>();
    bar->foregroundWidget = fg;
    GameObject* labelGo = element("count", root, {960, 300}, {200, 50});
    auto* label = labelGo->AddComponent<UILabel2>();
    label->text = "3 / 10";
    label->alpha = 0.5f;
    // Drawn first in the tree, but its depth puts it under the bar.
    GameObject* backGo = element("back", root, {960, 100}, {500, 60});
    backGo->transform()->SetAsFirstSibling();
    backGo->AddComponent<UISprite2>()->depth = 0;

    // Lies outside the bar's range of 0 to 1, so a callback that never ran would show.
    float reported = -1.f;
    bar->onChange.add([&](float v) { reported = v; });
    bar->setValue(0.3f);
    EXPECT_FLOAT_EQ(reported, 0.3f);
    bar->setValue(1.7f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    // Set back from the clamped 1 so that the draw checks see a partly filled bar.
    bar->setValue(0.3f);
    frame();

    std::vector<std::string> order;
    for (const auto& c : ui->drawList().commands()) order.push_back(c.objectName);
    // Depth goes before tree order: the fill has depth 2, the bar 1 and the back 0. The label sets
    // no depth of its own and lands between the back and the bar.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "count", "bar", "barFill"}));
    const UiDrawCommand* f = ui->drawList().findByObject("barFill");
    EXPECT_FLOAT_EQ(f->fill, 0.3f);
    // The filled part is 0.3 x 400 = 120 px wide.
    EXPECT_NEAR(f->filledRect().z, 120.f, 1e-3f);
    const UiDrawCommand* t = ui->drawList().findText("3 / 10");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->color.w, 0.5f);
}
