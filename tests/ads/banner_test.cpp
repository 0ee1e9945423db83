// The banner advert: placed where the configuration asks, by the network that filled, drawn over
// the menu and the battle, under the full-screen advert, without covering a battle control.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/BannerStrip.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/Names.h"
#include "core/RunState.h"
#include "hud/HoldButton.h"
#include "platform/automation/Summary.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiDrawCommand.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"

using namespace dm;
using namespace ads_test;

namespace {

bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

glm::vec4 bounds(eng::GameObject* go) {
    return eng::RectTransform::of(go)->frame().screenBounds();
}

struct Banner : GameFixture {
    IntegrationManager* m = nullptr;
    std::optional<dm::RunScope> inner;
    // A fresh world in a run of its own, for the next case of a table.
    void restart() {
        world.reset();
        inner.reset();
        inner.emplace();
        SetUp();
    }
    void seconds(float s) { frames(int(s * 60.f + 0.5f)); }
    // The manager with a banner over the menu, NetworkC's and NetworkB's banners as given.
    void menuWithBanner(NetworkProfile b, NetworkProfile c, BannerPosition where,
                        bool usingBanner = true) {
        eng::Input::setScreenSize(1920, 1080);
        createPersistentObjects();
        m = installManager(neverFills(), b, c, true, usingBanner);
        m->config->bannerPosition = where;
        world->loadSceneNow(scenes::MainMenu);
    }
    eng::GameObject* strip() {
        BannerStrip* s = BannerStrip::live();
        return s ? s->strip.get() : nullptr;
    }
    bool bannerVisible() { return strip() && strip()->activeInHierarchy(); }
};

}  // namespace

TEST_F(Banner, TheBannerShowsWhereTheConfigurationPlacesIt) {
    struct Case {
        const char* what;
        NetworkProfile b, c;
        BannerPosition where;
        bool usingBanner;
        float waitSeconds;
        const char* network;  // nullptr: no banner
    };
    const Case cases[] = {
        {"NetworkC at the bottom", fills(0.5f), fills(0.5f), BannerPosition::Bottom, true, 3.f,
         "NetworkC"},
        {"NetworkC at the top", fills(0.5f), fills(0.5f), BannerPosition::Top, true, 3.f,
         "NetworkC"},
        {"NetworkC never fills: none yet", fills(0.5f), neverFills(), BannerPosition::Bottom, true,
         20.f, nullptr},
        {"NetworkC never fills: NetworkB", fills(0.5f), neverFills(), BannerPosition::Bottom, true,
         21.5f, "NetworkB"},
        {"no banner asked for", fills(0.5f), fills(0.5f), BannerPosition::Bottom, false, 25.f,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        menuWithBanner(c.b, c.c, c.where, c.usingBanner);
        seconds(c.waitSeconds);
        ASSERT_NE(strip(), nullptr);
        EXPECT_EQ(bannerVisible(), c.network != nullptr);
        const std::string out =
            script(c.network ? "expect.visible AdBanner\n" : "expect.hidden AdBanner\n");
        EXPECT_EQ(out, "");
        if (!c.network) continue;
        EXPECT_EQ(BannerStrip::live()->network->text, std::string("Advert by ") + c.network);
        const glm::vec4 r = eng::RectTransform::of(strip())->screenRect();  // top-left origin
        EXPECT_NEAR(r.x + r.z / 2.f, 960.f, 1.f) << "not centred";
        if (c.where == BannerPosition::Bottom)
            EXPECT_NEAR(r.y + r.w, 1080.f, 1.f) << "not on the bottom edge";
        else
            EXPECT_NEAR(r.y, 0.f, 1.f) << "not on the top edge";
        EXPECT_GT(r.z, 3.f * r.w) << "not a strip";
        // Under the full-screen advert, over the menu.
        eng::GameObject* advert = eng::GameObject::Find("AdvertCanvas");
        eng::GameObject* menu = eng::GameObject::Find("MenuCanvas");
        ASSERT_TRUE(advert && menu);
        const auto order = [](eng::GameObject* go) {
            return eng::RectTransform::of(go)->canvas()->sortingOrder;
        };
        EXPECT_LT(order(strip()), order(advert));
        EXPECT_GT(order(strip()), order(menu));
        // Drawn once, counted once, and it stays over the next scene.
        world->loadSceneNow(scenes::MainMenu);
        seconds(1.f);
        EXPECT_TRUE(bannerVisible());
        const nlohmann::json sum = eng::RunSummary::build(nlohmann::json::object());
        EXPECT_EQ(sum["ads"]["banner"], 1) << sum.dump();
    }
}

TEST_F(Banner, TheBannerCoversNoControlOfTheMenuOrTheBattleAtAnyScreenShape) {
    battle_test::TempDir dir;
    const std::string levels = dir.write("levels.json", battle_test::goodFile().dump());
    for (const std::string& scene : {scenes::MainMenu, scenes::Drenmoor})
        for (BannerPosition where : {BannerPosition::Bottom, BannerPosition::Top}) {
            const char* edge = where == BannerPosition::Bottom ? "bottom" : "top";
            SCOPED_TRACE(scene + " with the banner at the " + edge);
            restart();
            eng::Input::setScreenSize(1920, 1080);
            LevelFileReader::setDefaultPath(levels);
            eng::Prefs::SetInt("tutorialCompleted", 1);
            createPersistentObjects();
            m = installManager(neverFills(), neverFills(), fills(0.5f), true, true);
            m->config->bannerPosition = where;
            world->loadSceneNow(scene);
            seconds(3.f);
            ASSERT_TRUE(bannerVisible());
            // Every button of every screen, panel and controller, shown or not, and the
            // battle's timer and targets.
            std::vector<eng::GameObject*> controls;
            for (eng::UIButton* b : eng::FindObjectsOfType<eng::UIButton>(true))
                controls.push_back(b->gameObject());
            for (HoldButton* b : eng::FindObjectsOfType<HoldButton>(true))
                controls.push_back(b->gameObject());
            for (const char* name : {"TimerBox", "targetsKilled", "targetsSlider"})
                if (eng::GameObject* go = eng::GameObject::Find(name)) controls.push_back(go);
            ASSERT_GT(controls.size(), 15u);
            const struct {
                const char* shape;
                int w, h;
            } screens[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};
            for (const auto& sc : screens) {
                eng::Input::setScreenSize(sc.w, sc.h);
                frames(1);
                const glm::vec4 banner = bounds(strip());
                for (eng::GameObject* c : controls) {
                    eng::RectTransform* rt = eng::RectTransform::of(c);
                    // The advert's own close button sits above the banner.
                    if (!rt || rt->canvas()->sortingOrder >= 1000) continue;
                    EXPECT_FALSE(overlap(banner, bounds(c)))
                        << "covers " << c->name << " at " << sc.shape;
                }
            }
        }
}

// With the banner at the bottom the menu's screens shrink above it; the daily bonus that a
// fresh start opens still dims the whole screen, edge to edge at every shape, and its dim
// takes the touches in the margins the shrinking leaves, with its card clear of the banner.
TEST_F(Banner, AModalsDimCoversTheWholeScreenWhileTheScreensShrinkAboveTheBanner) {
    menuWithBanner(neverFills(), fills(0.5f), BannerPosition::Bottom);
    seconds(3.f);
    ASSERT_TRUE(bannerVisible());
    eng::GameObject* bonus = eng::GameObject::Find("DailyBonus");
    ASSERT_TRUE(bonus && bonus->activeInHierarchy()) << "a fresh start opens the daily bonus";
    const struct {
        const char* shape;
        int w, h;
    } screens[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.shape);
        eng::Input::setScreenSize(sc.w, sc.h);
        frames(1);
        eng::GameObject* screens = eng::GameObject::Find("Screens");
        ASSERT_NE(screens, nullptr);
        ASSERT_LT(screens->transform()->localScale().x, 0.99f) << "the screens shrink";
        auto& ui = eng::UiSystem::get();
        ui.rebuildDrawList();
        const eng::UiDrawCommand* dim = nullptr;
        for (const eng::UiDrawCommand& c : ui.drawList().commands())
            if (c.objectName == "DailyBonus" && c.kind == eng::UiDrawCommand::Rect) dim = &c;
        ASSERT_NE(dim, nullptr);
        EXPECT_NEAR(dim->rect.x, 0.f, 0.5f);
        EXPECT_NEAR(dim->rect.y, 0.f, 0.5f);
        EXPECT_NEAR(dim->rect.z, float(sc.w), 0.5f);
        EXPECT_NEAR(dim->rect.w, float(sc.h), 0.5f);
        EXPECT_LT(dim->color.w, 1.f) << "a dim, not a wall";
        // The margins left and right of the shrunk screens, and the strip beside the banner.
        const float midY = float(sc.h) * 0.5f;
        for (glm::vec2 p : {glm::vec2(3.f, midY), glm::vec2(float(sc.w) - 3.f, midY),
                            glm::vec2(20.f, float(sc.h) - 20.f)}) {
            eng::GameObject* hit = ui.hitTest(p);
            EXPECT_TRUE(hit && (hit == bonus || hit->transform()->IsChildOf(bonus->transform())))
                << "a touch at " << p.x << ", " << p.y << " reaches "
                << (hit ? hit->name : std::string("nothing"));
        }
        EXPECT_FALSE(overlap(bounds(strip()), bounds(eng::GameObject::Find("BonusCard"))));
    }
}
