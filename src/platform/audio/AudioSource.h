#pragma once
// Sound in the scene: sources on objects, the listener, and the audio service that hands
// voices to the backend (speakers in a window, a recorder headless).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

namespace eng {

class AudioSource : public Behaviour {
  public:
    ClipPtr clip;               // the source's own clip
    float volume = 1.f;         // 0..1
    bool loop = false;          // repeat the clip until stopped
    bool playOnAwake = false;   // start the clip when the source first wakes
    bool mute = false;          // silence without stopping
    float spatialBlend = 0.f;   // 0 = heard everywhere alike, 1 = attenuated by distance
    float minDistance = 1.f;    // full volume inside this distance
    float maxDistance = 500.f;  // silent beyond this distance
    bool isMusic = false;       // plays on the music channel

    ~AudioSource() override;
    void Awake() override;
    void OnDisable() override;
    // Sources are listed in the world's audio source registry.
    static const void* trackedRegistry() { return registryKeyFor<AudioSource>(); }

    // Plays the source's clip from the start (stopping what it played before).
    void Play();
    // Stops the clip and any one-shots of this source.
    void Stop();
    // Plays a clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const ClipPtr& c, float volumeScale = 1.f);
    // True while the source's own clip sounds.
    bool isPlaying() const;
    // Plays a clip once at a world position (a temporary voice of its own).
    static void PlayClipAtPoint(const ClipPtr& c, const glm::vec3& position, float volume = 1.f);

  private:
    friend class AudioSystem;
    VoiceParams params(float vol) const;
    int voice_ = -1;
    std::vector<int> oneShots_;
};

// The object whose ears the game hears through; only an enabled one hears.
class AudioListener : public Behaviour {
  public:
    // Global volume of everything heard (0..1).
    static float volume;
    // Listeners are listed in the world's listener registry.
    static const void* trackedRegistry() { return registryKeyFor<AudioListener>(); }
};

// One clip heard, as the game asked for it (kept whatever the backend is).
struct PlayedClip {
    double time = 0;       // unscaled seconds since start
    std::string clip;      // clip name
    std::string source;    // object name, "" for PlayClipAtPoint
    float volume = 1.f;    // volume asked for
    bool oneShot = false;  // a one-shot over a source
};

class AudioSystem : public EngineModule {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    // The audio service of the current world (installed with the standard modules).
    static AudioSystem& get();
    // Gives the current world's audio service another backend.
    static AudioSystem& install(std::unique_ptr<AudioBackend> backend);
    // The backend in use.
    AudioBackend& backend() { return *backend_; }
    // Every clip played since start (or since clearPlayed).
    const std::vector<PlayedClip>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    // Starts a voice and records it.
    int play(const ClipPtr& clip, const VoiceParams& p, const std::string& source, bool oneShot);

    void lateFrame() override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<PlayedClip> played_;
};

}  // namespace eng
