/*
 * Plays one random clip from each of two lists in turn, as a sequence that sleeps between them.
 */
#include "hud/PLayGameWonSOund.h"

#include "core/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace dm {
using eng::Wait;

namespace {

eng::ClipPtr pick(const std::vector<eng::ClipPtr>& clips) {
    // An empty list gives null, which skips that clip; with no first clip the second follows
    // without a further wait.
    if (clips.empty()) return nullptr;
    return clips[size_t(eng::Random::Range(0, int(clips.size())))];
}

}  // namespace

void PLayGameWonSOund::Start() {
    StartSequence(PlaySounds());
}

eng::Sequence PLayGameWonSOund::PlaySounds() {
    co_await Wait::seconds(1.5f);
    auto* src = GetComponent<eng::AudioSource>();
    // Sound is checked once, before the first clip.
    if (!src || !Constants::isSoundOn()) co_return;
    if (eng::ClipPtr first = pick(GameWonSounds)) {
        src->PlayOneShot(first);
        co_await Wait::seconds(first->length());
    }
    // The source may have gone with its object while the first clip sounded.
    src = GetComponent<eng::AudioSource>();
    if (eng::ClipPtr second = pick(SecondSound))
        if (src) src->PlayOneShot(second);
}

}  // namespace dm
