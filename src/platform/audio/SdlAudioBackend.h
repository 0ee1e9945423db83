#pragma once
// The speakers: voices mixed by SDL2_mixer on 32 channels, channel 0 kept for music.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
  public:
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Starts a voice on a free effect channel (the oldest one-shot gives way when all are
    // busy) or, for music, on the music channel, replacing the music playing there. A loop
    // whose samples are not made yet starts once the clip library's worker has made them.
    int playVoice(const ClipPtr& clip, const VoiceParams& params) override;
    // Halts a voice.
    void stopVoice(int id) override;
    // True while the voice's channel still plays it.
    bool voicePlaying(int id) const override;
    // Applies new volume and position (gain and panning) to a playing voice.
    void setVoiceParams(int id, const VoiceParams& params) override;
    // Moves the listener and re-pans every voice; a disabled listener mutes all voices
    // without stopping them.
    void setListener(bool enabled, const glm::vec3& position, const glm::quat& rotation) override;
    // Forgets voices that have ended.
    void update(float unscaledDt) override;

    // Frames per second the device plays at.
    int deviceRate() const;
    // Output channels of the device (2 for stereo).
    int deviceChannels() const;
    // Starts or stops keeping a copy of the mixed output (tests listen to the device with it).
    void setCaptureForTests(bool on);
    // The mixed output kept since the last call, interleaved floats in -1..1; forgets it.
    std::vector<float> takeCapturedForTests();

  private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    friend std::unique_ptr<AudioBackend> makeSdlAudioBackend(std::string* error);

    void apply(int id);
    bool start(int id, const ClipPtr& clip, const VoiceParams& params);

    std::unique_ptr<Impl> impl_;
};

// Opens the sound device (44100 Hz stereo 16-bit, or what the device offers); nullptr and a
// message in *error when it cannot be opened or is already open.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(std::string* error);

// Opens the sound device on a helper thread (opening it takes a while), so the caller can set
// up other things meanwhile. The helper is one of SDL's own threads, which clean up what SDL
// keeps per thread.
class SdlAudioOpening {
  public:
    // Starts opening.
    SdlAudioOpening();
    // Waits for the helper; a device never taken is closed.
    ~SdlAudioOpening();
    SdlAudioOpening(const SdlAudioOpening&) = delete;
    SdlAudioOpening& operator=(const SdlAudioOpening&) = delete;
    // Waits for the helper and hands the device over (same results as makeSdlAudioBackend).
    std::unique_ptr<AudioBackend> take(std::string* error);
    // Whether the helper is through, so that take() would not wait.
    bool done() const { return done_.load(); }

  private:
    void wait();
    void* thread_ = nullptr;
    std::atomic<bool> done_{false};
    std::unique_ptr<AudioBackend> device_;
    std::string error_;
};

}  // namespace eng
