// The battle with a faulty HUD layout: the battle is refused with the file, the element path
// and the reason on screen, nothing of the battle runs, and the menu comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/ui/UIText.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Works on a copy of the shipped ui folder in a temporary directory and points the content path at
// it, so the faults are never written into the real files.
struct HudLayoutRefusal : GameFixture {
    battle_test::TempDir dir;
    std::string realContent;

    void SetUp() override {
        GameFixture::SetUp();
        // Read before the path is redirected, because each fault later takes its new copy from
        // here.
        realContent = eng::contentDir();
        fs::copy(fs::path(realContent) / "ui", dir.path / "ui", fs::copy_options::recursive);
        eng::setContentDir(dir.path.string());
        eng::Log::setQuiet(true);
    }
    // The content path and the quiet flag outlive the fixture, so both are set back; otherwise
    // later tests in the same run would inherit them.
    void TearDown() override {
        eng::setContentDir("");
        eng::Log::setQuiet(false);
        GameFixture::TearDown();
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir.path / "ui" / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path / "ui" / name) << text;
    }
    // Changes the first occurrence only. Text that is not found fails the test, since an unchanged
    // layout would be no fault at all.
    void replace(const std::string& name, const std::string& from, const std::string& to) {
        std::string s = read(name);
        size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        write(name, s.replace(at, from.size(), to));
    }
    // Returns the text of the object named Message, or an empty string without one, in which case
    // the caller's search for the reason fails.
    std::string enterBattle() {
        dm::LevelFileReader::setDefaultPath(
            dir.write("levels.json", battle_test::goodFile().dump()));
        dm::createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        frames(10);
        eng::GameObject* msg = eng::GameObject::Find("Message");
        auto* t = msg ? msg->GetComponent<eng::UIText>() : nullptr;
        return t ? t->text : "";
    }
};

struct Fault {
    const char* what;
    const char* file;
    const char* from;  // text replaced in the shipped file
    const char* to;
    const char* shown;  // part of the refusal on screen
};

// Every expected text starts with the file; where an element is concerned, its path comes next and
// the reason last.
const Fault kFaults[] = {
    {"malformed file", "hud.json", "\"children\": [", "\"children\": [[",
     "ui/hud.json: malformed JSON"},
    {"unknown property in an included panel", "pause.json", "\"rect\"", "\"rectangle\"",
     "ui/pause.json: BattleHud/PauseUI: unknown property \"rectangle\""},
    {"an element the code binds is renamed", "hud.json", "\"name\": \"coinsCount\"",
     "\"name\": \"coins\"", "ui/hud.json: TopUiBar/coinsCount: no element at this path"},
};

TEST_F(HudLayoutRefusal, AFaultyLayoutRefusesTheBattleAndTheMenuReturns) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.what);
        // Each pass starts from a new copy. Without it the previous fault would still be there and
        // could be the one reported.
        fs::remove_all(dir.path / "ui");
        fs::copy(fs::path(realContent) / "ui", dir.path / "ui", fs::copy_options::recursive);
        replace(f.file, f.from, f.to);
        const std::string shown = enterBattle();
        EXPECT_NE(shown.find(f.shown), std::string::npos) << shown;
        EXPECT_EQ(eng::GameObject::Find("BattleHud"), nullptr);
        // The refused battle must not leave a controller registered, or the next pass would begin
        // with it.
        EXPECT_EQ(dm::GameController::Instance()->gameSceneController.get(), nullptr);
        // 240 frames, four seconds, give the message its time before the menu returns.
        frames(4 * 60);
        EXPECT_EQ(world->activeSceneName(), "MainMenu");
    }
}

}  // namespace
