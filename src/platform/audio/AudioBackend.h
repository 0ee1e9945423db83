#pragma once
// What the engine asks of a sound device. The window build plays through the speakers;
// headless runs use a recorder that tests read.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"

namespace eng {

// How one voice (one playing sound) is heard.
struct VoiceParams {
    float volume = 1.f;          // 0..1 before distance attenuation
    bool loop = false;           // repeat until stopped
    bool music = false;          // the music channel rather than an effect channel
    bool spatial = false;        // attenuated by distance from the listener
    glm::vec3 position{0.f};     // world position when spatial
    float minDistance = 1.f;     // full volume inside this distance
    float maxDistance = 500.f;   // silent beyond this distance
    std::string sourceName;      // name of the object that plays it (for logs and tests)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice; returns its id, or -1 when it cannot be played.
    virtual int playVoice(const ClipPtr& clip, const VoiceParams& params) = 0;
    // Stops a voice at once (unknown ids are ignored).
    virtual void stopVoice(int id) = 0;
    // True while the voice is still sounding.
    virtual bool voicePlaying(int id) const = 0;
    // Changes volume and position of a playing voice.
    virtual void setVoiceParams(int id, const VoiceParams& params) = 0;
    // Places the listener; a disabled listener hears nothing.
    virtual void setListener(bool enabled, const glm::vec3& position, const glm::quat& rotation) = 0;
    // Called once a frame with the unscaled frame time.
    virtual void update(float unscaledDt) { (void)unscaledDt; }
};

// Gain of a spatial voice at a distance: 1 inside minDistance, falling off as
// minDistance / distance, and 0 beyond maxDistance.
float distanceGain(float distance, float minDistance, float maxDistance);

}  // namespace eng
