// The generated game sounds and the toolkit they are made with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "platform/audio/ClipSynth.h"
#include "platform/os/Log.h"

namespace {

using namespace eng;
using synth::Buffer;

TEST(ClipLibrary, UnknownNameGivesShortSilenceAndWarnsOnce) {
    static int run = 0;  // a fresh name each run: the library remembers what it warned about
    const std::string name = "no_such_sound_" + std::to_string(run++);
    // Quiet mode keeps the expected warning out of the test output, but problemCount() still goes
    // up, which the check below needs.
    Log::setQuiet(true);
    const int before = Log::problemCount();
    const ClipPtr clip = ClipLibrary::get(name);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3f);
    EXPECT_EQ(synth::peakOf(clip->samples()), 0.f);
    // The second request returns the same clip object. The count is read after both requests, so a
    // rise of one shows that the second did not warn again.
    EXPECT_EQ(ClipLibrary::get(name), clip);
    EXPECT_EQ(Log::problemCount(), before + 1);
    EXPECT_FALSE(ClipLibrary::has(name));
    Log::setQuiet(false);
}

TEST(ClipLibrary, MakesOnFirstNeedOnceKeepsAndRemakesWhenReplaced) {
    int made = 0;
    ClipLibrary::add("test_library_tone", [&](const std::string& name, unsigned) {
        ++made;
        return synth::toClip(name, synth::tone(synth::Wave::Sine, 0.5f, 440.f));
    });
    EXPECT_TRUE(ClipLibrary::has("test_library_tone"));
    const std::vector<std::string> names = ClipLibrary::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "test_library_tone"), names.end());

    const ClipPtr a = ClipLibrary::get("test_library_tone");
    EXPECT_EQ(made, 0) << "asking for a clip does not make it";
    EXPECT_FALSE(a->ready());
    EXPECT_EQ(a->name, "test_library_tone");
    // This generator was added without a measure, so asking for the length has to make the clip;
    // that is why ready() turns true here.
    EXPECT_NEAR(a->length(), 0.5f, 1e-3f);
    EXPECT_TRUE(a->ready());
    EXPECT_EQ(ClipLibrary::get("test_library_tone"), a);
    // Half a second at 22050 samples per second is 11025 samples. The counter stays at 1 after
    // this further use, so the samples were kept.
    EXPECT_EQ(ClipLibrary::get("test_library_tone")->samples().size(), 11025u);
    EXPECT_EQ(made, 1);

    // Adding under a name already in use makes get() hand out a new clip from the new generator,
    // while holders of the old pointer keep the old samples.
    ClipLibrary::add("test_library_tone", [](const std::string& name, unsigned) {
        return synth::toClip(name, synth::tone(synth::Wave::Sine, 0.25f, 440.f));
    });
    EXPECT_NEAR(ClipLibrary::get("test_library_tone")->length(), 0.25f, 1e-3f);
    EXPECT_NEAR(a->length(), 0.5f, 1e-3f);  // a clip handed out earlier stays intact

    Log::setQuiet(true);
    const int problems = Log::problemCount();
    // A generator that returns no samples is treated like an unknown name: 0.1 s of silence and
    // one logged problem, so callers still get a clip with a length.
    ClipLibrary::add("test_library_empty",
                     [](const std::string&, unsigned) { return AudioClip{}; });
    const ClipPtr empty = ClipLibrary::get("test_library_empty");
    EXPECT_NEAR(empty->length(), 0.1f, 1e-3f);
    EXPECT_EQ(synth::peakOf(empty->samples()), 0.f);
    EXPECT_EQ(Log::problemCount(), problems + 1);
    Log::setQuiet(false);
}

TEST(ClipSynth, RandomNumbersArePinnedAndInRange) {
    synth::Rng a(42), b(42), c(43);
    std::vector<uint32_t> first;
    for (int i = 0; i < 4; ++i) first.push_back(a.next());
    for (uint32_t v : first) EXPECT_EQ(b.next(), v);
    EXPECT_NE(c.next(), first[0]);
    // the sequence itself is part of every sound: changing the generator changes them all
    synth::Rng pinned(1);
    EXPECT_EQ(pinned.next(), 2415000151u);
    EXPECT_EQ(pinned.next(), 2096301258u);
    EXPECT_EQ(pinned.next(), 2916196839u);
    // Both ranges leave out their upper end: unit() stays below 1 and range(3, 7) gives 3 to 6, so
    // a result can index an array of that size directly.
    for (int i = 0; i < 2000; ++i) {
        const float u = a.unit();
        ASSERT_GE(u, 0.f);
        ASSERT_LT(u, 1.f);
        const int k = a.range(3, 7);
        ASSERT_GE(k, 3);
        ASSERT_LT(k, 7);
    }
    // An empty range has no value to pick and returns its lower end.
    EXPECT_EQ(a.range(5, 5), 5);
    // The seed depends on both the name and the library seed and is the same on each call, so a
    // sound can be made again exactly, while similar names still get different noise.
    EXPECT_EQ(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fire", 1));
    EXPECT_NE(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fire", 2));
    EXPECT_NE(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fir", 1));
}

TEST(ClipSynth, FiltersPassAndStopTheRightBands) {
    struct Case {
        const char* what;
        void (*filter)(Buffer&);
        // A plain function pointer is enough because the lambdas below capture nothing.
        float toneHz;
        bool passes;
    };
    const Case cases[] = {
        {"low-pass 1 kHz keeps 200 Hz", [](Buffer& b) { synth::lowpass(b, 1000.f); }, 200.f, true},
        {"low-pass 1 kHz stops 6 kHz", [](Buffer& b) { synth::lowpass(b, 1000.f); }, 6000.f, false},
        {"high-pass 1 kHz stops 100 Hz", [](Buffer& b) { synth::highpass(b, 1000.f); }, 100.f,
         false},
        {"high-pass 1 kHz keeps 5 kHz", [](Buffer& b) { synth::highpass(b, 1000.f); }, 5000.f,
         true},
        {"band-pass 1 kHz keeps 1 kHz", [](Buffer& b) { synth::bandpass(b, 1000.f, 4.f); }, 1000.f,
         true},
        {"band-pass 1 kHz stops 4 kHz", [](Buffer& b) { synth::bandpass(b, 1000.f, 4.f); }, 4000.f,
         false},
    };
    // Comparing the RMS after and before the filter cancels the tone's own level. A kept tone may
    // lose about 2 dB (0.8) and a stopped one must lose at least 20 dB (0.1). The tones to be
    // stopped lie at least a factor of four from the filter's frequency, well away from the
    // slope's start.
    for (const Case& c : cases) {
        Buffer b = synth::tone(synth::Wave::Sine, 0.5f, c.toneHz);
        const float before = synth::rmsOf(b);
        c.filter(b);
        const float ratio = synth::rmsOf(b) / before;
        if (c.passes)
            EXPECT_GT(ratio, 0.8f) << c.what;
        else
            EXPECT_LT(ratio, 0.1f) << c.what;
    }
}

TEST(ClipSynth, LoopToolsLetTheEndRunIntoTheStart) {
    // a note placed near the end of a loop wraps its tail round to the start
    synth::Rng rng(3);
    Buffer hits = synth::silence(1.f);
    // The noise runs from 0.9 s to 1.2 s in a one-second loop, so its last 0.2 s must land at the
    // start. The check reads the first 2205 samples, which is 0.1 s.
    synth::mixWrapped(hits, synth::noise(rng, 0.3f), 0.9f);
    EXPECT_GT(synth::rmsOf(Buffer(hits.begin(), hits.begin() + 2205)), 0.3f);

    // an effect run over a loop hears the loop's own end before its start: the same as the
    // middle of the loop played three times over
    Buffer loop = synth::silence(3.f);
    // Placed just before the end so that the filter and the reverb are still ringing when the loop
    // wraps; without that, the seam would hardly be tested.
    synth::mixWrapped(loop, synth::noise(rng, 0.1f), 2.8f);
    synth::mixWrapped(loop, synth::tone(synth::Wave::Saw, 0.5f, 220.f), 1.f);
    Buffer thrice;
    // Copies start at 0, 3 and 6 s. The first begins with the effects at rest, but the middle one
    // already hears the tail of the copy before it, as a repeating loop would, so it serves as the
    // reference.
    for (int i = 0; i < 3; ++i) synth::mixAt(thrice, loop, 3.f * float(i));
    auto fx = [](Buffer& b) {
        synth::lowpass(b, 800.f);
        synth::reverb(b, 0.5f, 0.5f, 1.f, 0.f);
    };
    fx(thrice);
    synth::processLooped(loop, fx);
    ASSERT_EQ(loop.size(), 66150u);
    float worst = 0.f;
    // The offset of loop.size() selects the middle copy.
    for (size_t i = 0; i < loop.size(); ++i)
        worst = std::max(worst, std::fabs(loop[i] - thrice[loop.size() + i]));
    EXPECT_LT(worst, 1e-3f * synth::peakOf(loop));

    // cross-fading the tail into the head: shorter by the fade, and the end runs into the start
    Buffer drone = synth::noise(rng, 1.2f);
    // Taking out the high frequencies makes neighbouring samples nearly equal, which the 0.01
    // tolerance on the first sample depends on.
    synth::lowpass(drone, 200.f);
    // Copied before the call because makeSeamlessLoop() changes the buffer in place.
    const Buffer original = drone;
    synth::makeSeamlessLoop(drone, 0.2f);
    // 1.2 s is 26460 samples; the 0.2 s fade takes away 4410 and leaves 22050. The loop therefore
    // ends on original[22049] and its start must be close to original[22050], so playback crosses
    // the seam as the source itself went on.
    ASSERT_EQ(drone.size(), 22050u);
    EXPECT_EQ(drone.back(), original[22049]);
    EXPECT_NEAR(drone.front(), original[22050], 0.01f);  // what came next in the source
}

TEST(ClipSynth, WritesPlayableWavFiles) {
    // The process id in the folder name keeps test runs at the same time from writing over each
    // other.
    const auto dir =
        std::filesystem::temp_directory_path() / ("drenmoor_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const AudioClip clip =
        synth::toClip("beep", synth::tone(synth::Wave::Sine, 0.1f, 440.f, 0.f, 0.5f));
    std::string error;
    const std::string path = (dir / "beep.wav").string();
    ASSERT_TRUE(synth::writeWav(clip, path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header is followed by two bytes per sample: 0.1 s is 2205 samples, so 44 + 4410 =
    // 4454 bytes.
    ASSERT_EQ(bytes.size(), 44u + 2u * clip.samples().size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // The sample rate is stored low byte first from offset 24. 22050 is 0x5622, so the bytes are
    // 0x22, 0x56 and 0.
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 22050);
    // The writer does not create the folder: it returns false, and its message has to contain the
    // path so that the user can see which file failed.
    EXPECT_FALSE(synth::writeWav(clip, (dir / "missing" / "x.wav").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
