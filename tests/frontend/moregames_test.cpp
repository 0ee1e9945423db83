// The more-games panel in the menu scene against a local catalogue server: the listed games
// become icon buttons with their downloaded icons, the links are stored and opened, and every
// bad answer (broken, huge, slow, missing, refused) leaves a log line and a panel that works.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/GameConfig.h"
#include "core/PrefKeys.h"
#include "frontend/LoadAssets.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/MainMenuUIController.h"
#include "platform/os/Address.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/LocalHttpServer.h"

using namespace dm;
using test::LocalHttpServer;

namespace {

// The texts go into the XML as they are, so an argument must not contain characters that XML
// reserves, such as & or <.
std::string game(const std::string& store, const std::string& icon) {
    return "<Game><PlayStoreLink>" + store + "</PlayStoreLink><IconLink>" + icon +
           "</IconLink></Game>";
}

// A file that can't be opened gives an empty text, so a search in it simply finds nothing.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The server is a member, so each test gets its own routes and request counts, and its address is
// known before SetUp writes the configuration.
struct MoreGames : GameFixture {
    LocalHttpServer server;
    std::string dir, logFile;

    void SetUp() override {
        GameFixture::SetUp();
        eng::Address::clearRecorded();
        createPersistentObjects();
        dir = eng::dataDir();
        ASSERT_TRUE(eng::ensureDir(dir, nullptr));
        logFile = dir + "/moregames-test.log";
        // Lines left by an earlier run could satisfy the searches in these files, so both are
        // deleted; it does not matter if they are not there.
        std::remove(logFile.c_str());
        std::remove((dir + "/stats.jsonl").c_str());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when setPath names it. The timeout of 0.5 seconds keeps the slow case short and
        // is the 500 ms expected in its log line.
        std::ofstream(dir + "/moregames-config.json")
            << "{\"catalogueAddress\": \"" << server.url("/catalogue.xml")
            << "\", \"catalogueLinksAddress\": \"\", \"missionsAddress\": \"\", "
               "\"catalogueTimeoutSeconds\": 0.5}";
        GameConfig::setPath(dir + "/moregames-config.json");
        eng::Log::open(logFile);
        eng::Log::setQuiet(true);
        // Each icon gets its own colour so that mix-ups show: the top byte is 0x10 for k = 1, 0x20
        // for 2 and 0x30 for 3. The size of 320 x 310 is larger than the 300 square on purpose of
        // the cropping check.
        for (unsigned k = 1; k <= 3; ++k)
            server.route(
                "/icon" + std::to_string(k) + ".png",
                {200, LocalHttpServer::png(320, 310, 0x10203000u * k | 0xFF), "image/png", 0, ""});
        server.route("/featured.png",
                     {200, LocalHttpServer::png(300, 300, 0xFFFFFFFFu), "image/png", 0, ""});
    }
    // Log and configuration path are settings of the whole process and are put back before the
    // base fixture is taken down.
    void TearDown() override {
        eng::Log::setQuiet(false);
        eng::Log::close();
        GameConfig::setPath("");
        GameFixture::TearDown();
    }

    void catalogue(std::string body, int delayMs = 0) {
        server.route("/catalogue.xml", {200, std::move(body), "text/xml", delayMs, ""});
    }
    // Two featured entries are listed, and the first one's icon has no route on the server, so
    // only a panel that takes the second gets a featured picture.
    std::string goodCatalogue() {
        return "<MoreGames>"
               "<FeaturedGame_Android><PlayStoreLink>market://details?id=old</PlayStoreLink>"
               "<IconLink>" +
               server.url("/nothing.png") +
               "</IconLink></FeaturedGame_Android>"
               "<FeaturedGame_Android><PlayStoreLink>market://details?id=star</PlayStoreLink>"
               "<IconLink>" +
               server.url("/featured.png") +
               "</IconLink></FeaturedGame_Android>"
               "<Android>" +
               game("market://details?id=one", server.url("/icon1.png")) +
               game("market://details?id=two", server.url("/icon2.png")) +
               game("market://details?id=three", server.url("/icon3.png")) +
               "</Android></MoreGames>";
    }

    // Inactive objects are included because the panel is hidden before it is opened and again
    // after it is closed.
    LoadAssets* panel() { return eng::FindObjectOfType<LoadAssets>(true); }
    // Only visible buttons are considered, so a button of the same name on a hidden screen does
    // not make the name ambiguous.
    bool tap(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons([&](const eng::UIButton& x) {
            return x.gameObject()->name == name && x.gameObject()->activeInHierarchy();
        });
        if (b.size() != 1) return false;
        b[0]->invokeClick();
        frames(1);
        return true;
    }
    // Opens the panel from the main menu's button and lets it load (real time passes, the
    // frames keep running).
    void openPanel() {
        ASSERT_TRUE(tap("MoreGamesButton"));
        ASSERT_NE(panel(), nullptr);
        // Downloads need real time while their results are taken up by the frames, so both advance
        // together. The 1500 rounds of at least 2 ms give 3 seconds or more, well beyond the 0.5
        // second timeout, and the loop ends early once the panel is idle.
        for (int i = 0; i < 1500 && panel()->busy(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(2);
        ASSERT_FALSE(panel()->busy());
    }
    std::string log() { return slurp(logFile); }
    // Counts the children of the row's container, so it is 0 when no game was listed.
    int rowButtons() { return int(panel()->Panel->transform()->children().size()); }
};

}  // namespace

TEST_F(MoreGames, ListsTheGamesWithTheirIconsAndOpensTheirPages) {
    catalogue(goodCatalogue());
    world->loadSceneNow("MainMenu");
    frames(2);
    openPanel();
    LoadAssets* p = panel();
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());

    // Buttons 1, 2, 3 at the centre, then right, then left.
    ASSERT_EQ(rowButtons(), 3) << log();
    const float offsets[] = {0.f, 250.f, -250.f};
    for (int k = 1; k <= 3; ++k) {
        // The buttons are named by their number from 1, which is also the number used in the
        // stored link keys.
        eng::Transform* t = p->Panel->transform()->Find(std::to_string(k));
        ASSERT_NE(t, nullptr) << k;
        auto* rt = t->gameObject()->GetComponent<eng::RectTransform>();
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, offsets[k - 1]) << k;
    }
    // Each icon is a texture of the button's image showing its lower-left 300 x 300 square.
    ASSERT_EQ(p->IconImages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(p->Tex[i]) << i;
        EXPECT_EQ(p->Tex[i]->width(), 320);
        ASSERT_TRUE(p->IconImages[i]);
        EXPECT_EQ(p->IconImages[i]->texture, p->Tex[i]);
        EXPECT_EQ(p->IconImages[i]->color, glm::vec4(1.f));
        // The icon is 310 high and 320 wide: skipping 10 rows leaves 300, so y starts at 10/310,
        // and x ends at 300/320 = 0.9375.
        EXPECT_NEAR(p->IconImages[i]->uv.y, 10.f / 310.f, 1e-5);
        EXPECT_NEAR(p->IconImages[i]->uv.z, 300.f / 320.f, 1e-5);
        // The first byte of a pixel is red, so the expected 0x10, 0x20 and 0x30 prove that each
        // icon reached its own button.
        EXPECT_EQ(p->Tex[i]->pixels()[0], 0x10 * (i + 1));
    }
    // The drawn frame carries them as textured sprites.
    frames(1);
    int textured = 0;
    // Sprites without a texture are left out, so the sum counts only downloaded pictures.
    for (const eng::UiDrawCommand& c : eng::UiSystem::get().drawList().commands())
        textured += c.kind == eng::UiDrawCommand::Sprite && c.texture != nullptr;
    EXPECT_EQ(textured, 4);  // three games and the featured one

    // The second featured entry wins; the links are stored.
    EXPECT_EQ(p->FeatureOpenURL, "market://details?id=star");
    ASSERT_TRUE(p->FeatureTex);
    EXPECT_EQ(eng::Prefs::GetString(keys::PlayStoreLink), "market://details?id=star");
    EXPECT_EQ(eng::Prefs::GetString(keys::playStoreLink(2)), "market://details?id=two");
    EXPECT_EQ(eng::Prefs::GetString(keys::iconLink(3)), server.url("/icon3.png"));
    EXPECT_EQ(p->counter, 3);
    EXPECT_EQ(p->counter2, 3);

    ASSERT_TRUE(tap("2"));
    ASSERT_TRUE(tap("Featured"));
    EXPECT_EQ(eng::Address::recorded(),
              (std::vector<std::string>{"market://details?id=two", "market://details?id=star"}));
    // Hiding and showing again keeps the buttons and downloads nothing more.
    ASSERT_TRUE(tap("CloseButton"));
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    // The panel object survived being closed, so this opening must be served from what it already
    // holds; the request counts below stay at 1.
    openPanel();
    EXPECT_EQ(rowButtons(), 3);
    EXPECT_EQ(server.requestCount("/catalogue.xml"), 1);
    EXPECT_EQ(server.requestCount("/icon2.png"), 1);

    // The catalogue and the opened pages are in the statistics file.
    std::string stats = slurp(dir + "/stats.jsonl");
    EXPECT_NE(stats.find("\"event\":\"MoreGamesCatalogue\""), std::string::npos) << stats;
    EXPECT_NE(stats.find("\"games\":3"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\"event\":\"MoreGamesOpen\""), std::string::npos) << stats;
    // Closing the list is a game event of its own.
    EXPECT_NE(stats.find("\"event\":\"OnMoreGames\",\"id\":7"), std::string::npos) << stats;
}

TEST_F(MoreGames, BadDocumentsLeaveAnEmptyPanelThatStillWorks) {
    // A delay of -1 is not a time but marks the case that is answered with a 404 instead of a
    // catalogue.
    struct Case {
        const char* what;
        std::string body;
        int delayMs;
        const char* logged;
    };
    // Each case fails for one reason only. The huge body is well formed but carries 300 << 10 =
    // 307200 blanks, and the slow one is the good catalogue sent after 3000 ms, so only its
    // lateness can empty the panel.
    const Case cases[] = {
        {"broken", "<MoreGames><Android><Game></MoreGames>", 0, "refused: not XML"},
        {"wrong root", "<Catalogue/>", 0, "no MoreGames root element"},
        {"huge", "<MoreGames>" + std::string(300u << 10, ' ') + "</MoreGames>", 0, "larger than"},
        {"slow", goodCatalogue(), 3000, "no complete answer within 500 ms"},
        {"missing", "", -1, "HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.delayMs < 0)
            server.route("/catalogue.xml", {404, "gone", "text/plain", 0, ""});
        else
            catalogue(c.body, c.delayMs);
        // Loading the scene again gives each case a fresh panel that asks the server anew.
        world->loadSceneNow("MainMenu");
        frames(2);
        openPanel();
        EXPECT_EQ(rowButtons(), 0);
        EXPECT_FALSE(panel()->Feature->texture);
        // The log runs on through all the cases, so each one looks for a text that belongs to its
        // own failure.
        EXPECT_NE(log().find(c.logged), std::string::npos) << log();
        EXPECT_NE(log().find("the panel stays empty"), std::string::npos);
        // The panel's buttons still work: the developer page offer and closing.
        ASSERT_TRUE(tap("DeveloperButton"));
        ASSERT_TRUE(MainMenuPopUp::instance);
        EXPECT_TRUE(MainMenuPopUp::instance->Dialog->activeInHierarchy());
        // The dialog is dismissed before the panel is closed, so the next case does not start with
        // it open.
        ASSERT_TRUE(tap("NegativeButton"));
        ASSERT_TRUE(tap("CloseButton"));
        EXPECT_FALSE(panel()->gameObject()->activeInHierarchy());
    }
}

TEST_F(MoreGames, ABadIconLeavesItsButtonPlainAndTheOthersLoad) {
    // One good icon is followed by three bad ones: an address without a route, a scheme that is
    // not allowed, and a page that arrives with status 200 but is no picture.
    catalogue("<MoreGames><Android>" + game("market://details?id=one", server.url("/icon1.png")) +
              game("market://details?id=two", server.url("/gone.png")) +
              game("market://details?id=three", "file:///etc/passwd") +
              game("market://details?id=four", server.url("/page.html")) +
              "</Android></MoreGames>");
    server.route("/page.html", {200, "<html>moved</html>", "text/html", 0, ""});
    world->loadSceneNow("MainMenu");
    frames(2);
    openPanel();
    LoadAssets* p = panel();
    ASSERT_EQ(rowButtons(), 4);
    EXPECT_TRUE(p->IconImages[0]->texture);
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(p->IconImages[i]->texture) << i;
    std::string l = log();
    // The log counts icons from 1 while IconImages counts from 0, so icon 2 is IconImages[1].
    EXPECT_NE(l.find("icon 2 " + server.url("/gone.png") + " failed: HTTP 404"), std::string::npos)
        << l;
    EXPECT_NE(l.find("file:///etc/passwd refused: only http and https"), std::string::npos) << l;
    EXPECT_NE(l.find("icon 4 " + server.url("/page.html") + " refused: not an image"),
              std::string::npos)
        << l;
    // The file address is turned down before any request is made, so the server never hears of it.
    EXPECT_EQ(server.requestCount("/etc/passwd"), 0);
    // Nothing was featured: its button keeps its look and opens nothing.
    ASSERT_TRUE(tap("Featured"));
    // The third game's icon was refused, yet its store link is independent of the icon and still
    // opens.
    ASSERT_TRUE(tap("3"));
    EXPECT_EQ(eng::Address::recorded(), std::vector<std::string>{"market://details?id=three"});
}

TEST(LinksReader, StoresTheOlderLayoutsLinksInOrder) {
    // A store in memory takes the place of the fixture's, since this test runs without one.
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    // Starting at -1 shows that the reader sets the counter itself rather than adding to it.
    int counter = -1;
    std::string why;
    // In this layout the games sit directly under the root, with no Android element around them.
    // The featured entry goes to its own key and is not counted, so two games give a counter of 2.
    EXPECT_TRUE(LoadXML::StoreLinks(
        "<MoreGames><FeaturedGame><PlayStoreLink>f</PlayStoreLink><IconLink>fi</IconLink>"
        "</FeaturedGame>" +
            game("a", "ai") + game("b", "bi") + "</MoreGames>",
        &counter, &why));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(eng::Prefs::GetString(keys::PlayStoreLink), "f");
    EXPECT_EQ(eng::Prefs::GetString(keys::playStoreLink(2)), "b");
    EXPECT_EQ(eng::Prefs::GetString(keys::iconLink(1)), "ai");
    // The root is never closed, so the call reports failure and leaves the reason in the text.
    EXPECT_FALSE(LoadXML::StoreLinks("<MoreGames>", &counter, &why));
    EXPECT_NE(why.find("not XML"), std::string::npos);
}
