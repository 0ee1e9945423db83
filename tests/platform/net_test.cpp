// Web GETs against a local server (caps, refusals, redirects), the XML reader's path
// selection, image decoding and the statistics file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "platform/graphics/ImageDecode.h"
#include "platform/net/WebRequest.h"
#include "platform/net/XmlDocument.h"
#include "platform/os/Log.h"
#include "platform/stats/UsageStats.h"
#include "support/LocalHttpServer.h"

using eng::WebLimits;
using eng::WebRequest;

namespace {

// Polls like a frame would, with a generous ceiling so a broken request fails the test.
void waitDone(const std::shared_ptr<WebRequest>& r) {
    // At least 15 s in all (3000 polls of 5 ms). Running out of time is not reported here, so
    // callers must check isDone() or ok() afterwards.
    for (int i = 0; i < 3000 && !r->isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Googletest builds a new fixture for each test, so routes never carry over from one test to the
// next. The quiet flag is static and outlives the fixture, which is why TearDown has to switch it
// back.
struct Web : ::testing::Test {
    test::LocalHttpServer server;
    void SetUp() override { eng::Log::setQuiet(true); }
    void TearDown() override { eng::Log::setQuiet(false); }
};

}  // namespace

TEST_F(Web, GetReturnsBodyWithoutBlockingTheCaller) {
    // The 150 ms delay must stay above the 100 ms bound below: a get() that waited for the answer
    // would then miss the bound.
    server.route("/doc.xml", {200, "<a>hi</a>", "text/xml", 150, ""});
    auto t0 = std::chrono::steady_clock::now();
    auto r = WebRequest::get(server.url("/doc.xml"));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    EXPECT_FALSE(r->isDone());  // the server waits 150 ms before answering
    waitDone(r);
    ASSERT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->text(), "<a>hi</a>");
    EXPECT_EQ(r->status(), 200);
}

TEST_F(Web, FailuresCarryAReason) {
    // Three times the 100000 byte cap passed in the loop below.
    server.route("/huge", {200, std::string(300000, 'x'), "text/plain", 0, ""});
    // Ten times the 0.3 s limit below, so the time limit ends this request long before the server
    // would answer.
    server.route("/slow", {200, "late", "text/plain", 3000, ""});
    // The first URL is plain http and passes; the refusal has to come from checking the redirect's
    // target as well.
    server.route("/to-file", {302, "", "text/plain", 0, "file:///etc/hostname"});
    server.route("/to-ok", {302, "", "text/plain", 0, server.url("/ok")});
    server.route("/ok", {200, "fine", "text/plain", 0, ""});
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {{"/missing", "HTTP 404"},
                 {"/huge", "larger than 100000 bytes"},
                 {"/slow", "no complete answer within 300 ms"},
                 {"/to-file", "refused"}};
    for (const Case& c : cases) {
        auto r = WebRequest::get(server.url(c.path), WebLimits{100000, 0.3});
        waitDone(r);
        // waitDone() may have given up, so the test stops here rather than read the result of a
        // request still running.
        ASSERT_TRUE(r->isDone()) << c.path;
        EXPECT_FALSE(r->ok()) << c.path;
        EXPECT_NE(r->error().find(c.reason), std::string::npos) << c.path << ": " << r->error();
    }
    // The counterpart to /to-file: a redirect that stays on http is followed, and the caller gets
    // the body of /ok.
    auto r = WebRequest::get(server.url("/to-ok"));
    waitDone(r);
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->text(), "fine");
}

TEST_F(Web, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a/b",
                            "/etc/passwd", "http://", "http://a b", ""}) {
        // Read afresh for each URL, since every refusal adds one problem. Quiet mode does not stop
        // the counting.
        int before = eng::Log::problemCount();
        auto r = WebRequest::get(url);
        EXPECT_TRUE(r->isDone()) << url;  // refused at once, no thread
        EXPECT_NE(r->error().find("refused"), std::string::npos) << url;
        EXPECT_EQ(eng::Log::problemCount(), before + 1) << url;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(WebRequest::schemeAllowed("HTTPS://example.org/a"));
    EXPECT_TRUE(WebRequest::schemeAllowed("http://127.0.0.1:8/a"));
}

TEST_F(Web, DroppingARunningRequestStopsIt) {
    server.route("/slow", {200, "late", "text/plain", 10000, ""});
    auto t0 = std::chrono::steady_clock::now();
    {
        // r is the only reference the test holds, so the end of this scope drops the request. The
        // 50 ms pause gives it time to get under way. The server holds its answer for 10 s, so
        // finishing within 5 s shows that the drop did not wait for it.
        auto r = WebRequest::get(server.url("/slow"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

TEST(Xml, SelectsBySlashPathsInDocumentOrder) {
    auto d = eng::XmlDocument::parse(
        "<MoreGames><Android><Game><IconLink> a.png </IconLink></Game>"
        "<Game><IconLink>b.png</IconLink></Game></Android><Other><Game/></Other></MoreGames>");
    ASSERT_TRUE(d.ok()) << d.error();
    auto games = d.select("MoreGames/Android/Game");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].childText("IconLink"), " a.png ");  // whitespace is kept
    EXPECT_EQ(games[1].childText("IconLink"), "b.png");
    EXPECT_EQ(games[1].childText("Nothing"), "");
    // Each path step goes down exactly one level: Game is a grandchild of MoreGames, so leaving
    // out Android finds nothing.
    EXPECT_EQ(d.select("MoreGames/Game").size(), 0u);
    EXPECT_EQ(d.select("Wrong/Android/Game").size(), 0u);
    // On a node the path starts at its children, whereas on the document it starts with the root's
    // own name.
    EXPECT_EQ(games[0].select("IconLink").size(), 1u);
}

TEST(Xml, BrokenTextsAreRefusedWithWhere) {
    for (const char* t : {"<MoreGames><Game></MoreGames>", "", "just text", "<a><b></a>"}) {
        auto d = eng::XmlDocument::parse(t);
        EXPECT_FALSE(d.ok()) << t;
        EXPECT_FALSE(d.error().empty()) << t;
        // Selecting from a failed document gives an empty list, so a loop over the result simply
        // does nothing.
        EXPECT_TRUE(d.select("MoreGames/Game").empty());
    }
}

TEST(ImageDecode, DecodesPngAndRefusesJunkAndGiants) {
    std::string err;
    auto tex = eng::decodeImage(test::LocalHttpServer::png(320, 310, 0x11223344u), &err);
    ASSERT_TRUE(tex) << err;
    EXPECT_EQ(tex->width(), 320);
    EXPECT_EQ(tex->height(), 310);
    // The colour's highest byte comes first in memory: 0x11223344 is stored as 11 22 33 44.
    EXPECT_EQ(tex->pixels()[0], 0x11);
    EXPECT_EQ(tex->pixels()[3], 0x44);
    EXPECT_FALSE(eng::decodeImage("<html>not found</html>", &err));
    EXPECT_NE(err.find("not an image"), std::string::npos);
    EXPECT_FALSE(eng::decodeImage("", &err));
    // The last argument lowers the size limit to 32, which the width of 64 breaks.
    EXPECT_FALSE(eng::decodeImage(test::LocalHttpServer::png(64, 8, 0), &err, 32));
    EXPECT_NE(err.find("64x8"), std::string::npos);
}

namespace {
// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(UsageStats, AppendsOneJsonObjectPerEventWithItsTime) {
    test_files::TempDir dir("stats");
    eng::UsageStats::setPath(dir.path() + "/stats.jsonl");
    EXPECT_TRUE(eng::UsageStats::record("OnMoreGames"));
    EXPECT_TRUE(eng::UsageStats::record("catalogue", {{"games", 3}, {"event", "spoof"}}));
    eng::UsageStats::setPath("");
    std::istringstream lines(slurp(dir.path() + "/stats.jsonl"));
    std::string l1, l2, l3;
    std::getline(lines, l1);
    std::getline(lines, l2);
    // A third read that fails proves that each event took exactly one line.
    EXPECT_FALSE(std::getline(lines, l3));
    auto a = nlohmann::json::parse(l1), b = nlohmann::json::parse(l2);
    EXPECT_EQ(a["event"], "OnMoreGames");
    // 10 characters of date, the T, 12 of time with milliseconds, and the Z.
    EXPECT_EQ(a["time"].get<std::string>().size(), 24u);  // 2026-12-25T02:48:17.123Z
    EXPECT_EQ(b["event"], "catalogue");                   // a field cannot rename the event
    EXPECT_EQ(b["games"], 3);
}

TEST(UsageStats, AFullDiskLosesTheEventWithOneWarning) {
    eng::Log::setQuiet(true);
    // On Linux this device opens normally but fails every write with "no space left", so record()
    // has to notice the failed write, not a failed open.
    eng::UsageStats::setPath("/dev/full");
    // Both counters are static and may already hold counts from earlier tests, so only the
    // differences are checked.
    int lost = eng::UsageStats::lost(), problems = eng::Log::problemCount();
    EXPECT_FALSE(eng::UsageStats::record("OnGameFail"));
    EXPECT_FALSE(eng::UsageStats::record("OnGameFail"));
    EXPECT_EQ(eng::UsageStats::lost(), lost + 2);
    EXPECT_EQ(eng::Log::problemCount(), problems + 1);
    eng::UsageStats::setPath("");
    eng::Log::setQuiet(false);
}
