#pragma once
// The sound device of headless runs and tests: plays nothing, writes down every voice that
// starts or stops and how loud it would be heard.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace eng {

// One start or stop of a voice, as the recorder saw it.
struct AudioEvent {
    enum class Kind { Play, Stop };
    double time = 0.0;        // recorder time (sum of update() steps) when it happened
    Kind kind = Kind::Play;   // started or stopped
    int voice = -1;           // voice id
    std::string clip;         // clip name
    std::string source;       // name of the object that plays it
    float volume = 0.f;       // requested volume
    float gain = 0.f;         // volume after distance attenuation; 0 while the listener is off
    bool loop = false;        // repeats until stopped
    bool music = false;       // on the music channel
    bool spatial = false;     // attenuated by distance
    glm::vec3 position{0.f};  // world position of a spatial voice
};

class RecorderAudioBackend : public AudioBackend {
  public:
    // Starts recording at time 0 with the listener on at the origin.
    RecorderAudioBackend() = default;

    // Records a Play event; a new music voice stops (and records) the previous one.
    int playVoice(const ClipPtr& clip, const VoiceParams& params) override;
    // Records a Stop event for a voice that is still playing.
    void stopVoice(int id) override;
    // True until the clip's length has passed (looping voices: until stopped).
    bool voicePlaying(int id) const override;
    // Keeps new volume and position for a playing voice.
    void setVoiceParams(int id, const VoiceParams& params) override;
    // Keeps the listener; gains are worked out against it.
    void setListener(bool enabled, const glm::vec3& position, const glm::quat& rotation) override;
    // Advances the recorder's clock and forgets voices that have ended.
    void update(float unscaledDt) override;

    // Every event so far, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Forgets the recorded events (voices keep playing).
    void clear() { events_.clear(); }
    // The recorder's clock in seconds.
    double time() const { return time_; }
    // How loud a playing voice is heard now (0 for unknown or ended voices).
    float voiceGain(int id) const;
    // Ids of the voices playing now, in start order.
    std::vector<int> playingVoices() const;
    // True while the listener is on.
    bool listenerEnabled() const { return listenerOn_; }
    // Where the listener is.
    const glm::vec3& listenerPosition() const { return listenerPos_; }
    // Which way the listener faces.
    const glm::quat& listenerRotation() const { return listenerRot_; }

  private:
    struct Voice {
        ClipPtr clip;
        VoiceParams params;
        double start = 0.0;
    };

    float gainOf(const VoiceParams& params) const;
    bool ended(const Voice& v) const;
    void record(AudioEvent::Kind kind, int id, const Voice& v);

    std::map<int, Voice> voices_;
    std::vector<AudioEvent> events_;
    double time_ = 0.0;
    int nextId_ = 1;
    int musicVoice_ = -1;
    bool listenerOn_ = true;
    glm::vec3 listenerPos_{0.f};
    glm::quat listenerRot_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace eng
