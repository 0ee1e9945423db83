/*
 * Turns the fields of scene objects into voice requests and hands them to the audio backend. A
 * source builds its parameters from its own state, passes them through the world's audio service,
 * which logs the request before starting a voice, and keeps the returned id so it can stop or
 * query that voice later. Once per frame the service sends the listener's pose and refreshed
 * spatial voices to the backend. A negative id means no voice throughout.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/RecorderAudioBackend.h"
#include "platform/scene/GameObject.h"

namespace eng {

float AudioListener::volume = 1.f;

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem& AudioSystem::get() {
    return World::current().requireModule<AudioSystem>("audio");
}

AudioSystem& AudioSystem::install(std::unique_ptr<AudioBackend> backend) {
    AudioSystem& a = get();
    a.backend_ = std::move(backend);
    return a;
}

int AudioSystem::play(const ClipPtr& clip, const VoiceParams& p, const std::string& source,
                      bool oneShot) {
    // A null clip is turned away before the log, so played_ holds only requests that had a clip;
    // those are logged even if the backend returns a negative id.
    if (!clip) return -1;
    played_.push_back(
        {World::current().time().unscaledTime, clip->name, source, p.volume, oneShot});
    return backend_->playVoice(clip, p);
}

// The listener and the moving voices are sent first, so the backend's update works from this
// frame's positions. The first visible, enabled listener in registry order wins. One-shots keep
// the parameters they started with.
void AudioSystem::lateFrame() {
    World& w = World::current();
    AudioListener* listener = nullptr;
    for (Component* c : w.registered(AudioListener::trackedRegistry()))
        if (World::visible(c) && static_cast<AudioListener*>(c)->isActiveAndEnabled()) {
            listener = static_cast<AudioListener*>(c);
            break;
        }
    if (listener)
        backend_->setListener(true, listener->transform()->position(),
                              listener->transform()->rotation());
    else
        backend_->setListener(false, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    // Spatial sources follow their objects (the source's own fields first: most have no
    // voice, and their objects need not be looked at).
    for (Component* c : w.registered(AudioSource::trackedRegistry()))
        if (auto* s = static_cast<AudioSource*>(c); s->voice_ >= 0 && s->spatialBlend > 0.f &&
                                                    World::visible(s) &&
                                                    backend_->voicePlaying(s->voice_))
            backend_->setVoiceParams(s->voice_, s->params(s->volume));
    backend_->update(w.time().unscaledDeltaTime);
}

AudioSource::~AudioSource() {
    // A source can be destroyed when no world or audio module is left, so both are looked up
    // without requiring them.
    if (World::exists())
        if (AudioSystem* a = World::current().module<AudioSystem>()) {
            if (voice_ >= 0) a->backend().stopVoice(voice_);
            for (int v : oneShots_) a->backend().stopVoice(v);
        }
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

VoiceParams AudioSource::params(float vol) const {
    VoiceParams p;
    // The clamp comes before the global volume: 0.8 with a one-shot scale of 2 gives 1.6, cut to
    // 1, and a listener volume of 0.5 then makes it 0.5.
    p.volume = mute ? 0.f : std::clamp(vol, 0.f, 1.f) * AudioListener::volume;
    p.loop = loop;
    p.music = isMusic;
    p.spatial = spatialBlend > 0.f;
    p.position = transform()->position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.sourceName = gameObject()->name;
    return p;
}

void AudioSource::Play() {
    AudioSystem& a = AudioSystem::get();
    // The old voice ends even when the clip has since been cleared, so Play without a clip acts as
    // a stop for it.
    if (voice_ >= 0) a.backend().stopVoice(voice_);
    voice_ = -1;
    if (!clip) return;
    voice_ = a.play(clip, params(volume), gameObject()->name, false);
}

void AudioSource::Stop() {
    AudioSystem& a = AudioSystem::get();
    if (voice_ >= 0) a.backend().stopVoice(voice_);
    voice_ = -1;
    for (int v : oneShots_) a.backend().stopVoice(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const ClipPtr& c, float volumeScale) {
    if (!c) return;
    AudioSystem& a = AudioSystem::get();
    // Forgets one-shots that have ended, so the list stays short and Stop only addresses recent
    // voices.
    std::erase_if(oneShots_, [&](int v) { return !a.backend().voicePlaying(v); });
    VoiceParams p = params(volume * volumeScale);
    p.loop = false;
    p.music = false;
    int v = a.play(c, p, gameObject()->name, true);
    if (v >= 0) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0 || !World::exists()) return false;
    AudioSystem* a = World::current().module<AudioSystem>();
    return a && a->backend().voicePlaying(voice_);
}

void AudioSource::PlayClipAtPoint(const ClipPtr& c, const glm::vec3& position, float volume) {
    if (!c) return;
    VoiceParams p;
    p.volume = std::clamp(volume, 0.f, 1.f) * AudioListener::volume;
    p.spatial = true;
    p.position = position;
    p.sourceName = "One shot audio";
    // The returned id is dropped, so no source can stop this voice; it runs to its end.
    AudioSystem::get().play(c, p, "", false);
}

}  // namespace eng
