#pragma once
// Private to the content folder: the recipes behind registerGameClips(), split by family.
#include <string>
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace dm::sound {

using eng::synth::Buffer;
using eng::synth::Rng;
using eng::synth::Wave;

// Names of the music loops, in the order gameClipNames() lists them.
const std::vector<std::string>& musicClipNames();
// Makes one music loop (the end joins the start); empty for a name that is not music.
Buffer makeMusic(const std::string& name, Rng& rng);

// Names of the voice-like clips (spoken lines and human cries).
const std::vector<std::string>& voiceClipNames();
// Makes one voice-like clip; empty for a name that is not a voice.
Buffer makeVoice(const std::string& name, Rng& rng);

// Names of the sound effects (interface, weapons, explosions, vehicles, bases, footsteps).
const std::vector<std::string>& effectClipNames();
// Makes one sound effect; empty for a name that is not an effect.
Buffer makeEffect(const std::string& name, Rng& rng);

}  // namespace dm::sound

namespace dm::sound::ins {

// Bass drum: a falling sine with a click; punch raises the start pitch.
Buffer kick(float vel, float punch);
// Snare: a short tone under band-passed noise.
Buffer snare(Rng& rng, float vel);
// Hi-hat: high noise; a longer decay opens it.
Buffer hat(Rng& rng, float vel, float decay);
// Tom: a pitched thud falling to hz.
Buffer tom(float vel, float hz);
// Timpani: a long, deep, slightly falling drum.
Buffer timpani(Rng& rng, float vel, float hz);
// Bass note: saw and sub square through a closing low-pass; bright 0..1.
Buffer bass(float hz, float seconds, float vel, float bright);
// Pad note: detuned saws, soft low-pass, slow attack and release.
Buffer pad(Rng& rng, float hz, float seconds, float vel, float cutoff);
// Horn-like lead with a swelling filter and delayed vibrato.
Buffer brass(float hz, float seconds, float vel);
// Plucked note for arpeggios.
Buffer pluck(float hz, float seconds, float vel, Wave wave);
// Bell: inharmonic sine partials with a long decay.
Buffer bell(float hz, float vel);
// Overdriven power chord.
Buffer stab(float hz, float seconds, float vel);
// Bowed strings trembling at twelve strokes a second.
Buffer tremoloStrings(float hz, float seconds, float vel);

}  // namespace dm::sound::ins
