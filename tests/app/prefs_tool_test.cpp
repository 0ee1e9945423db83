// The settings tool and the game's settings as their own processes: permissions (as nobody when
// the tests run as root), another program holding the file's lock, a named pipe as the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/TempDir.h"
#include "platform/prefs_lock_holder.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;

namespace {

using test_files::readFile;
using test_files::writeFile;

// A folder of this suite's own.
struct TempDir : test_files::TempDir {
    TempDir() : test_files::TempDir("prefs-tool") {}
};

// Every file under dir with its size and a hash of its content, to show nothing on disk changed
// (the game's log aside).
std::vector<std::string> snapshot(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string line = it->path().filename().string();
        if (line == "drenmoor.log") continue;
        if (it->is_regular_file()) {
            const std::string bytes = readFile(it->path().string());
            line += " " + std::to_string(bytes.size()) + " bytes, hash " +
                    std::to_string(std::hash<std::string>()(bytes));
        }
        files.push_back(line);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class PrefsToolTest : public ::testing::Test {
  protected:
    // drenmoor prefs --data-dir data ARGS...
    static game_test::GameRun tool(std::vector<std::string> args, const std::string& data,
                                   const game_test::RunOptions& opt = {}) {
        args.insert(args.begin(), {"prefs", "--data-dir", data});
        return game_test::runGame(args, opt);
    }

    TempDir dir;
};

TEST_F(PrefsToolTest, ChangeWaitsForALockAndSaysWhenItCannotSave) {
    const std::string path = dir.file("prefs.db");
    ASSERT_EQ(tool({"set", "volume", "int", "1"}, dir.path()).code, 0);
    {
        // Held for good: nothing is saved, and the tool says so with its own exit code.
        prefs_test::LockHolder lock(path);
        ASSERT_TRUE(lock.locked());
        for (const std::vector<std::string>& change : std::vector<std::vector<std::string>>{
                 {"set", "volume", "int", "2"}, {"delete", "volume"}, {"reset"}}) {
            game_test::GameRun r = tool(change, dir.path());
            EXPECT_EQ(r.code, 3) << change[0] << ": " << r.all();
            EXPECT_NE(r.err.find("could not save"), std::string::npos) << r.all();
            EXPECT_NE(r.err.find("locked"), std::string::npos) << r.all();
        }
    }
    EXPECT_EQ(tool({"get", "volume"}, dir.path()).out, "1\n");
    {
        // Freed while the tool is still trying: saved.
        prefs_test::LockHolder lock(path, 500);
        ASSERT_TRUE(lock.locked());
        game_test::GameRun r = tool({"set", "volume", "int", "2"}, dir.path());
        EXPECT_EQ(r.code, 0) << r.all();
    }
    EXPECT_EQ(tool({"get", "volume"}, dir.path()).out, "2\n");
}

TEST_F(PrefsToolTest, GameUnderALockKeepsItsChangesForWhenTheLockIsGone) {
    ASSERT_EQ(tool({"set", "volume", "int", "1"}, dir.path()).code, 0);
    TempDir scripts;
    const std::string script = scripts.file("set.txt");
    writeFile(script,
              "until 6 expect.scene MainMenu\nprefs.set volume int 2\nexpect.prefs volume 2\nframes 30\n"
              "expect.prefs volume 2\nquit\n");
    {
        prefs_test::LockHolder lock(dir.file("prefs.db"));
        ASSERT_TRUE(lock.locked());
        game_test::GameRun game =
            game_test::runGame({"--headless", "--script", script, "--data-dir", dir.path()});
        EXPECT_EQ(game.code, 0) << game.all();
        EXPECT_NE(game.err.find("locked"), std::string::npos) << game.all();
        EXPECT_NE(game.err.find("saved at the next start"), std::string::npos) << game.all();
    }
    // Whoever opens the settings next saves what the game had to leave.
    EXPECT_EQ(tool({"get", "volume"}, dir.path()).out, "2\n");
    // The game's own first-start progress waited with it (the reward timers' first moments too).
    const std::string list = tool({"list"}, dir.path()).out;
    for (const char* line :
         {"unlockedMissions\tstring\t1_1\n", "volume\tint\t2\n", "LastSpin\t", "LoginDayTime\t"})
        EXPECT_NE(list.find(line), std::string::npos) << line << " in " << list;
}

TEST_F(PrefsToolTest, NamedPipeAsTheFileIsMovedAsideNotWaitedOn) {
    ASSERT_EQ(mkfifo(dir.file("prefs.db").c_str(), 0600), 0);
    game_test::RunOptions opt;
    opt.timeLimitSeconds = 30;
    game_test::GameRun r = tool({"set", "volume", "int", "4"}, dir.path(), opt);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.all();
    EXPECT_EQ(tool({"get", "volume"}, dir.path(), opt).out, "4\n");
}

struct LockedCase {
    const char* name;
    const char* file;  // relative to the temp folder
    bool withFile;     // a sound file with a value is there beforehand
    bool lockFolder;   // the temp folder is made read-only
    bool lockFile;     // the file is made read-only
};

void PrintTo(const LockedCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsLockedTest : public PrefsToolTest, public ::testing::WithParamInterface<LockedCase> {};

// Gives the folder and everything in it to uid (so that only permission bits keep it out).
void chownTree(const std::string& dir, unsigned uid) {
    (void)!chown(dir.c_str(), uid, uid);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        (void)!lchown(entry.path().c_str(), uid, uid);
}

// Settings go to memory for the session, the file's values are still read, and nothing on disk
// changes. The game and its tool run as their own process, as nobody when the tests run as root
// (root writes anywhere).
TEST_P(PrefsLockedTest, FallsBackToMemoryAndTouchesNothing) {
    const LockedCase& c = GetParam();
    const std::string file = dir.file(c.file);
    const std::string data = fs::path(file).parent_path().string();
    if (c.withFile) {
        fs::create_directories(data);
        ASSERT_EQ(tool({"set", "volume", "int", "3"}, data).code, 0);
    }
    TempDir scripts;
    const std::string script = scripts.file("check.txt");
    writeFile(script, std::string("expect.prefs volume ") + (c.withFile ? "3" : "absent") +
                          "\nprefs.set volume int 9\nexpect.prefs volume 9\nquit\n");
    fs::permissions(scripts.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(script, fs::perms::owner_all | fs::perms::others_read);
    if (geteuid() == 0) chownTree(dir.path(), game_test::kNobody);
    if (c.lockFile) fs::permissions(file, fs::perms::owner_read);
    if (c.lockFolder) fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = snapshot(dir.path());
    game_test::RunOptions asNobody;
    asNobody.unprivileged = true;
    asNobody.timeLimitSeconds = 60;

    // The game plays on with the file's values and keeps its changes for the session.
    game_test::GameRun game =
        game_test::runGame({"--headless", "--script", script, "--data-dir", data}, asNobody);
    EXPECT_EQ(game.code, 0) << game.all();
    EXPECT_TRUE(game.err.find("kept in memory") != std::string::npos ||
                game.err.find("will not be kept") != std::string::npos)
        << game.all();

    // The tool shows what is stored and refuses to pretend a change was saved.
    const bool folderMissing = !c.withFile && !fs::exists(data);
    game_test::GameRun list = game_test::runGame({"prefs", "--data-dir", data, "list"}, asNobody);
    EXPECT_EQ(list.code, folderMissing ? 2 : 0) << list.all();
    EXPECT_EQ(list.out, c.withFile ? "volume\tint\t3\n" : "") << list.all();
    game_test::GameRun set =
        game_test::runGame({"prefs", "--data-dir", data, "set", "volume", "int", "9"}, asNobody);
    EXPECT_EQ(set.code, folderMissing ? 2 : 3) << set.all();
    EXPECT_NE(set.err, "");
    EXPECT_EQ(snapshot(dir.path()), before);

    fs::permissions(dir.path(), fs::perms::owner_all);
    if (c.withFile) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(tool({"get", "volume"}, data).out, "3\n");
    }
}

const LockedCase kLockedCases[] = {
    {"FolderReadOnlyWithFile", "prefs.db", true, true, false},
    {"FolderReadOnlyNoFile", "prefs.db", false, true, false},
    {"FolderCannotBeCreated", "sub/prefs.db", false, true, false},
    {"FileReadOnly", "prefs.db", true, false, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, PrefsLockedTest, ::testing::ValuesIn(kLockedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
