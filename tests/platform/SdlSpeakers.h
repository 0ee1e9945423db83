#pragma once
// The real mixer on SDL's dummy driver, which runs the mixing thread in real time without a
// sound card. Tests listen to the mixed output through the backend's capture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SdlAudioBackend.h"

class SdlSpeakersFixture : public ::testing::Test {
  protected:
    std::unique_ptr<eng::AudioBackend> backend;
    eng::SdlAudioBackend* sdl = nullptr;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = eng::makeSdlAudioBackend(&error);
        if (!backend) GTEST_SKIP() << "the dummy sound device did not open: " << error;
        sdl = dynamic_cast<eng::SdlAudioBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        sdl->setCaptureForTests(true);
    }

    // The next stretch of mixed output, as interleaved frames.
    std::vector<float> listen(float seconds) {
        sdl->takeCapturedForTests();
        const size_t want =
            size_t(seconds * float(sdl->deviceRate())) * size_t(sdl->deviceChannels());
        std::vector<float> out;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (out.size() < want && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::vector<float> more = sdl->takeCapturedForTests();
            out.insert(out.end(), more.begin(), more.end());
            backend->update(0.01f);
        }
        EXPECT_GE(out.size(), want) << "the mixer stopped delivering sound";
        return out;
    }

    static float rms(const std::vector<float>& v) { return eng::synth::rmsOf(v); }
};
