// The more-games panel from the game binary: a script opens it with the configuration
// pointing at a local catalogue server, sees the games and closes it, and the statistics file
// gets the catalogue's event; a statistics file the player may not write loses the event and
// nothing else (run as nobody, since the suite runs as root).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/LocalHttpServer.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;
using game_test::GameRun;
using game_test::runGame;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(MoreGamesScript, OpensThePanelFromTheMenuAndRecordsStatisticsUnlessTheFileIsLocked) {
    test::LocalHttpServer server;
    server.route("/icon.png",
                 {200, test::LocalHttpServer::png(300, 300, 0x3366CCFFu), "image/png", 0, ""});
    std::string game = "<Game><PlayStoreLink>market://details?id=x</PlayStoreLink><IconLink>" +
                       server.url("/icon.png") + "</IconLink></Game>";
    server.route(
        "/catalogue.xml",
        {200, "<MoreGames><Android>" + game + game + "</Android></MoreGames>", "text/xml", 0, ""});
    const std::string script =
        // A fresh player is offered the daily bonus first, once the menu is up.
        "until 6 expect.scene MainMenu\n"
        "wait 1.5\n"
        "tap BonusClose\n"
        "tap MoreGamesButton\n"
        "wait.downloads 20\n"
        "expect.visible MoreGamesPanel\n"
        "expect.visible GameRow/2\n"
        "tap CloseButton\n"
        "expect.hidden MoreGamesPanel\n"
        "expect.screen 0\n";

    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked statistics file" : "writable");
        game_test::DataDir data("moregames");
        std::string config = data.write(
            "config.json", "{\"catalogueAddress\": \"" + server.url("/catalogue.xml") +
                               "\", \"catalogueLinksAddress\": \"\", \"missionsAddress\": \"\"}");
        std::string s = data.write("panel.script", script);
        fs::path stats = data.path / "stats.jsonl";
        game_test::RunOptions opt;
        if (locked) {
            // The folder is the player's; the statistics file is not theirs to write.
            std::ofstream(stats) << "kept\n";
            if (::geteuid() == 0) fs::permissions(data.path, fs::perms::all);
            fs::permissions(stats,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            opt.unprivileged = true;
        }
        GameRun r = runGame(
            {"--headless", "--script", s, "--config", config, "--data-dir", data.str()}, opt);
        EXPECT_EQ(r.code, 0) << r.all();
        EXPECT_EQ(server.requestCount("/catalogue.xml"), locked ? 2 : 1);
        if (locked) {
            EXPECT_EQ(slurp(stats), "kept\n");
            EXPECT_NE(r.err.find("usage statistics: " + stats.string() + " cannot be opened"),
                      std::string::npos)
                << r.all();
        } else {
            std::string lines = slurp(stats);
            EXPECT_NE(lines.find("\"event\":\"MoreGamesCatalogue\""), std::string::npos) << lines;
            EXPECT_NE(lines.find("\"games\":2"), std::string::npos) << lines;
        }
    }
}
