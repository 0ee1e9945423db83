// The store's price file: the game's own is sound and its tables are the ones the store
// charges; a bad file is refused with one line per fault naming the file, the key and why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/TempDir.h"
#include "store/StorePrices.h"
#include "support/RunGame.h"

namespace {

TEST(StorePrices, TheGamesFileIsSoundAndHoldsEveryTier) {
    std::vector<std::string> faults;
    const dm::StorePriceFile f =
        dm::StorePriceReader::read(dm::StorePriceReader::defaultPath(), &faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(f.missile.prices, (std::vector<int>{100, 500, 1000}));
    // The store screens have four armour tiers but the overlay has five, matching its shield keys
    // 0 to 4.
    EXPECT_EQ(f.armour.counts.size(), 4u);
    EXPECT_EQ(f.overlayArmour.size(), 5u);
}

TEST(StorePrices, ABadFileNamesEachFaultAndGivesNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::string fault;
    };
    // All tables but medi, without the outer braces. Each case puts its own medi entry in front,
    // and the missing-table case wraps this text alone.
    const std::string good = R"("missile": {"prices": [1, 2, 3], "counts": [1, 2, 3]},
        "airStrike": {"prices": [1, 2, 3], "counts": [1, 2, 3]},
        "armour": {"prices": [1, 2, 3, 4], "counts": [1, 2, 3, 4]},
        "single": {"medi": 1, "missile": 1, "airStrike": 1, "armour": 1},
        "overlayMedi": {"prices": [1, 2, 3], "counts": [1, 2, 3]},
        "overlayMissile": {"prices": [1, 2, 3], "counts": [1, 2, 3]},
        "overlayAirStrike": {"prices": [1, 2, 3], "counts": [1, 2, 3]},
        "overlayArmour": [1, 2, 3, 4, 5])";
    // A tier missing from both lists agrees with itself, 2 prices and 2 counts, and is still
    // refused because the store shows 3. Counts shorter than the prices are a separate fault.
    const Case cases[] = {
        {"negative price", R"({"medi": {"prices": [-5, 2, 3], "counts": [1, 2, 3]}, )" + good + "}",
         "p.json: medi.prices[0]: -5 is not within"},
        {"missing tier", R"({"medi": {"prices": [1, 2], "counts": [1, 2]}, )" + good + "}",
         "p.json: medi.prices: has 2 entries, the store shows 3"},
        {"counts short", R"({"medi": {"prices": [1, 2, 3], "counts": [1, 2]}, )" + good + "}",
         "p.json: medi.counts: has 2 entries for 3 prices"},
        {"unknown key",
         R"({"medi": {"prices": [1, 2, 3], "counts": [1, 2, 3]}, "bonus": 1, )" + good + "}",
         "p.json: bonus: unknown"},
        {"missing table", "{" + good + "}", "p.json: medi:"},
        {"not JSON", "{\"medi\": [", "p.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> faults;
        const dm::StorePriceFile f = dm::StorePriceReader::parse(c.text, "p.json", &faults);
        ASSERT_FALSE(faults.empty());
        bool named = false;
        // Searching backwards from position 0 can only match at the start, so a line has to open
        // with the file label and the key. The label is just a name handed to parse along with the
        // text.
        for (const std::string& l : faults) named = named || l.rfind(c.fault, 0) == 0;
        EXPECT_TRUE(named) << faults.front();
        EXPECT_TRUE(f.medi.prices.empty());
    }
}

// The exit code is the verdict: 0 for a sound file, 1 for a faulty or missing one, 2 for a
// sub-command the tool does not know.
TEST(StoreTool, ChecksThePriceFileAndExitsByVerdict) {
    game_test::GameRun ok = game_test::runGame({"store", "check"});
    EXPECT_EQ(ok.code, 0) << ok.all();
    EXPECT_NE(ok.out.find("sound"), std::string::npos) << ok.out;

    test_files::TempDir dir("store_prices");
    const std::string bad = dir.path() + "/s.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the game reads it.
    std::ofstream(bad) << R"({"medi": {"prices": [1, 2, 3], "counts": [0, 2, 3]}})";
    game_test::GameRun r = game_test::runGame({"store", "check", bad});
    EXPECT_EQ(r.code, 1) << r.all();
    EXPECT_NE(r.out.find("medi.counts[0]: 0 is not within"), std::string::npos) << r.out;
    // A zero count and an absent missile table are both reported in one run, so the check must go
    // on after the first fault.
    EXPECT_NE(r.out.find("missile: "), std::string::npos) << r.out;
    EXPECT_EQ(game_test::runGame({"store", "check", dir.path() + "/missing.json"}).code, 1);
    EXPECT_EQ(game_test::runGame({"store", "judge"}).code, 2);
}

}  // namespace
