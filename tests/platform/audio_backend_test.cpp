// Sound devices: distance attenuation, the headless recorder and the SDL_mixer speakers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include "SdlSpeakers.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/RecorderAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"

namespace {

using namespace eng;

// The default level of 0.4 lets the speaker tests take half of it, 0.2, as proof that a tone is
// heard, and two such tones together peak at 0.8, still below full scale.
ClipPtr makeTone(const std::string& name, float seconds, float hz, float level = 0.4f) {
    return std::make_shared<AudioClip>(
        synth::toClip(name, synth::tone(synth::Wave::Sine, seconds, hz, 0.f, level)));
}

// The gain is min / distance once the distance passes min, and drops straight to 0 past max
// instead of fading out there.
TEST(DistanceGain, FullInsideMinFallsAsMinOverDistanceSilentBeyondMax) {
    struct Case {
        float distance, minDistance, maxDistance, gain;
    };
    // At distance 10 with min 2 the gain is 2 / 10 = 0.2. A distance of exactly 500 still counts
    // as inside and gives 1 / 500 = 0.002, while 500.01 is silent. With min 10 above max 8,
    // distance 5 lies inside both and plays at full gain. A NaN or infinite distance must come out
    // as 0, so that no NaN spreads into a mix.
    const Case cases[] = {
        {0.f, 1.f, 500.f, 1.f},
        {1.f, 1.f, 500.f, 1.f},
        {2.f, 1.f, 500.f, 0.5f},
        {10.f, 2.f, 500.f, 0.2f},
        {500.f, 1.f, 500.f, 0.002f},
        {500.01f, 1.f, 500.f, 0.f},
        {5.f, 10.f, 8.f, 1.f},
        {std::nanf(""), 1.f, 500.f, 0.f},
        {std::numeric_limits<float>::infinity(), 1.f, 500.f, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(distanceGain(c.distance, c.minDistance, c.maxDistance), c.gain)
            << "distance " << c.distance << " min " << c.minDistance << " max " << c.maxDistance;
}

// Runs the recorder on a clock that moves only through rec.update(), so clip lengths and event
// times are checked without waiting. GoogleTest builds a new fixture for each test, so the event
// log, the voices and the listener start afresh.
class Recorder : public ::testing::Test {
  protected:
    RecorderAudioBackend rec;
    ClipPtr second = makeTone("second", 1.f, 440.f);
    ClipPtr music = makeTone("tune", 4.f, 220.f);

    // Beyond 2 units such a voice has gain volume * 2 / distance. The max distance stays at its
    // default, and the listener test relies on that lying between 6 (heard) and 600 (silent).
    static VoiceParams at(glm::vec3 pos, float volume = 1.f) {
        VoiceParams p;
        p.spatial = true;
        p.position = pos;
        p.minDistance = 2.f;
        p.volume = volume;
        p.sourceName = "Tank(Clone)";
        return p;
    }
};

TEST_F(Recorder, RecordsPlaysAndStopsWithTheirGains) {
    // The clock is moved before the first play so that the event has to carry 0.25 and not merely
    // a zero start time.
    rec.update(0.25f);
    // The listener has not been placed, so it counts as standing at the origin: distance 4, gain
    // 0.8 * 2 / 4 = 0.4.
    const int near = rec.playVoice(second, at({4.f, 0.f, 0.f}, 0.8f));
    VoiceParams flat;
    flat.volume = 0.6f;
    flat.loop = true;
    const int ui = rec.playVoice(second, flat);
    rec.update(0.5f);
    // Stopped at 0.25 + 0.5 = 0.75 on the recorder's clock, the time the third event must show.
    rec.stopVoice(ui);

    ASSERT_EQ(rec.events().size(), 3u);
    const AudioEvent& a = rec.events()[0];
    EXPECT_EQ(a.kind, AudioEvent::Kind::Play);
    EXPECT_EQ(a.voice, near);
    EXPECT_EQ(a.clip, "second");
    EXPECT_EQ(a.source, "Tank(Clone)");
    EXPECT_DOUBLE_EQ(a.time, 0.25);
    EXPECT_FLOAT_EQ(a.volume, 0.8f);
    EXPECT_FLOAT_EQ(a.gain, 0.4f);  // min 2 at distance 4 halves it
    EXPECT_TRUE(a.spatial);
    EXPECT_EQ(a.position, glm::vec3(4.f, 0.f, 0.f));
    const AudioEvent& b = rec.events()[1];
    EXPECT_FLOAT_EQ(b.gain, 0.6f);  // not spatial: the volume as it is
    EXPECT_TRUE(b.loop);
    const AudioEvent& stop = rec.events()[2];
    EXPECT_EQ(stop.kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(stop.voice, ui);
    EXPECT_DOUBLE_EQ(stop.time, 0.75);

    rec.clear();
    EXPECT_TRUE(rec.events().empty());
    EXPECT_TRUE(rec.voicePlaying(near));  // clearing the log doesn't stop anything
}

TEST_F(Recorder, OneShotsLastTheirClipLoopsUntilStopped) {
    const int shot = rec.playVoice(second, VoiceParams{});
    VoiceParams loop;
    loop.loop = true;
    const int engine = rec.playVoice(second, loop);
    // The steps add up to 0.99 s, just short of the one-second clip, so the shot must still be
    // playing. The next 0.02 s takes it to 1.01 s and ends it, with no stop call needed.
    rec.update(0.5f);
    rec.update(0.49f);
    EXPECT_TRUE(rec.voicePlaying(shot));
    rec.update(0.02f);
    EXPECT_FALSE(rec.voicePlaying(shot));
    EXPECT_EQ(rec.voiceGain(shot), 0.f);
    // Ten more seconds are about ten times the clip's length, so only a voice that really loops is
    // still there.
    for (int i = 0; i < 100; ++i) rec.update(0.1f);
    EXPECT_TRUE(rec.voicePlaying(engine));
    EXPECT_EQ(rec.playingVoices(), std::vector<int>{engine});

    // Emptying the log first lets the counts below show that stopping a finished or unknown voice
    // adds no event.
    rec.clear();
    rec.stopVoice(shot);  // already over: nothing to record
    rec.stopVoice(12345);
    EXPECT_TRUE(rec.events().empty());
    rec.stopVoice(engine);
    EXPECT_FALSE(rec.voicePlaying(engine));
    EXPECT_EQ(rec.events().size(), 1u);
    // A null clip yields -1 instead of a voice, and the unchanged event count shows that nothing
    // was logged for it.
    EXPECT_EQ(rec.playVoice(nullptr, VoiceParams{}), -1);
    EXPECT_EQ(rec.events().size(), 1u);
}

TEST_F(Recorder, ListenerPlaceAndSwitchDecideTheGain) {
    // The listener stands at x = 10, so the voice at (10, 0, 6) is 6 away and gets 2 / 6. Measured
    // from the origin it would be farther off and quieter.
    rec.setListener(true, {10.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    const int v = rec.playVoice(second, at({10.f, 0.f, 6.f}));
    EXPECT_FLOAT_EQ(rec.events().back().gain, 2.f / 6.f);
    // One unit above the listener is inside the min distance of 2, which gives full gain. The gain
    // must follow new parameters during play, not stay as it was at the start.
    rec.setVoiceParams(v, at({10.f, 1.f, 0.f}));
    EXPECT_FLOAT_EQ(rec.voiceGain(v), 1.f);
    rec.setVoiceParams(v, at({10.f, 600.f, 0.f}));
    EXPECT_FLOAT_EQ(rec.voiceGain(v), 0.f);  // beyond max distance

    // A switched-off listener brings the gain to 0 even for a voice that is not spatial. The voice
    // keeps its place, so switching the listener on again restores its gain of 1 without another
    // play call.
    rec.setListener(false, {10.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    VoiceParams flat;
    const int menu = rec.playVoice(music, flat);
    EXPECT_FLOAT_EQ(rec.events().back().gain, 0.f);
    EXPECT_TRUE(rec.voicePlaying(menu));  // muted, not stopped
    rec.setListener(true, {0.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(rec.voiceGain(menu), 1.f);
}

TEST_F(Recorder, NewMusicTakesOverTheMusicChannel) {
    VoiceParams m;
    m.music = true;
    m.loop = true;
    const int effect = rec.playVoice(second, VoiceParams{});
    const int first = rec.playVoice(music, m);
    const int next = rec.playVoice(music, m);
    EXPECT_FALSE(rec.voicePlaying(first));
    EXPECT_TRUE(rec.voicePlaying(next));
    EXPECT_TRUE(rec.voicePlaying(effect));
    // Four events: the effect, the first music, the stop of that music, the next music. The stop
    // is logged before the play that caused it, so a reader of the log never sees two music voices
    // at once.
    ASSERT_EQ(rec.events().size(), 4u);
    EXPECT_EQ(rec.events()[2].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(rec.events()[2].voice, first);
    EXPECT_TRUE(rec.events()[3].music);
}

// Adds a frequency probe to the speaker fixture, so that tests can tell which tones are in the
// captured output and not just that there is some sound.
class SdlSpeakers : public SdlSpeakersFixture {
  protected:
    // Amplitude of one frequency in one output channel (-1: both summed), by Goertzel.
    float amplitudeAt(const std::vector<float>& frames, float hz, int channel = -1) const {
        const int ch = sdl->deviceChannels();
        const double w = 2.0 * M_PI * hz / sdl->deviceRate();
        double s1 = 0.0, s2 = 0.0;
        size_t n = 0;
        // The samples are interleaved, so each step takes one whole frame of ch values; an
        // incomplete frame at the end is left out.
        for (size_t i = 0; i + size_t(ch) <= frames.size(); i += size_t(ch), ++n) {
            double x = 0.0;
            for (int c = 0; c < ch; ++c)
                if (channel < 0 || c == channel) x += frames[i + size_t(c)];
            // Dividing by the channel count turns the sum into a mean, so a tone at 0.4 in both
            // channels reads 0.4 and can be held against the same limits as a single channel.
            if (channel < 0) x /= ch;
            const double s = x + 2.0 * std::cos(w) * s1 - s2;
            s2 = s1, s1 = s;
        }
        // For a sine of amplitude A over n frames the root of this power is about A * n / 2, hence
        // the factor 2 / n below. Rounding can push a power near zero slightly negative, so it is
        // clamped before the root. Empty input gives 0.
        const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
        return n ? float(2.0 * std::sqrt(std::max(power, 0.0)) / double(n)) : 0.f;
    }
};

TEST_F(SdlSpeakers, MixesMusicWithAOneShotAndTheMusicPlaysOn) {
    VoiceParams m;
    m.music = true;
    m.loop = true;
    const int tune = backend->playVoice(makeTone("tune", 1.f, 441.f), m);
    ASSERT_GE(tune, 0);

    // Captured before the shot starts: it shows that 1323 Hz is absent on its own and gives the
    // level that the mix is compared with.
    const std::vector<float> alone = listen(0.3f);
    EXPECT_GT(amplitudeAt(alone, 441.f), 0.2f);
    EXPECT_LT(amplitudeAt(alone, 1323.f), 0.02f);

    const int shot = backend->playVoice(makeTone("shot", 0.6f, 1323.f), VoiceParams{});
    ASSERT_GE(shot, 0);
    const std::vector<float> both = listen(0.2f);
    EXPECT_GT(amplitudeAt(both, 441.f), 0.2f);
    EXPECT_GT(amplitudeAt(both, 1323.f), 0.2f);
    // Two sines of equal level and different pitch raise the RMS by about the square root of 2, or
    // 1.41, so 1.2 leaves some margin.
    EXPECT_GT(rms(both), rms(alone) * 1.2f);

    // The device plays in real time, so the end of the shot is polled for. The deadline turns a
    // voice that never ends into a failed check instead of a hanging test.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (backend->voicePlaying(shot) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(backend->voicePlaying(shot));
    const std::vector<float> after = listen(0.3f);
    EXPECT_TRUE(backend->voicePlaying(tune));
    EXPECT_GT(amplitudeAt(after, 441.f), 0.2f);
    EXPECT_LT(amplitudeAt(after, 1323.f), 0.02f);
}

TEST_F(SdlSpeakers, ALoopStillBeingMadeStartsWhenReadyAndCanBeStoppedBeforeThat) {
    // A generator that holds until the test lets it go: the loop is certainly not made when
    // it is asked to play.
    std::mutex gate;
    std::unique_lock hold(gate);
    // Both generators lock the gate before making any samples, so neither clip can be finished
    // while this test holds it.
    for (const char* name : {"test_waiting_music", "test_waiting_drone"})
        ClipLibrary::add(name, [&gate](const std::string& n, unsigned) {
            std::lock_guard open(gate);
            return synth::toClip(n, synth::tone(synth::Wave::Sine, 1.f, 441.f, 0.f, 0.4f));
        });
    VoiceParams m;
    m.music = true;
    m.loop = true;
    const ClipPtr music = ClipLibrary::get("test_waiting_music");
    // The call must return without waiting for the samples: this thread holds the gate, so a wait
    // here would never end.
    const int tune = backend->playVoice(music, m);
    ASSERT_GE(tune, 0);
    EXPECT_FALSE(music->ready());
    EXPECT_TRUE(backend->voicePlaying(tune)) << "a waiting voice counts as playing";
    VoiceParams loop;
    loop.loop = true;
    const ClipPtr drone = ClipLibrary::get("test_waiting_drone");
    const int stopped = backend->playVoice(drone, loop);
    backend->stopVoice(stopped);
    EXPECT_FALSE(backend->voicePlaying(stopped));
    EXPECT_LT(amplitudeAt(listen(0.2f), 441.f), 0.02f) << "nothing plays before the samples";

    hold.unlock();
    // samples() can return only when the clip is made, so after these two calls both loops have
    // their data, and the stopped one has had its chance to start wrongly.
    music->samples();
    drone->samples();
    const std::vector<float> later = listen(0.3f);
    EXPECT_TRUE(backend->voicePlaying(tune));
    EXPECT_GT(amplitudeAt(later, 441.f), 0.2f);
    // One loop at level 0.4 reads about 0.4, while two in step would read about 0.8; 0.6 lies
    // between them.
    EXPECT_LT(amplitudeAt(later, 441.f), 0.6f) << "the stopped loop never started";
    ClipLibrary::stopPreparing();
}

TEST_F(SdlSpeakers, PansByListenerAndMutesWithoutStopping) {
    if (sdl->deviceChannels() != 2) GTEST_SKIP() << "the device is not stereo";
    VoiceParams p;
    p.loop = true;
    p.spatial = true;
    p.position = {5.f, 0.f, 0.f};
    // The source is 5 away, inside this min distance, so distance takes nothing off and the
    // difference between the channels comes from panning alone.
    p.minDistance = 10.f;
    const int hum = backend->playVoice(makeTone("hum", 1.f, 441.f), p);
    ASSERT_GE(hum, 0);

    std::vector<float> heard = listen(0.2f);
    EXPECT_GT(amplitudeAt(heard, 441.f, 1), 3.f * amplitudeAt(heard, 441.f, 0));  // on the right

    // Half a turn about the vertical axis puts +X on the listener's left while the source stays
    // where it is.
    const glm::quat turned = glm::angleAxis(float(M_PI), glm::vec3(0.f, 1.f, 0.f));
    backend->setListener(true, {0.f, 0.f, 0.f}, turned);
    heard = listen(0.2f);
    EXPECT_GT(amplitudeAt(heard, 441.f, 0), 3.f * amplitudeAt(heard, 441.f, 1));  // now the left

    backend->setListener(false, {0.f, 0.f, 0.f}, turned);
    heard = listen(0.2f);
    EXPECT_LT(rms(heard), 1e-3f);
    EXPECT_TRUE(backend->voicePlaying(hum));

    backend->setListener(true, {0.f, 0.f, 0.f}, turned);
    p.position = {0.f, 0.f, 1000.f};  // beyond max distance
    backend->setVoiceParams(hum, p);
    EXPECT_LT(rms(listen(0.2f)), 1e-3f);
    // Back inside the min distance the same voice is heard again with no new play call, so being
    // out of range had only silenced it.
    p.position = {0.f, 0.f, 2.f};
    backend->setVoiceParams(hum, p);
    EXPECT_GT(amplitudeAt(listen(0.2f), 441.f), 0.2f);
}

TEST_F(SdlSpeakers, NewMusicReplacesTheOldAndStopsAreHeard) {
    VoiceParams m;
    m.music = true;
    m.loop = true;
    const int first = backend->playVoice(makeTone("first", 1.f, 441.f), m);
    const int next = backend->playVoice(makeTone("next", 1.f, 882.f), m);
    EXPECT_FALSE(backend->voicePlaying(first));
    EXPECT_TRUE(backend->voicePlaying(next));
    // The output is checked as well as voicePlaying(), since the old tune could be marked as
    // stopped and still sound.
    std::vector<float> heard = listen(0.2f);
    EXPECT_GT(amplitudeAt(heard, 882.f), 0.2f);
    EXPECT_LT(amplitudeAt(heard, 441.f), 0.02f);

    backend->stopVoice(next);
    EXPECT_FALSE(backend->voicePlaying(next));
    EXPECT_LT(rms(listen(0.2f)), 1e-3f);

    std::string error;
    EXPECT_EQ(makeSdlAudioBackend(&error), nullptr);  // one device per process
    EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

TEST(SdlSpeakersMissing, ADeviceThatCannotOpenGivesNullAndAReason) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because changing the environment may invalidate the pointer that getenv
    // returned. Afterwards that pointer only tells whether the variable was set at all.
    const std::string saved = before ? before : "";
    // SDL picks its audio driver from this variable, so a name it does not know makes opening the
    // device fail on any machine.
    setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
    std::string error;
    EXPECT_EQ(eng::makeSdlAudioBackend(&error), nullptr);
    EXPECT_FALSE(error.empty());
    // A variable that was not set is removed again, not left empty, so later tests find the
    // environment as it was.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
