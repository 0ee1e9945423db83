// Compiled with the engine's include root only: engine headers are found.
#include "platform/audio/ClipSynth.h"

int engineBoundaryProbe() {
    return eng::synth::kSampleRate;
}
