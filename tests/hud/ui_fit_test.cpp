// Every layout of the game's data/ui folder loads without a fault, and every text in it (its
// own string and the sample texts the layout gives for what the code writes there) fits its
// rectangle, measured with the interface's real font, at 16:9, 4:3 and 21:9; best-fit texts
// may shrink to their smallest size first. Every text's rectangle also lies on the screen
// (where the element's tweens bring it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HoldButton.h"
#include "platform/graphics/Font.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "scenes/BattleHud.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* shape;
    int w, h;
};
const Screen kScreens[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};

// Layout files of the content folder (the style file is not a layout).
std::vector<std::string> layoutFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(eng::contentDir()) / "ui"))
        if (e.path().extension() == ".json" && e.path().filename() != "style.json")
            out.push_back("ui/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool isCanvasRoot(const std::string& file) {
    std::ifstream in(eng::contentPath(file));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("canvas");
}

// The size best fit settles on (as the text draws itself), in canvas units.
float fittedSize(const eng::UIText& t, const std::string& s, const glm::vec2& rect, float scale,
                 const eng::TextMeasurer& m) {
    float size = t.fontSize;
    if (t.bestFit)
        while (size > t.bestFitMinSize) {
            glm::vec2 need = m.measure(s, size * scale, t.bold);
            if (need.x <= rect.x * scale && need.y <= rect.y * scale) break;
            size -= 1.f;
        }
    return size;
}

struct UiFit : GameFixture {
    std::shared_ptr<const eng::TextMeasurer> measurer;
    void SetUp() override {
        GameFixture::SetUp();
        std::shared_ptr<const eng::Font> regular = eng::Font::loadDejaVuSans(false, nullptr);
        std::shared_ptr<const eng::Font> bold = eng::Font::loadDejaVuSans(true, nullptr);
        if (!regular) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
        measurer = std::make_shared<eng::FontTextMeasurer>(regular, bold);
        world->addModule(std::make_unique<eng::InputModule>());
        world->addModule(std::make_unique<eng::UiSystem>());
        eng::UiSystem::get().setTextMeasurer(measurer);
        dm::registerHudLayoutComponents();
    }
    void TearDown() override {
        eng::Input::setScreenSize(1920, 1080);
        GameFixture::TearDown();
    }
};

TEST_F(UiFit, EveryTextOfEveryLayoutFitsItsRectAtEachScreenShape) {
    const std::vector<std::string> files = layoutFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        eng::GameObject* canvas = nullptr;
        if (!isCanvasRoot(file)) {
            canvas = eng::GameObject::Create("FitCanvas");
            canvas->AddComponent<eng::Canvas>();
        }
        eng::UiLayout l = eng::UiLayout::load(file, canvas);
        ASSERT_TRUE(l.ok()) << l.report();
        std::vector<std::string> paths = l.paths();
        paths.push_back("");
        // Texts are checked where their tweens bring them (a pop-up slid in, for example).
        for (const std::string& path : paths)
            for (eng::UITweener* tw : l.find(path)->GetComponents<eng::UITweener>())
                tw->Sample(1.f, true);
        int texts = 0;
        for (const Screen& sc : kScreens) {
            eng::Input::setScreenSize(sc.w, sc.h);
            for (const std::string& path : paths) {
                eng::GameObject* go = l.find(path);
                auto* t = go->GetComponent<eng::UIText>();
                auto* rt = go->GetComponent<eng::RectTransform>();
                if (!t || !rt) continue;
                const eng::UiFrame f = rt->frame();
                const float scale = f.scale().y;
                const glm::vec2 rect{f.localRect.z, f.localRect.w};
                const glm::vec4 box = f.screenBounds();
                const std::string where = file + ": " + path + " at " + sc.shape + " (" +
                                          std::to_string(sc.w) + "x" + std::to_string(sc.h) + ")";
                EXPECT_TRUE(box.x >= -0.5f && box.y >= -0.5f && box.x + box.z <= sc.w + 0.5f &&
                            box.y + box.w <= sc.h + 0.5f)
                    << where << ": the text's rect leaves the screen";
                std::vector<std::string> strings = l.textSamples(path);
                strings.push_back(t->text);
                for (const std::string& s : strings) {
                    if (s.empty()) continue;
                    ++texts;
                    const float size = fittedSize(*t, s, rect, scale, *measurer);
                    const glm::vec2 need = measurer->measure(s, size * scale, t->bold);
                    EXPECT_TRUE(need.x <= rect.x * scale + 0.5f && need.y <= rect.y * scale + 0.5f)
                        << where << ": \"" << s << "\" at size " << size << " needs " << need.x
                        << " x " << need.y << " px, its rect is " << rect.x * scale << " x "
                        << rect.y * scale << " px";
                    // A caption on a round button stays inside the circle, not only inside its
                    // rect (a count badge on the rim is meant to stand out).
                    eng::Transform* up = go->transform()->parent();
                    auto* disc = up ? up->gameObject()->GetComponent<eng::UIImage>() : nullptr;
                    if (!disc || disc->sprite != "circle") continue;
                    const glm::vec4 c =
                        eng::RectTransform::of(up->gameObject())->frame().screenBounds();
                    const glm::vec2 centre{c.x + c.z / 2.f, c.y + c.w / 2.f};
                    const glm::vec2 mid{box.x + box.z / 2.f, box.y + box.w / 2.f};
                    const float radius = std::min(c.z, c.w) / 2.f;
                    if (glm::length(mid - centre) > radius * 0.8f) continue;
                    const glm::vec2 corner = glm::abs(mid - centre) + need / 2.f;
                    EXPECT_LE(glm::length(corner), radius + 0.5f)
                        << where << ": \"" << s << "\" leaves its round button";
                }
            }
        }
        if (canvas)
            world->destroyImmediate(canvas);
        else if (l.root())
            world->destroyImmediate(l.root());
        (void)texts;
    }
}

}  // namespace

namespace {

bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

// The tutorial cards (shown over the running battle, pointing at the controls) cover none of
// the battle's buttons, of any controller's panel, at each screen shape.
TEST_F(UiFit, TutorialCardsLeaveEveryBattleButtonClear) {
    eng::UiLayout l = eng::UiLayout::load("ui/hud.json");
    ASSERT_TRUE(l.ok()) << l.report();
    std::vector<std::string> cards, buttons;
    for (const std::string& p : l.paths()) {
        if (p.rfind("Tutorial/TutorialStep", 0) == 0 && p.find('/', 9) == std::string::npos)
            cards.push_back(p);
        for (const char* panel :
             {"TopUiBar/", "CharacterControls/", "TurretControls/", "MachineControls/"})
            if (p.rfind(panel, 0) == 0 && (l.find(p)->GetComponent<eng::UIButton>() ||
                                           l.find(p)->GetComponent<dm::HoldButton>()))
                buttons.push_back(p);
    }
    ASSERT_EQ(cards.size(), 7u);
    ASSERT_GT(buttons.size(), 15u);
    for (const Screen& sc : kScreens) {
        eng::Input::setScreenSize(sc.w, sc.h);
        for (const std::string& c : cards) {
            const glm::vec4 card =
                l.find(c)->GetComponent<eng::RectTransform>()->frame().screenBounds();
            for (const std::string& b : buttons)
                EXPECT_FALSE(overlap(
                    card, l.find(b)->GetComponent<eng::RectTransform>()->frame().screenBounds()))
                    << c << " covers " << b << " at " << sc.shape;
        }
    }
    world->destroyImmediate(l.root());
}
