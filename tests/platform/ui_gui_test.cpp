// The immediate-mode interface as the store overlay uses it from OnGUI: the matrix that maps
// a 1280 x 800 canvas onto the screen, buttons that click on release, skins and custom styles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

namespace {

// Hands OnGUI to a replaceable function, so a test can change what is drawn between frames. The
// check for an empty function matters because calling an empty std::function throws.
struct Overlay : Behaviour {
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

// Scales the two axes independently, so the aspect ratio is not kept: at 1920 x 1080, x grows by
// 1.5 and y by 1.35. The screen size is read on each call, so drawing code has to call this inside
// the pass to follow a resize.
glm::mat4 canvasMatrix() {
    return glm::scale(glm::mat4(1.f), glm::vec3(float(Input::screenWidth()) / 1280.f,
                                                float(Input::screenHeight()) / 800.f, 1.f));
}

struct GuiTest : ::testing::Test {
    World world;
    InputModule* in = nullptr;
    UiSystem* ui = nullptr;
    Overlay* overlay = nullptr;
    GuiTest() {
        // The size is static state of Input, so it is set here instead of relying on what an
        // earlier test left.
        Input::setScreenSize(1920, 1080);
        in = static_cast<InputModule*>(world.addModule(std::make_unique<InputModule>()));
        ui = static_cast<UiSystem*>(world.addModule(std::make_unique<UiSystem>()));
        overlay = GameObject::Create("store")->AddComponent<Overlay>();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.f / 60.f);
    }
};

void expectBox(const glm::vec4& got, const glm::vec4& want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << "component " << i;
}

}  // namespace

TEST_F(GuiTest, MatrixMapsTheVirtualCanvasOntoTheScreen) {
    // Starts as zeros, so the identity check below cannot pass unless the callback has run.
    glm::mat4 atStart{0.f};
    GUIStyle title;
    title.fontSize = 20;
    title.alignment = TextAnchor::MiddleCenter;
    overlay->draw = [&] {
        atStart = GUI::matrix;
        GUI::matrix = canvasMatrix();
        GUI::Label({100, 100, 200, 50}, "STORE", title);
    };
    frame();
    const UiDrawCommand* cmd = ui->drawList().findText("STORE");
    ASSERT_NE(cmd, nullptr);
    // Across, 100 * 1.5 = 150 and 200 * 1.5 = 300; down, 100 * 1.35 = 135 and 50 * 1.35 = 67.5.
    // The font size of 20 follows y and becomes 27.
    expectBox(cmd->rect, {150, 135, 300, 67.5f});
    EXPECT_NEAR(cmd->fontSize, 27.f, 1e-3f) << "text grows with the vertical scale";
    EXPECT_EQ(cmd->hAlign, 1);
    EXPECT_EQ(cmd->objectName, "GUI");
    EXPECT_TRUE(ui->isTextVisible("STORE"));
    // The first pass ended with the canvas matrix still set, so it takes a second pass to show the
    // reset to identity.
    frame();
    EXPECT_EQ(atStart, glm::mat4(1.f)) << "every pass starts without a matrix";

    Input::setScreenSize(1280, 720);
    frame();
    // Now 1280 / 1280 = 1 and 720 / 800 = 0.9, so y goes from 100 to 90 and the height from 50 to
    // 45.
    expectBox(ui->drawList().findText("STORE")->rect, {100, 90, 200, 45});
    Input::setScreenSize(1920, 1080);
}

TEST_F(GuiTest, ButtonClicksOnReleaseOverItsRect) {
    int clicks = 0;
    GUIStyle style;
    style.normal.background = "button";
    style.active.background = "star";
    overlay->draw = [&] {
        GUI::matrix = canvasMatrix();
        if (GUI::Button({100, 100, 200, 50}, "Buy", style)) ++clicks;
    };
    // Scaled by 1.5 and 1.35, the button covers x 150 to 450 and y 135 to 202.5, which holds the
    // first point and not the second.
    const glm::vec2 inside{200, 160}, outside{900, 900};  // screen pixels
    auto mouse = [&](bool down, glm::vec2 p) { in->pushMouse(0, down, p.x, p.y); };

    mouse(true, inside);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(ui->drawList().findSprite("star"), nullptr) << "held look";
    mouse(false, inside);
    frame();
    EXPECT_EQ(clicks, 1) << "true on the pass the release happens";
    EXPECT_NE(ui->drawList().findSprite("button"), nullptr);
    frame(3);
    EXPECT_EQ(clicks, 1) << "and only on that pass";

    mouse(true, inside);
    frame();
    in->pushMouseMove(outside.x, outside.y);
    frame();
    EXPECT_EQ(ui->drawList().findSprite("star"), nullptr) << "not held-looking once left";
    mouse(false, outside);
    frame();
    // The reverse of the drag above: the press starts outside and the release lands on the button,
    // which must not count either.
    mouse(true, outside);
    frame();
    in->pushMouseMove(inside.x, inside.y);
    mouse(false, inside);
    frame(2);
    EXPECT_EQ(clicks, 1) << "press and release must both be inside";

    overlay->draw = [&] {
        GUI::matrix = canvasMatrix();
        // Set inside the pass, before the button, because the flag has to be off when the control
        // is evaluated.
        GUI::enabled = false;
        if (GUI::Button({100, 100, 200, 50}, GUIContent::Image("coin"), style)) ++clicks;
    };
    mouse(true, inside);
    mouse(false, inside);
    frame(2);
    EXPECT_EQ(clicks, 1) << "a disabled button never clicks";
    EXPECT_NE(ui->drawList().findSprite("coin"), nullptr) << "but still draws";
}

TEST_F(GuiTest, SkinStylesByIndexAndDrawingAfterTheCanvases) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* hud = GameObject::Create("hud");
    hud->transform()->SetParent(canvas->transform(), false);
    RectTransform::of(hud)->stretch();
    hud->AddComponent<UIImage>();

    GUISkin skin = GUISkin::defaultSkin();
    // Makes room for index 8 and leaves index 40, used below, out of range.
    skin.customStyles.resize(20);
    skin.customStyles[8].fontSize = 30;
    skin.customStyles[8].normal.textColor = {1, 0.8f, 0, 1};
    overlay->draw = [&] {
        GUI::skin = skin;
        GUI::DrawTexture({0, 0, 1920, 1080}, "panel");
        GUI::Box({10, 10, 100, 100}, "box");
        GUI::Label({10, 10, 100, 40}, "1250", GUI::skin.custom(8));
    };
    frame();
    const auto& cmds = ui->drawList().commands();
    // The HUD image, the texture, the box and the label give at least four commands; stopping here
    // also protects the indexing that follows.
    ASSERT_GE(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].objectName, "hud") << "canvases first";
    EXPECT_EQ(cmds[1].sprite, "panel");
    const UiDrawCommand* coins = ui->drawList().findText("1250");
    ASSERT_NE(coins, nullptr);
    EXPECT_FLOAT_EQ(coins->fontSize, 30.f);
    EXPECT_FLOAT_EQ(coins->color.y, 0.8f);

    Log::setQuiet(true);
    int before = Log::problemCount();
    // The lookup returns a reference even for a bad index, so it has to yield some usable style;
    // the problem count still rises while the log is quiet.
    const GUIStyle& missing = skin.custom(40);
    EXPECT_EQ(Log::problemCount(), before + 1) << "an unknown index is reported";
    EXPECT_EQ(missing.fontSize, 0) << "and reads as a plain label";
    Log::setQuiet(false);
}
