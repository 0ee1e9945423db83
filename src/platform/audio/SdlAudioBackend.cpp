#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;
constexpr size_t kMaxCaptureSeconds = 30;  // a forgotten capture can't eat the memory

bool g_deviceOpen = false;  // SDL_mixer has one output device per process

// ALSA reports every step of a failed open on stderr through its own error handler before
// SDL turns the failure into one error string. The library is loaded by SDL at run time, so
// its handler is reached the same way; once replaced it stays so for the process (the
// library stays loaded). Without ALSA there is nothing to quiet.
void silenceAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
            set(&silenceAlsaHandler);
    });
}

// A clip converted to the device format, kept as long as the backend.
struct Converted {
    ClipPtr clip;              // keeps the source alive while its chunk is cached
    std::vector<Uint8> bytes;  // device-format samples the chunk points into
    Mix_Chunk* chunk = nullptr;
};

// Resamples mono floats to another rate with cubic interpolation. The clip is read as if it
// repeated, so a loop stays seamless at the device rate; one-shots start and end near zero,
// so for them the wrap changes nothing.
std::vector<float> resampleWrapped(const std::vector<float>& in, int inRate, int outRate) {
    const size_t n = in.size();
    if (n == 0 || inRate == outRate) return in;
    const size_t outN = std::max<size_t>(1, size_t(std::llround(double(n) * outRate / inRate)));
    std::vector<float> out(outN);
    const double step = double(n) / double(outN);
    auto at = [&](long i) { return in[size_t(((i % long(n)) + long(n)) % long(n))]; };
    for (size_t j = 0; j < outN; ++j) {
        const double x = double(j) * step;
        const long i = long(std::floor(x));
        const float t = float(x - double(i));
        const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Catmull-Rom
        out[j] =
            p1 + 0.5f * t *
                     (p2 - p0 +
                      t * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3 + t * (3.f * (p1 - p2) + p3 - p0)));
    }
    return out;
}

}  // namespace

struct SdlAudioBackend::Impl {
    // One voice the game started.
    struct Voice {
        int channel = -1;
        VoiceParams params;
        unsigned long order = 0;  // start order, to find the oldest
        ClipPtr waiting;          // a loop whose samples are still being made; no channel yet
    };

    int rate = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;

    std::map<const AudioClip*, Converted> cache;
    std::map<int, Voice> voices;
    int owner[kChannels];  // voice id on each channel, -1 for none
    int nextId = 1;
    unsigned long nextOrder = 0;

    bool listenerOn = true;
    glm::vec3 listenerPos{0.f};
    glm::quat listenerRot{1.f, 0.f, 0.f, 0.f};

    std::atomic<bool> capturing{false};
    std::mutex captureMutex;
    std::vector<float> captured;

    Impl() { std::fill(std::begin(owner), std::end(owner), -1); }

    Mix_Chunk* chunkFor(const ClipPtr& clip) {
        auto it = cache.find(clip.get());
        if (it != cache.end()) return it->second.chunk;

        std::vector<float> mono = resampleWrapped(clip->samples(), clip->sampleRate(), rate);
        for (float& s : mono) s = std::clamp(s, -1.f, 1.f);
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_F32SYS, 1, rate, format, Uint8(channels), rate);
        if (!stream) return nullptr;
        Converted c;
        c.clip = clip;
        if (SDL_AudioStreamPut(stream, mono.data(), int(mono.size() * sizeof(float))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            c.bytes.resize(size_t(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, c.bytes.data(), int(c.bytes.size()));
            c.bytes.resize(size_t(std::max(got, 0)));
        }
        SDL_FreeAudioStream(stream);
        if (c.bytes.empty()) return nullptr;
        c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        cache.emplace(clip.get(), std::move(c));
        return chunk;
    }

    // A free effect channel, or the one whose one-shot started longest ago; -1 when every
    // effect channel holds a loop.
    int effectChannel() const {
        for (int ch = kMusicChannel + 1; ch < kChannels; ++ch)
            if (!Mix_Playing(ch)) return ch;
        int best = -1;
        unsigned long bestOrder = 0;
        for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) {
            auto it = voices.find(owner[ch]);
            if (it == voices.end()) return ch;
            if (it->second.params.loop) continue;
            if (best < 0 || it->second.order < bestOrder) best = ch, bestOrder = it->second.order;
        }
        return best;
    }

    bool owns(int id, const Voice& v) const {
        return v.channel >= 0 && owner[v.channel] == id && Mix_Playing(v.channel);
    }

    // Stops the music voice, playing or still waiting for its samples.
    void dropMusic() {
        for (auto it = voices.begin(); it != voices.end();)
            if (it->second.waiting && it->second.params.music)
                it = voices.erase(it);
            else
                ++it;
        if (owner[kMusicChannel] >= 0) {
            Mix_HaltChannel(kMusicChannel);
            forget(kMusicChannel);
        }
    }

    void forget(int channel) {
        if (channel < 0) return;
        voices.erase(owner[channel]);
        owner[channel] = -1;
    }

    void capture(const Uint8* stream, int len) {
        if (!capturing.load(std::memory_order_relaxed)) return;
        std::lock_guard lock(captureMutex);
        const size_t cap = kMaxCaptureSeconds * size_t(rate) * size_t(channels);
        const int bytesPer = SDL_AUDIO_BITSIZE(format) / 8;
        const int count = len / bytesPer;
        for (int i = 0; i < count && captured.size() < cap; ++i) {
            const Uint8* p = stream + i * bytesPer;
            float v = 0.f;
            if (format == AUDIO_S16SYS) {
                Sint16 s;
                std::memcpy(&s, p, 2);
                v = float(s) / 32768.f;
            } else if (format == AUDIO_F32SYS) {
                std::memcpy(&v, p, 4);
            } else if (format == AUDIO_S32SYS) {
                Sint32 s;
                std::memcpy(&s, p, 4);
                v = float(double(s) / 2147483648.0);
            } else if (format == AUDIO_U16SYS) {
                Uint16 s;
                std::memcpy(&s, p, 2);
                v = (float(s) - 32768.f) / 32768.f;
            } else if (format == AUDIO_U8) {
                v = (float(*p) - 128.f) / 128.f;
            } else if (format == AUDIO_S8) {
                v = float(Sint8(*p)) / 128.f;
            }
            captured.push_back(v);
        }
    }

    static void postMix(void* udata, Uint8* stream, int len) {
        static_cast<Impl*>(udata)->capture(stream, len);
    }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : impl_->cache) Mix_FreeChunk(c.chunk);  // the bytes go with impl_
    impl_->cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

std::unique_ptr<AudioBackend> makeSdlAudioBackend(std::string* error) {
    auto fail = [&](const std::string& msg) -> std::unique_ptr<AudioBackend> {
        if (error) *error = msg;
        return nullptr;
    };
    if (g_deviceOpen) return fail("the sound device is already open");
    quietAlsaOnce();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string msg = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(msg);
    }
    auto impl = std::make_unique<SdlAudioBackend::Impl>();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        std::string msg = std::string("the sound device gives no format: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(msg);
    }
    impl->rate = rate;
    impl->format = format;
    impl->channels = channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is only ever played by number: the music channel
    Mix_SetPostMix(&SdlAudioBackend::Impl::postMix, impl.get());
    g_deviceOpen = true;
    return std::unique_ptr<AudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioOpening::SdlAudioOpening() {
    thread_ = SDL_CreateThread(
        [](void* self) {
            auto* me = static_cast<SdlAudioOpening*>(self);
            me->device_ = makeSdlAudioBackend(&me->error_);
            me->done_.store(true);
            return 0;
        },
        "sound-open", this);
    if (!thread_) {  // no thread: open it here
        device_ = makeSdlAudioBackend(&error_);
        done_.store(true);
    }
}

SdlAudioOpening::~SdlAudioOpening() {
    wait();
}

void SdlAudioOpening::wait() {
    if (!thread_) return;
    SDL_WaitThread(static_cast<SDL_Thread*>(thread_), nullptr);
    thread_ = nullptr;
}

std::unique_ptr<AudioBackend> SdlAudioOpening::take(std::string* error) {
    wait();
    if (!device_ && error) *error = error_;
    return std::move(device_);
}

int SdlAudioBackend::playVoice(const ClipPtr& clip, const VoiceParams& params) {
    if (!clip) return -1;
    if (!clip->ready() && (params.music || params.loop)) {
        // Long loops are made on the worker; the voice starts when they are ready, and the
        // frame goes on meanwhile. Short one-shots are made here, now.
        if (params.music) impl_->dropMusic();
        const int id = impl_->nextId++;
        Impl::Voice& v = impl_->voices[id];
        v.params = params;
        v.order = impl_->nextOrder++;
        v.waiting = clip;
        clip->prepareSoon();
        return id;
    }
    const int id = impl_->nextId;
    if (!start(id, clip, params)) return -1;
    ++impl_->nextId;
    return id;
}

bool SdlAudioBackend::start(int id, const ClipPtr& clip, const VoiceParams& params) {
    if (clip->samples().empty()) return false;
    Mix_Chunk* chunk = impl_->chunkFor(clip);
    if (!chunk) return false;

    if (params.music) impl_->dropMusic();
    const int ch = params.music ? kMusicChannel : impl_->effectChannel();
    if (ch < 0) return false;
    Mix_HaltChannel(ch);  // the music (or the oldest one-shot) it replaces
    impl_->forget(ch);

    Impl::Voice& v = impl_->voices[id];
    v.channel = ch;
    v.params = params;
    v.order = impl_->nextOrder++;
    v.waiting = nullptr;
    impl_->owner[ch] = id;
    apply(id);  // gain and panning are set before the first sample is mixed
    if (Mix_PlayChannel(ch, chunk, params.loop ? -1 : 0) < 0) {
        impl_->forget(ch);
        return false;
    }
    return true;
}

void SdlAudioBackend::stopVoice(int id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    const int ch = it->second.channel;
    if (impl_->owns(id, it->second)) Mix_HaltChannel(ch);
    if (ch >= 0 && impl_->owner[ch] == id) impl_->owner[ch] = -1;
    impl_->voices.erase(it);
}

bool SdlAudioBackend::voicePlaying(int id) const {
    auto it = impl_->voices.find(id);
    return it != impl_->voices.end() && (it->second.waiting || impl_->owns(id, it->second));
}

void SdlAudioBackend::setVoiceParams(int id, const VoiceParams& params) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || !(it->second.waiting || impl_->owns(id, it->second))) return;
    // the channel and the looping were fixed when the voice started
    const bool music = it->second.params.music, loop = it->second.params.loop;
    it->second.params = params;
    it->second.params.music = music;
    it->second.params.loop = loop;
    apply(id);
}

void SdlAudioBackend::setListener(bool enabled, const glm::vec3& position,
                                  const glm::quat& rotation) {
    impl_->listenerOn = enabled;
    impl_->listenerPos = position;
    impl_->listenerRot = rotation;
    for (const auto& [id, v] : impl_->voices) apply(id);
}

void SdlAudioBackend::update(float) {
    std::vector<int> ready;
    for (const auto& [id, v] : impl_->voices)
        if (v.waiting && v.waiting->ready()) ready.push_back(id);
    for (int id : ready) {
        Impl::Voice& v = impl_->voices.at(id);
        const ClipPtr clip = v.waiting;
        const VoiceParams params = v.params;
        v.waiting = nullptr;
        if (!start(id, clip, params)) impl_->voices.erase(id);
    }
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        if (it->second.waiting || impl_->owns(it->first, it->second)) {
            ++it;
            continue;
        }
        const int ch = it->second.channel;
        if (ch >= 0 && impl_->owner[ch] == it->first) impl_->owner[ch] = -1;
        it = impl_->voices.erase(it);
    }
}

void SdlAudioBackend::apply(int id) {
    const Impl::Voice& v = impl_->voices.at(id);
    if (v.channel < 0) return;  // still waiting for its samples
    const VoiceParams& p = v.params;
    float gain = impl_->listenerOn ? std::clamp(p.volume, 0.f, 1.f) : 0.f;
    float pan = 0.f;  // -1 left .. 1 right
    if (p.spatial) {
        const glm::vec3 offset = p.position - impl_->listenerPos;
        const float dist = glm::length(offset);
        gain *= distanceGain(dist, p.minDistance, p.maxDistance);
        if (dist > 1e-4f) {
            const glm::vec3 right = impl_->listenerRot * glm::vec3(1.f, 0.f, 0.f);
            pan = std::clamp(glm::dot(offset / dist, right), -1.f, 1.f) * 0.85f;
        }
    }
    Mix_Volume(v.channel, int(std::lround(gain * MIX_MAX_VOLUME)));
    // full level in the near ear, less in the far one; centre leaves the channel untouched
    const auto left = Uint8(std::lround(255.f * std::min(1.f, 1.f - pan)));
    const auto right = Uint8(std::lround(255.f * std::min(1.f, 1.f + pan)));
    Mix_SetPanning(v.channel, left, right);  // fails harmlessly on a mono device
}

int SdlAudioBackend::deviceRate() const {
    return impl_->rate;
}
int SdlAudioBackend::deviceChannels() const {
    return impl_->channels;
}

void SdlAudioBackend::setCaptureForTests(bool on) {
    std::lock_guard lock(impl_->captureMutex);
    impl_->captured.clear();
    impl_->capturing = on;
}

std::vector<float> SdlAudioBackend::takeCapturedForTests() {
    std::lock_guard lock(impl_->captureMutex);
    std::vector<float> out;
    out.swap(impl_->captured);
    return out;
}

}  // namespace eng
