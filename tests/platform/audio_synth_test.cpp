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

bool isMusic(const std::string& name) {
    return name.find("music") != std::string::npos;
}

// Loudest 50 ms stretch of a clip, as RMS.
float loudestWindow(const std::vector<float>& s) {
    const size_t w = 1102;
    float best = 0.f;
    for (size_t i = 0; i + w <= std::max(s.size(), w); i += w / 2) {
        double sum = 0.0;
        const size_t end = std::min(s.size(), i + w);
        for (size_t k = i; k < end; ++k) sum += double(s[k]) * s[k];
        best = std::max(best, float(std::sqrt(sum / double(w))));
    }
    return best;
}

float percentile(std::vector<float> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(double(v.size() - 1) * p)];
}

// Pitch of the loudest voiced stretches: per 40 ms frame the shortest lag (60..400 Hz) whose
// autocorrelation comes near the best (longer lags repeat the period), median of the frames.
float voicePitch(const std::vector<float>& s) {
    const size_t frame = 882;
    const int minLag = 22050 / 400, maxLag = 22050 / 60;
    std::vector<std::pair<float, size_t>> frames;
    for (size_t i = 0; i + frame + size_t(maxLag) < s.size(); i += frame / 2) {
        double e = 0.0;
        for (size_t k = 0; k < frame; ++k) e += double(s[i + k]) * s[i + k];
        frames.push_back({float(e), i});
    }
    std::sort(frames.rbegin(), frames.rend());
    std::vector<float> pitches;
    for (size_t f = 0; f < std::min<size_t>(frames.size(), 12); ++f) {
        const size_t at = frames[f].second;
        std::vector<double> corr(size_t(maxLag + 1), 0.0);
        double best = 0.0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            for (size_t k = 0; k < frame; ++k)
                corr[size_t(lag)] += double(s[at + k]) * s[at + k + size_t(lag)];
            best = std::max(best, corr[size_t(lag)]);
        }
        int lag = minLag;
        while (lag < maxLag &&
               !(corr[size_t(lag)] >= 0.85 * best && corr[size_t(lag)] >= corr[size_t(lag + 1)]))
            ++lag;
        pitches.push_back(22050.f / float(lag));
    }
    return percentile(pitches, 0.5);
}

// Fraction of a clip's energy below a frequency.
float energyBelow(const std::vector<float>& s, float hz) {
    Buffer low = s;
    synth::lowpass(low, hz);
    synth::lowpass(low, hz);
    const float all = synth::rmsOf(s);
    const float part = synth::rmsOf(low);
    return all > 0.f ? (part * part) / (all * all) : 0.f;
}

// Number of syllable-like bursts: the 10 ms level rising over 40 % of the peak after a dip.
int bursts(const std::vector<float>& s) {
    const size_t w = 220;
    std::vector<float> env;
    for (size_t i = 0; i + w <= s.size(); i += w) {
        double e = 0.0;
        for (size_t k = i; k < i + w; ++k) e += double(s[k]) * s[k];
        env.push_back(float(std::sqrt(e / double(w))));
    }
    const float peak = *std::max_element(env.begin(), env.end());
    int count = 0;
    bool low = true;
    for (float e : env) {
        if (low && e > 0.4f * peak) ++count, low = false;
        if (e < 0.2f * peak) low = true;
    }
    return count;
}

class GameClips : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerGameClips(); }
    void SetUp() override { ClipLibrary::setSeed(1); }
};

TEST_F(GameClips, EveryNameIsRegisteredAudibleUnclippedAndSensiblyLong) {
    const std::vector<std::string> names = gameClipNames();
    EXPECT_EQ(names.size(), 73u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ClipLibrary::has(name));
        const ClipPtr clip = ClipLibrary::get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 22050);
        bool finite = true;
        for (float s : clip->samples) finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite);
        EXPECT_LE(synth::peakOf(clip->samples), 0.95f);
        EXPECT_GT(synth::rmsOf(clip->samples), 0.03f);
        if (name == "intro_music") {
            EXPECT_NEAR(clip->length(), 8.f, 1.5f);
        } else if (isMusic(name)) {
            EXPECT_NEAR(clip->length(), 16.f, 1.5f);
        } else {
            EXPECT_GE(clip->length(), 0.04f);
            EXPECT_LE(clip->length(), 6.f);
        }
    }
}

TEST_F(GameClips, EffectsAndVoicesStandOutOverMusic) {
    float loudestMusic = 0.f;
    for (const std::string& name : gameClipNames())
        if (isMusic(name))
            loudestMusic = std::max(loudestMusic, synth::rmsOf(ClipLibrary::get(name)->samples));
    for (const std::string& name : gameClipNames()) {
        if (isMusic(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_GT(loudestWindow(ClipLibrary::get(name)->samples), loudestMusic);
    }
}

TEST_F(GameClips, SameSeedGivesSameSamplesAnotherSeedDiffers) {
    for (const std::string name : {"explosion_small", "voice_alert_3", "battle_music"}) {
        SCOPED_TRACE(name);
        ClipLibrary::setSeed(7);
        const std::vector<float> first = ClipLibrary::get(name)->samples;
        ClipLibrary::setSeed(8);
        const std::vector<float> other = ClipLibrary::get(name)->samples;
        ClipLibrary::setSeed(7);
        const ClipPtr again =
            ClipLibrary::get(name);  // made afresh: the seed change emptied the cache
        EXPECT_EQ(again->samples, first);
        EXPECT_NE(other, first);
    }
}

TEST_F(GameClips, LoopsJoinTheirEndToTheirStart) {
    for (const std::string name :
         {"menu_music", "battle_music", "intro_music", "level_music_1", "level_music_2",
          "tank_engine_loop", "rotor_loop", "humvee_engine_loop", "alarm"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = ClipLibrary::get(name)->samples;
        const size_t n = s.size();
        ASSERT_GT(n, 1000u);
        // the step over the join, and its change of slope, look like any other in the clip
        std::vector<float> steps, bends;
        for (size_t i = 2; i < n; ++i) {
            steps.push_back(std::fabs(s[i] - s[i - 1]));
            bends.push_back(std::fabs(s[i] - 2.f * s[i - 1] + s[i - 2]));
        }
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), percentile(steps, 0.999));
        EXPECT_LE(std::fabs(s[0] - 2.f * s[n - 1] + s[n - 2]), percentile(bends, 0.999));
        EXPECT_LE(std::fabs(s[1] - 2.f * s[0] + s[n - 1]), percentile(bends, 0.999));
        // and the loop doesn't cheat by fading to silence at both ends
        const std::vector<float> head(s.begin(), s.begin() + 2205), tail(s.end() - 2205, s.end());
        EXPECT_GT(synth::rmsOf(head), 0.01f);
        EXPECT_GT(synth::rmsOf(tail), 0.01f);
    }
}

TEST_F(GameClips, VoicesSpeakInSyllablesMenLowWomenHighRadiosNarrow) {
    for (const std::string& name : gameClipNames()) {
        if (name.rfind("voice_", 0) != 0 && name.rfind("victory", 0) != 0) continue;
        SCOPED_TRACE(name);
        EXPECT_GE(bursts(ClipLibrary::get(name)->samples), 3);
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string m = "voice_male_" + std::to_string(i);
        const std::string f = "voice_female_" + std::to_string(i);
        EXPECT_LT(voicePitch(ClipLibrary::get(m)->samples), 165.f) << m;
        EXPECT_GT(voicePitch(ClipLibrary::get(f)->samples), 165.f) << f;
    }
    EXPECT_GT(energyBelow(ClipLibrary::get("voice_male_1")->samples, 250.f), 0.1f);
    for (const std::string name : {"voice_alert_1", "voice_alert_2", "voice_base_down"})
        EXPECT_LT(energyBelow(ClipLibrary::get(name)->samples, 250.f), 0.05f) << name;
}

TEST(ClipLibrary, UnknownNameGivesShortSilenceAndWarnsOnce) {
    static int run = 0;  // a fresh name each run: the library remembers what it warned about
    const std::string name = "no_such_sound_" + std::to_string(run++);
    Log::setQuiet(true);
    const int before = Log::problemCount();
    const ClipPtr clip = ClipLibrary::get(name);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3f);
    EXPECT_EQ(synth::peakOf(clip->samples), 0.f);
    EXPECT_EQ(ClipLibrary::get(name), clip);
    EXPECT_EQ(Log::problemCount(), before + 1);
    EXPECT_FALSE(ClipLibrary::has(name));
    Log::setQuiet(false);
}

TEST(ClipLibrary, MakesOnceKeepsAndRemakesWhenReplaced) {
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
    EXPECT_EQ(ClipLibrary::get("test_library_tone"), a);
    EXPECT_EQ(made, 1);
    EXPECT_NEAR(a->length(), 0.5f, 1e-3f);

    ClipLibrary::add("test_library_tone", [](const std::string& name, unsigned) {
        return synth::toClip(name, synth::tone(synth::Wave::Sine, 0.25f, 440.f));
    });
    EXPECT_NEAR(ClipLibrary::get("test_library_tone")->length(), 0.25f, 1e-3f);
    EXPECT_NEAR(a->length(), 0.5f, 1e-3f);  // a clip handed out earlier stays intact

    Log::setQuiet(true);
    ClipLibrary::add("test_library_empty",
                     [](const std::string&, unsigned) { return AudioClip{}; });
    EXPECT_NEAR(ClipLibrary::get("test_library_empty")->length(), 0.1f, 1e-3f);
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
    for (int i = 0; i < 2000; ++i) {
        const float u = a.unit();
        ASSERT_GE(u, 0.f);
        ASSERT_LT(u, 1.f);
        const int k = a.range(3, 7);
        ASSERT_GE(k, 3);
        ASSERT_LT(k, 7);
    }
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fire", 1));
    EXPECT_NE(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fire", 2));
    EXPECT_NE(synth::clipSeed("gun_fire", 1), synth::clipSeed("gun_fir", 1));
}

TEST(ClipSynth, FiltersPassAndStopTheRightBands) {
    struct Case {
        const char* what;
        void (*filter)(Buffer&);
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
    synth::mixWrapped(hits, synth::noise(rng, 0.3f), 0.9f);
    EXPECT_GT(synth::rmsOf(Buffer(hits.begin(), hits.begin() + 2205)), 0.3f);

    // an effect run over a loop hears the loop's own end before its start: the same as the
    // middle of the loop played three times over
    Buffer loop = synth::silence(3.f);
    synth::mixWrapped(loop, synth::noise(rng, 0.1f), 2.8f);
    synth::mixWrapped(loop, synth::tone(synth::Wave::Saw, 0.5f, 220.f), 1.f);
    Buffer thrice;
    for (int i = 0; i < 3; ++i) synth::mixAt(thrice, loop, 3.f * float(i));
    auto fx = [](Buffer& b) {
        synth::lowpass(b, 800.f);
        synth::reverb(b, 0.5f, 0.5f, 1.f, 0.f);
    };
    fx(thrice);
    synth::processLooped(loop, fx);
    ASSERT_EQ(loop.size(), 66150u);
    float worst = 0.f;
    for (size_t i = 0; i < loop.size(); ++i)
        worst = std::max(worst, std::fabs(loop[i] - thrice[loop.size() + i]));
    EXPECT_LT(worst, 1e-3f * synth::peakOf(loop));

    // cross-fading the tail into the head: shorter by the fade, and the end runs into the start
    Buffer drone = synth::noise(rng, 1.2f);
    synth::lowpass(drone, 200.f);
    const Buffer original = drone;
    synth::makeSeamlessLoop(drone, 0.2f);
    ASSERT_EQ(drone.size(), 22050u);
    EXPECT_EQ(drone.back(), original[22049]);
    EXPECT_NEAR(drone.front(), original[22050], 0.01f);  // what came next in the source
}

TEST(ClipSynth, WritesPlayableWavFiles) {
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
    ASSERT_EQ(bytes.size(), 44u + 2u * clip.samples.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 22050);
    EXPECT_FALSE(synth::writeWav(clip, (dir / "missing" / "x.wav").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
