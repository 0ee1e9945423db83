// Voice-like clips: a buzzing glottal source through moving vowel formants, with syllable
// rhythm, consonant noise and a pitch contour. No words, but it reads as speech (or a cry).
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "content/GameClipRecipes.h"

namespace dm::sound {
using namespace eng::synth;
namespace {

constexpr float kPiF = std::numbers::pi_v<float>;

// The first three formants of a vowel (adult male values, Hz).
struct Vowel {
    float f1, f2, f3;
};

constexpr Vowel kVowels[] = {
    {730, 1090, 2440},  // a  (father)
    {530, 1840, 2480},  // e  (bed)
    {270, 2290, 3010},  // i  (see)
    {570, 840, 2410},   // o  (saw)
    {300, 870, 2240},   // u  (boot)
    {660, 1720, 2410},  // ae (cat)
    {520, 1190, 2390},  // uh (but)
};
constexpr int kVowelA = 0, kVowelO = 3, kVowelUh = 6;
// Closed vowels come out of the formants softer than open ones; this evens them out partly.
constexpr float kVowelLift[] = {1.f, 1.3f, 1.9f, 1.15f, 1.8f, 1.f, 1.15f};

enum class Consonant { None, Plosive, Hiss, Shush, Breath, Nasal };

// Who speaks and how.
struct Speaker {
    float f0 = 115.f;          // speaking pitch, Hz
    float formantScale = 1.f;  // 1 male, about 1.17 female
    float rate = 1.f;          // syllable speed factor
    float range = 0.15f;       // pitch accent size (urgent lines swing more)
    float endRise = 0.f;       // rise (> 0) or fall (< 0) at the end of the line
    float breath = 0.04f;      // aspiration noise mixed into the voicing
};

// Per-sample control tracks the source and filters follow.
struct Tracks {
    std::vector<float> f0, voiced, hiss, hissFreq, f1, f2, f3;
    void resize(size_t n) {
        for (auto* v : {&f0, &voiced, &hiss, &hissFreq, &f1, &f2, &f3}) v->resize(n, 0.f);
    }
    size_t size() const { return f0.size(); }
};

// A syllable of the line being built.
struct Syllable {
    Consonant onset = Consonant::None;
    int vowel = 0;
    float length = 0.15f;  // vowel length, seconds
    bool stressed = false;
    float gapAfter = 0.f;  // pause after it (word or phrase break), seconds
};

// One-pole smoothing so formants glide and voicing doesn't click.
void smooth(std::vector<float>& v, float seconds) {
    const float a = std::exp(-1.f / (seconds * float(kSampleRate)));
    float y = v.empty() ? 0.f : v.front();
    for (float& x : v) {
        y = a * y + (1.f - a) * x;
        x = y;
    }
}

// Fills the control tracks for a line of syllables.
Tracks planLine(const std::vector<Syllable>& line, const Speaker& who, Rng& rng) {
    float total = 0.05f;
    for (const Syllable& s : line) total += 0.07f / who.rate + s.length + s.gapAfter;
    total += 0.12f;
    Tracks tr;
    tr.resize(size_t(samplesFor(total)));

    size_t pos = size_t(samplesFor(0.05f));
    int lastVowel = kVowelUh;
    std::vector<float> accent(tr.size(), 0.f);
    auto fill = [&](std::vector<float>& v, size_t from, size_t n, float value) {
        for (size_t i = from; i < std::min(v.size(), from + n); ++i) v[i] = value;
    };
    auto setVowel = [&](size_t from, size_t n, int vowel) {
        const Vowel& vw = kVowels[vowel];
        fill(tr.f1, from, n, vw.f1 * who.formantScale);
        fill(tr.f2, from, n, vw.f2 * who.formantScale);
        fill(tr.f3, from, n, vw.f3 * who.formantScale);
    };
    setVowel(0, tr.size(), kVowelUh);

    for (const Syllable& s : line) {
        const size_t cons = size_t(samplesFor(0.07f / who.rate));
        switch (s.onset) {
            case Consonant::Plosive:  // closure, then a short burst
                fill(tr.hiss, pos + cons / 2, cons / 3, 0.6f);
                fill(tr.hissFreq, pos, cons, rng.range(1500.f, 3500.f));
                break;
            case Consonant::Hiss:
                fill(tr.hiss, pos, cons, 0.45f);
                fill(tr.hissFreq, pos, cons, 5500.f);
                break;
            case Consonant::Shush:
                fill(tr.hiss, pos, cons, 0.5f);
                fill(tr.hissFreq, pos, cons, 2800.f);
                break;
            case Consonant::Breath:
                fill(tr.hiss, pos, cons, 0.25f);
                fill(tr.hissFreq, pos, cons, 1500.f);
                break;
            case Consonant::Nasal:  // voiced, low and closed
                fill(tr.voiced, pos, cons, 0.45f);
                fill(tr.f1, pos, cons, 280.f * who.formantScale);
                fill(tr.f2, pos, cons, 1100.f * who.formantScale);
                fill(tr.f3, pos, cons, 2300.f * who.formantScale);
                break;
            case Consonant::None:
                setVowel(pos, cons, lastVowel);
                break;
        }
        pos += cons;
        const size_t vowelLen = size_t(samplesFor(s.length));
        setVowel(pos, vowelLen, s.vowel);
        fill(tr.voiced, pos, vowelLen, (s.stressed ? 1.f : 0.8f) * kVowelLift[s.vowel]);
        fill(accent, pos, vowelLen, s.stressed ? 1.f : 0.25f);
        lastVowel = s.vowel;
        pos += vowelLen + size_t(samplesFor(s.gapAfter));
    }

    smooth(tr.f1, 0.025f);
    smooth(tr.f2, 0.03f);
    smooth(tr.f3, 0.03f);
    smooth(tr.voiced, 0.012f);
    smooth(tr.hiss, 0.006f);
    smooth(accent, 0.06f);

    // pitch: a falling line, accents on stressed syllables, a rise or fall at the end
    const float speechEnd = float(pos) / kSampleRate;
    for (size_t i = 0; i < tr.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const float u = std::clamp(t / std::max(speechEnd, 0.1f), 0.f, 1.f);
        float f = who.f0 * (1.1f - 0.2f * u) * (1.f + who.range * accent[i]);
        f *= 1.f + who.endRise * std::max(0.f, u - 0.75f) * 4.f;
        f *= 1.f + 0.012f * std::sin(2.f * kPiF * 5.5f * t);
        tr.f0[i] = f;
    }
    return tr;
}

// A formant resonator (Klatt): unity gain at DC and a peak at its frequency. Cascaded, they
// give vowels their natural balance of loud and soft.
class Resonator {
  public:
    void setup(float freq, float bandwidth) {
        const float t = 1.f / float(kSampleRate);
        c_ = -std::exp(-2.f * kPiF * bandwidth * t);
        b_ = 2.f * std::exp(-kPiF * bandwidth * t) * std::cos(2.f * kPiF * freq * t);
        a_ = 1.f - b_ - c_;
    }
    float process(float x) {
        const float y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_, y1_ = y;
        return y;
    }

  private:
    float a_ = 1.f, b_ = 0.f, c_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

// Air flow through the vocal folds over one period (Rosenberg): a slow opening, a fast close.
float glottalFlow(double p) {
    constexpr double kOpen = 0.4, kClose = 0.16;
    if (p < kOpen) return float(0.5 * (1.0 - std::cos(std::numbers::pi * p / kOpen)));
    if (p < kOpen + kClose) return float(std::cos(0.5 * std::numbers::pi * (p - kOpen) / kClose));
    return 0.f;
}

// Renders control tracks: glottal pulses through cascaded formants, plus consonant noise.
Buffer renderVoice(const Tracks& tr, const Speaker& who, Rng& rng) {
    Buffer voiced(tr.size(), 0.f), hiss(tr.size(), 0.f);
    Resonator form[4];
    Biquad hissFilter;
    double phase = 0.0;
    float lastFlow = 0.f, jitter = 1.f;
    constexpr size_t kBlock = 32;
    for (size_t i = 0; i < tr.size(); ++i) {
        if (i % kBlock == 0) {
            form[0].setup(tr.f1[i], 90.f);
            form[1].setup(tr.f2[i], 110.f);
            form[2].setup(tr.f3[i], 170.f);
            form[3].setup(3300.f * who.formantScale, 260.f);
            hissFilter.setup(Biquad::Type::BandPass, std::max(500.f, tr.hissFreq[i]), 1.5f);
        }
        const double dt = double(tr.f0[i] * jitter) / kSampleRate;
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            jitter = 1.f + 0.01f * rng.bipolar();  // each period a little different
        }
        const float flow = glottalFlow(phase);
        // the lips radiate the change of flow; breath adds a little noise
        const float source = (flow - lastFlow) + who.breath * 0.05f * rng.bipolar() * flow;
        lastFlow = flow;
        float v = source * tr.voiced[i];
        for (Resonator& r : form) v = r.process(v);
        voiced[i] = v;
        hiss[i] = hissFilter.process(rng.bipolar()) * tr.hiss[i];
    }
    highpass(voiced, 70.f);
    normalize(voiced, 1.f);
    for (size_t i = 0; i < voiced.size(); ++i) voiced[i] += 0.35f * hiss[i];
    return voiced;
}

// A random line of words: a few words of one to three syllables, stress on the first.
std::vector<Syllable> randomLine(Rng& rng, int words, float syllableLength) {
    static const Consonant kOnsets[] = {Consonant::Plosive, Consonant::Plosive, Consonant::Hiss,
                                        Consonant::Nasal,   Consonant::None,    Consonant::Shush,
                                        Consonant::Breath,  Consonant::Plosive};
    std::vector<Syllable> line;
    for (int w = 0; w < words; ++w) {
        const int syllables = rng.range(1, 4);
        for (int s = 0; s < syllables; ++s) {
            Syllable syl;
            syl.onset = kOnsets[rng.range(0, 8)];
            syl.vowel = rng.range(0, 7);
            syl.stressed = s == 0;
            syl.length = syllableLength * rng.range(0.7f, 1.3f) * (syl.stressed ? 1.25f : 1.f);
            line.push_back(syl);
        }
        line.back().gapAfter = w + 1 == words ? 0.f : rng.range(0.03f, 0.09f);
    }
    line.back().length *= 1.4f;  // phrase-final lengthening
    return line;
}

Buffer speak(const std::vector<Syllable>& line, const Speaker& who, Rng& rng) {
    return renderVoice(planLine(line, who, rng), who, rng);
}

// Squeezes a voice through a radio: narrow band, overdrive, hiss and a squelch at each end.
Buffer radio(Buffer voice, Rng& rng) {
    highpass(voice, 420.f, 0.9f);
    highpass(voice, 420.f, 0.7f);
    lowpass(voice, 2800.f, 0.9f);
    lowpass(voice, 2800.f, 0.7f);
    normalize(voice, 1.f);
    drive(voice, 3.f);
    crush(voice, 1, 48.f);
    lowpass(voice, 3200.f, 0.7f);  // the overdrive's harmonics stay inside the band

    Buffer out = noise(rng, 0.09f, 0.4f);  // key-up squelch
    bandpass(out, 2000.f, 0.6f);
    envelopeAdsr(out, 0.002f, 0.02f, 0.6f, 0.03f);
    mixAt(out, voice, 0.07f, 0.9f);
    Buffer hiss = noise(rng, float(out.size()) / kSampleRate + 0.12f, 0.04f);
    bandpass(hiss, 2200.f, 0.7f);
    mixAt(out, hiss, 0.f);
    Buffer tail = noise(rng, 0.12f, 0.45f);  // release squelch
    bandpass(tail, 1800.f, 0.6f);
    envelopeAdsr(tail, 0.002f, 0.03f, 0.5f, 0.06f);
    mixAt(out, tail, float(out.size()) / kSampleRate - 0.12f);
    fadeOut(out, 0.01f);
    return out;
}

Speaker male(Rng& rng) {
    Speaker s;
    s.f0 = rng.range(100.f, 125.f);
    s.formantScale = rng.range(0.96f, 1.04f);
    return s;
}

Speaker female(Rng& rng) {
    Speaker s;
    s.f0 = rng.range(195.f, 230.f);
    s.formantScale = rng.range(1.14f, 1.2f);
    s.breath = 0.08f;
    s.range = 0.2f;
    return s;
}

// A cry of pain: one or two long vowels, pitch falling from a strained high, rough and breathy.
Buffer cry(Rng& rng, float seconds, float startHz, float endHz, int vowelFrom, int vowelTo,
           float roughness) {
    Tracks tr;
    tr.resize(size_t(samplesFor(seconds)));
    const Vowel& a = kVowels[vowelFrom];
    const Vowel& b = kVowels[vowelTo];
    for (size_t i = 0; i < tr.size(); ++i) {
        const float u = float(i) / float(tr.size());
        const float k = std::clamp((u - 0.3f) / 0.5f, 0.f, 1.f);
        tr.f1[i] = a.f1 + (b.f1 - a.f1) * k;
        tr.f2[i] = a.f2 + (b.f2 - a.f2) * k;
        tr.f3[i] = a.f3 + (b.f3 - a.f3) * k;
        tr.f0[i] = startHz * std::pow(endHz / startHz, std::pow(u, 0.7f));
        tr.voiced[i] = u < 0.08f ? u / 0.08f : std::pow(1.f - (u - 0.08f) / 0.92f, 0.8f);
        tr.hiss[i] = 0.15f * tr.voiced[i];
        tr.hissFreq[i] = 1800.f;
    }
    Speaker who;
    who.breath = 0.15f;
    Buffer out = renderVoice(tr, who, rng);
    // vocal fry: irregular amplitude flutter
    Buffer flutter = noise(rng, seconds);
    lowpass(flutter, 40.f);
    normalize(flutter, 1.f);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= 1.f - roughness * (0.5f + 0.5f * flutter[i]);
    return out;
}

Buffer maleLine(Rng& rng) {
    return speak(randomLine(rng, rng.range(3, 6), 0.13f), male(rng), rng);
}

Buffer femaleLine(Rng& rng) {
    return speak(randomLine(rng, rng.range(3, 6), 0.12f), female(rng), rng);
}

// Urgent radio call: quicker, higher and with bigger pitch swings.
Buffer alertLine(Rng& rng, bool woman) {
    Speaker who = woman ? female(rng) : male(rng);
    who.f0 *= 1.2f;
    who.range = 0.3f;
    who.rate = 1.3f;
    return radio(speak(randomLine(rng, rng.range(2, 5), 0.1f), who, rng), rng);
}

Buffer repairLine(Rng& rng, bool woman) {
    Speaker who = woman ? female(rng) : male(rng);
    who.range = 0.12f;
    return radio(speak(randomLine(rng, rng.range(3, 5), 0.13f), who, rng), rng);
}

Buffer baseDownLine(Rng& rng) {
    Speaker who = female(rng);
    who.f0 *= 1.15f;
    who.range = 0.35f;
    who.endRise = -0.2f;
    return radio(speak(randomLine(rng, 5, 0.12f), who, rng), rng);
}

// The announcer: slow, deep, with a big hall around him (or her).
Buffer victoryLine(Rng& rng, bool woman) {
    Speaker who = woman ? female(rng) : male(rng);
    who.f0 *= woman ? 0.95f : 0.85f;
    who.rate = 0.8f;
    who.range = 0.25f;
    Buffer b = speak(randomLine(rng, 3, 0.18f), who, rng);
    reverb(b, 0.8f, 0.4f, 0.4f, 0.9f);
    fadeOut(b, 0.3f);
    return b;
}

// Cheering follow-up: bright and rising at the end.
Buffer victoryFollowLine(Rng& rng, bool woman) {
    Speaker who = woman ? female(rng) : male(rng);
    who.f0 *= 1.15f;
    who.range = 0.3f;
    who.endRise = 0.25f;
    who.rate = 1.15f;
    Buffer b = speak(randomLine(rng, rng.range(3, 5), 0.12f), who, rng);
    reverb(b, 0.6f, 0.5f, 0.3f, 0.4f);
    fadeOut(b, 0.15f);
    return b;
}

Buffer soldierHit(Rng& rng) {
    Buffer b = cry(rng, 0.22f, rng.range(150.f, 175.f), 110.f, kVowelUh, kVowelUh, 0.3f);
    Buffer thud = noise(rng, 0.08f);
    lowpass(thud, 500.f);
    envelopePerc(thud, 0.001f, 0.02f);
    mixAt(b, thud, 0.f, 0.8f);
    return b;
}

Buffer playerHurt(Rng& rng) {
    Buffer b = tone(Wave::Sine, 0.3f, 120.f, 45.f);  // the hit itself
    envelopePerc(b, 0.002f, 0.06f);
    mixAt(b, cry(rng, 0.38f, 190.f, 120.f, kVowelUh, 4, 0.35f), 0.03f, 0.9f);
    return b;
}

using Recipe = Buffer (*)(Rng&);

const std::map<std::string, Recipe>& voiceRecipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"soldier_die_1",
         [](Rng& r) { return cry(r, 0.9f, 230.f, 85.f, kVowelA, kVowelUh, 0.35f); }},
        {"soldier_die_2",
         [](Rng& r) {
             Buffer b = cry(r, 0.25f, 170.f, 140.f, kVowelUh, kVowelUh, 0.2f);
             mixAt(b, cry(r, 0.8f, 210.f, 80.f, kVowelA, kVowelO, 0.4f), 0.22f);
             return b;
         }},
        {"soldier_die_3", [](Rng& r) { return cry(r, 1.1f, 320.f, 95.f, 5, kVowelO, 0.5f); }},
        {"soldier_hit", soldierHit},
        {"player_hurt", playerHurt},
        {"voice_male_1", maleLine},
        {"voice_male_2", maleLine},
        {"voice_male_3", maleLine},
        {"voice_male_4", maleLine},
        {"voice_female_1", femaleLine},
        {"voice_female_2", femaleLine},
        {"voice_female_3", femaleLine},
        {"voice_female_4", femaleLine},
        {"voice_alert_1", [](Rng& r) { return alertLine(r, false); }},
        {"voice_alert_2", [](Rng& r) { return alertLine(r, true); }},
        {"voice_alert_3", [](Rng& r) { return alertLine(r, false); }},
        {"voice_alert_4", [](Rng& r) { return alertLine(r, true); }},
        {"voice_alert_5", [](Rng& r) { return alertLine(r, false); }},
        {"voice_alert_6", [](Rng& r) { return alertLine(r, true); }},
        {"voice_repair_1", [](Rng& r) { return repairLine(r, false); }},
        {"voice_repair_2", [](Rng& r) { return repairLine(r, true); }},
        {"voice_base_down", baseDownLine},
        {"victory_1", [](Rng& r) { return victoryLine(r, false); }},
        {"victory_2", [](Rng& r) { return victoryLine(r, true); }},
        {"victory_follow_1", [](Rng& r) { return victoryFollowLine(r, false); }},
        {"victory_follow_2", [](Rng& r) { return victoryFollowLine(r, true); }},
    };
    return recipes;
}

}  // namespace

const std::vector<std::string>& voiceClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : voiceRecipes()) out.push_back(name);
        return out;
    }();
    return names;
}

Buffer makeVoice(const std::string& name, Rng& rng) {
    const auto& recipes = voiceRecipes();
    auto it = recipes.find(name);
    return it == recipes.end() ? Buffer{} : it->second(rng);
}

}  // namespace dm::sound
