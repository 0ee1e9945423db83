// The game's clips: every one is audible and sensibly long, voices and loops sound right, the
// same seed gives the same samples, and they play through the real mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/GameSession.h"
#include "content/GameClips.h"
#include "platform/SdlSpeakers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using namespace eng;
using dm::gameClipNames;
using dm::registerGameClips;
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
        EXPECT_EQ(clip->sampleRate(), 22050);
        bool finite = true;
        for (float s : clip->samples()) finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite);
        EXPECT_LE(synth::peakOf(clip->samples()), 0.95f);
        EXPECT_GT(synth::rmsOf(clip->samples()), 0.03f);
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
            loudestMusic = std::max(loudestMusic, synth::rmsOf(ClipLibrary::get(name)->samples()));
    for (const std::string& name : gameClipNames()) {
        if (isMusic(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_GT(loudestWindow(ClipLibrary::get(name)->samples()), loudestMusic);
    }
}

TEST_F(GameClips, SameSeedGivesSameSamplesAnotherSeedDiffers) {
    for (const std::string name : {"explosion_small", "voice_alert_3", "battle_music"}) {
        SCOPED_TRACE(name);
        ClipLibrary::setSeed(7);
        const std::vector<float> first = ClipLibrary::get(name)->samples();
        ClipLibrary::setSeed(8);
        const std::vector<float> other = ClipLibrary::get(name)->samples();
        ClipLibrary::setSeed(7);
        const ClipPtr again =
            ClipLibrary::get(name);  // made afresh: the seed change emptied the cache
        EXPECT_EQ(again->samples(), first);
        EXPECT_NE(other, first);
    }
}

TEST_F(GameClips, LoopsJoinTheirEndToTheirStart) {
    for (const std::string name :
         {"menu_music", "battle_music", "intro_music", "level_music_1", "level_music_2",
          "tank_engine_loop", "rotor_loop", "humvee_engine_loop", "alarm"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = ClipLibrary::get(name)->samples();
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
        EXPECT_GE(bursts(ClipLibrary::get(name)->samples()), 3);
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string m = "voice_male_" + std::to_string(i);
        const std::string f = "voice_female_" + std::to_string(i);
        EXPECT_LT(voicePitch(ClipLibrary::get(m)->samples()), 165.f) << m;
        EXPECT_GT(voicePitch(ClipLibrary::get(f)->samples()), 165.f) << f;
    }
    EXPECT_GT(energyBelow(ClipLibrary::get("voice_male_1")->samples(), 250.f), 0.1f);
    for (const std::string name : {"voice_alert_1", "voice_alert_2", "voice_base_down"})
        EXPECT_LT(energyBelow(ClipLibrary::get(name)->samples(), 250.f), 0.05f) << name;
}

TEST_F(GameClips, EveryWayOfMakingAClipGivesTheSameSamples) {
    // Made here at once, made by the worker into the cache, and read back from the cache: each
    // clip has its own generator, so the order and the thread change nothing.
    const std::vector<std::string> names = {"menu_music", "explosion_big", "voice_female_2",
                                            "button_click", "soldier_die_3"};
    std::vector<std::vector<float>> direct;
    for (const std::string& name : names) direct.push_back(ClipLibrary::get(name)->samples());

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("drenmoor_gameclips_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ClipLibrary::setCacheDir(dir.string());
    ClipLibrary::prepareInBackground(names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ClipLibrary::get(names[i])->samples(), direct[i]) << names[i];
    ClipLibrary::stopPreparing();
    ClipLibrary::setCacheDir(dir.string());  // forgets what it made; the files stay
    for (size_t i = 0; i < names.size(); ++i) {
        const ClipPtr cached = ClipLibrary::get(names[i]);
        EXPECT_EQ(cached->frameCount(), direct[i].size()) << names[i];
        EXPECT_EQ(cached->samples(), direct[i]) << names[i];
    }
    ClipLibrary::setCacheDir("");
    std::filesystem::remove_all(dir);
}

TEST_F(GameClips, EveryClipButTheSpokenLinesTellsItsLengthBeforeItIsMade) {
    // The headless recorder times voices by these lengths: a recipe that changes its length
    // without its listed one would end them early or late. Spoken lines follow the seed's
    // syllables and are made to be measured.
    for (const unsigned seed : {1u, 2u, 424243u}) {
        ClipLibrary::setSeed(seed);
        for (const std::string& name : gameClipNames()) {
            SCOPED_TRACE(name + " seed " + std::to_string(seed));
            const bool spoken = name.rfind("voice_", 0) == 0 || name.rfind("victory", 0) == 0;
            const ClipPtr clip = ClipLibrary::get(name);
            const size_t told = clip->frameCount();
            const float seconds = clip->length();
            EXPECT_EQ(clip->ready(), spoken);
            EXPECT_EQ(told, clip->samples().size());
            EXPECT_FLOAT_EQ(seconds, clip->length());
        }
    }
    ClipLibrary::setSeed(1);
}

TEST(HeadlessStart, TheMenuRecordsItsMusicByNameAndMakesNoSamples) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    dm::SessionOptions opts;
    opts.seed = 424242;  // clips of a seed no other test has made
    opts.quitAfter = 7.0;  // the menu comes five seconds after start-up
    {
        dm::GameSession session(opts);
        std::vector<std::string> errors;
        ASSERT_TRUE(session.start(&errors));
        session.run();
        EXPECT_EQ(session.world().activeSceneName(), "MainMenu");
        EXPECT_GE(session.startupMs(), 0.0);
        bool heard = false;
        for (const auto& p : AudioSystem::get().played()) heard = heard || p.clip == "menu_music";
        EXPECT_TRUE(heard);
        for (const std::string& name : gameClipNames())
            EXPECT_FALSE(ClipLibrary::get(name)->ready()) << name;
    }
    ClipLibrary::setSeed(1);
}

// The real mixer on SDL's dummy driver, heard through the backend's capture.
class GameClipsOnSpeakers : public SdlSpeakersFixture {
  protected:
    static void SetUpTestSuite() { registerGameClips(); }
};

TEST_F(GameClipsOnSpeakers, GameMusicAndAnExplosionMixTogether) {
    VoiceParams m;
    m.music = true;
    m.loop = true;
    const ClipPtr music = ClipLibrary::get("battle_music");
    const int tune = backend->playVoice(music, m);
    ASSERT_GE(tune, 0);
    // The loop may still be in the making on the library's worker: it starts once made.
    music->samples();
    backend->update(0.f);  // the waiting voice starts on the backend's next update
    const std::vector<float> alone = listen(0.5f);
    EXPECT_GT(rms(alone), 0.05f);
    const int boom = backend->playVoice(ClipLibrary::get("explosion_small"), VoiceParams{});
    ASSERT_GE(boom, 0);
    EXPECT_GT(rms(listen(0.3f)), rms(alone) * 1.3f);
    EXPECT_TRUE(backend->voicePlaying(tune));
}

}  // namespace
