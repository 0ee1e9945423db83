// The clip cache: made clips are read back instead of made again, a length is known from the
// file alone, and a damaged or outdated file is made again (with a log line), never trusted.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipSynth.h"
#include "platform/os/Log.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

class ClipCacheTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::atomic<int> made{0};
    static inline int run = 0;  // each test uses clip names of its own
    std::string name;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("drenmoor_clipcache_" + std::to_string(::getpid()) + "_" + std::to_string(run));
        fs::remove_all(dir);
        name = "test_cached_" + std::to_string(run++);
        ClipLibrary::setSeed(1);
        // noise, so that a different seed gives different samples
        ClipLibrary::add(
            name,
            [this](const std::string& n, unsigned seed) {
                ++made;
                synth::Rng rng(synth::clipSeed(n, seed));
                return synth::toClip(n, synth::noise(rng, 0.5f, 0.5f));
            },
            0x5eedull);
        ClipLibrary::setCacheDir(dir.string());
    }
    void TearDown() override {
        ClipLibrary::setCacheDir("");
        ClipLibrary::setSeed(1);
        fs::remove_all(dir);
    }
    // A fresh start of the program: the library forgets what it made, the files stay.
    ClipPtr afresh() {
        ClipLibrary::setCacheDir(dir.string());
        return ClipLibrary::get(name);
    }
    fs::path file() const { return clipcache::pathFor(dir.string(), name); }
};

TEST_F(ClipCacheTest, AMadeClipIsReadBackAndItsLengthIsKnownWithoutItsSamples) {
    const std::vector<float> first = ClipLibrary::get(name)->samples();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(fs::is_regular_file(file()));

    const ClipPtr again = afresh();
    EXPECT_NEAR(again->length(), 0.5f, 1e-3f);
    EXPECT_FALSE(again->ready()) << "the length came from the file's header";
    EXPECT_EQ(again->samples(), first);
    EXPECT_EQ(again->sampleRate(), synth::kSampleRate);
    EXPECT_EQ(made, 1) << "read back, not made again";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().extension(), ".clip") << "no temporary file is left behind";
}

TEST_F(ClipCacheTest, AnotherSeedOrRecipeMakesTheClipAgain) {
    const std::vector<float> seed1 = ClipLibrary::get(name)->samples();
    ClipLibrary::setSeed(2);
    const std::vector<float> seed2 = ClipLibrary::get(name)->samples();
    EXPECT_EQ(made, 2);
    EXPECT_NE(seed2, seed1);
    ClipLibrary::setSeed(1);
    EXPECT_EQ(afresh()->samples(), seed1);
    EXPECT_EQ(made, 3) << "the file held seed 2's samples";

    ClipLibrary::add(
        name,
        [this](const std::string& n, unsigned) {
            ++made;
            return synth::toClip(n, synth::tone(synth::Wave::Sine, 0.25f, 300.f));
        },
        0x7ec1ull);
    EXPECT_NEAR(afresh()->length(), 0.25f, 1e-3f);
    EXPECT_EQ(made, 4);
}

TEST_F(ClipCacheTest, DamagedFilesAreMadeAgainWithALogLineAndReplaced) {
    const std::vector<float> good = ClipLibrary::get(name)->samples();
    std::string bytes;
    {
        std::ifstream in(file(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::string contents;
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x40;
    std::string longer = bytes;
    longer[24] ^= 0x01;  // the frame count no longer matches the file
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() - 6)},
        {"a sample changed", flipped},
        {"a header field changed", longer},
        {"not ours", std::string(200, 'x')},
        {"empty", ""},
    };
    Log::setQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(file(), std::ios::binary | std::ios::trunc);
            out << c.contents;
        }
        const int before = made, problems = Log::problemCount();
        const ClipPtr clip = afresh();
        EXPECT_EQ(clip->samples(), good);
        EXPECT_EQ(made, before + 1);
        EXPECT_EQ(Log::problemCount(), problems + 1);
        EXPECT_EQ(afresh()->samples(), good);
        EXPECT_EQ(made, before + 1) << "the file was written again";
    }
    // A folder where the file should be: made every time, never a crash.
    fs::remove(file());
    fs::create_directories(file());
    const int before = made;
    EXPECT_EQ(afresh()->samples(), good);
    EXPECT_EQ(made, before + 1);
    Log::setQuiet(false);
}

TEST_F(ClipCacheTest, TheWorkerMakesClipsAheadAndAnAskerGetsTheSameSamples) {
    ClipLibrary::setCacheDir("");
    const std::vector<float> direct = ClipLibrary::get(name)->samples();
    ClipLibrary::setCacheDir(dir.string());
    const ClipPtr clip = ClipLibrary::get(name);
    ClipLibrary::prepareInBackground({name});
    EXPECT_EQ(clip->samples(), direct);  // made by the worker or here, whichever came first
    ClipLibrary::stopPreparing();
    EXPECT_TRUE(clip->ready());
}

}  // namespace

namespace {

// A clip whose generator says its length: asked for its length, it is not made, with or
// without a cache folder; a measure that does not know falls back to making it.
TEST(ClipMeasure, AMeasuredClipTellsItsLengthWithoutBeingMade) {
    const fs::path dir =
        fs::temp_directory_path() / ("drenmoor_clipmeasure_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::atomic<int> made{0};
    for (const bool knows : {true, false}) {
        for (const std::string cache : {std::string(), dir.string()}) {
            SCOPED_TRACE(std::string(knows ? "known" : "unknown") +
                         (cache.empty() ? "" : ", cached"));
            ClipLibrary::setCacheDir(cache);
            made = 0;
            ClipLibrary::add(
                "test_measured",
                [&made](const std::string& n, unsigned) {
                    ++made;
                    return synth::toClip(n, synth::tone(synth::Wave::Sine, 0.5f, 300.f));
                },
                0x3ea5ull,
                [knows](const std::string&, unsigned, int& rate, size_t& frames) {
                    rate = synth::kSampleRate;
                    frames = size_t(synth::kSampleRate / 2);
                    return knows;
                });
            const ClipPtr clip = ClipLibrary::get("test_measured");
            EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
            EXPECT_EQ(clip->frameCount(), size_t(synth::kSampleRate / 2));
            EXPECT_EQ(made, knows ? 0 : 1);
            EXPECT_EQ(clip->samples().size(), size_t(synth::kSampleRate / 2));
            fs::remove_all(dir);
        }
    }
    ClipLibrary::setCacheDir("");
}

}  // namespace
