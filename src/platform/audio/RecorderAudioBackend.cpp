/*
 * Simulates voices against a clock that moves only in update(), so a voice ends by arithmetic on
 * its clip's length. playVoice() and stopVoice() log events through record(), which takes the
 * clock and listener as they are then; setVoiceParams() and setListener() change later gains
 * without logging anything. An ended voice stays in the map until update() or stopVoice() erases
 * it, so lookups test ended() too.
 */
#include "platform/audio/RecorderAudioBackend.h"

namespace eng {

int RecorderAudioBackend::playVoice(const ClipPtr& clip, const VoiceParams& params) {
    if (!clip) return -1;
    // Runs before the new id is taken, so the old track's Stop event comes ahead of the new Play.
    if (params.music && musicVoice_ >= 0) stopVoice(musicVoice_);  // one music channel
    const int id = nextId_++;
    Voice& v = voices_[id];
    v.clip = clip;
    v.params = params;
    v.start = time_;
    if (params.music) musicVoice_ = id;
    record(AudioEvent::Kind::Play, id, v);
    return id;
}

void RecorderAudioBackend::stopVoice(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A voice that ran out by itself gets no Stop event. Recording must come before the erase,
    // which destroys the voice.
    if (!ended(it->second)) record(AudioEvent::Kind::Stop, id, it->second);
    voices_.erase(it);
    if (id == musicVoice_) musicVoice_ = -1;
}

bool RecorderAudioBackend::voicePlaying(int id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && !ended(it->second);
}

void RecorderAudioBackend::setVoiceParams(int id, const VoiceParams& params) {
    auto it = voices_.find(id);
    if (it == voices_.end() || ended(it->second)) return;
    // the channel it plays on and whether it loops were fixed when it started
    const bool music = it->second.params.music, loop = it->second.params.loop;
    it->second.params = params;
    it->second.params.music = music;
    it->second.params.loop = loop;
}

void RecorderAudioBackend::setListener(bool enabled, const glm::vec3& position,
                                       const glm::quat& rotation) {
    listenerOn_ = enabled;
    listenerPos_ = position;
    listenerRot_ = rotation;
}

void RecorderAudioBackend::update(float unscaledDt) {
    // A zero or negative step leaves the clock alone, but ended voices are still swept.
    if (unscaledDt > 0.f) time_ += double(unscaledDt);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (ended(it->second)) {
            if (it->first == musicVoice_) musicVoice_ = -1;
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

float RecorderAudioBackend::voiceGain(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || ended(it->second)) return 0.f;
    return gainOf(it->second.params);
}

std::vector<int> RecorderAudioBackend::playingVoices() const {
    std::vector<int> out;
    for (const auto& [id, v] : voices_)
        if (!ended(v)) out.push_back(id);  // ids grow with start order
    return out;
}

float RecorderAudioBackend::gainOf(const VoiceParams& params) const {
    if (!listenerOn_) return 0.f;
    float g = params.volume;
    if (params.spatial)
        g *= distanceGain(glm::length(params.position - listenerPos_), params.minDistance,
                          params.maxDistance);
    return g;
}

bool RecorderAudioBackend::ended(const Voice& v) const {
    if (v.params.loop) return false;
    // A 1.5 s clip started at 2.0 has ended once the clock reaches 3.5. The clip is never null
    // here, as playVoice() refuses null.
    return time_ - v.start >= double(v.clip->length());
}

// Copies the values out, so an event outlives its voice and later parameter changes.
void RecorderAudioBackend::record(AudioEvent::Kind kind, int id, const Voice& v) {
    AudioEvent e;
    e.time = time_;
    e.kind = kind;
    e.voice = id;
    e.clip = v.clip->name;
    e.source = v.params.sourceName;
    e.volume = v.params.volume;
    e.gain = gainOf(v.params);
    e.loop = v.params.loop;
    e.music = v.params.music;
    e.spatial = v.params.spatial;
    e.position = v.params.position;
    events_.push_back(std::move(e));
}

}  // namespace eng
