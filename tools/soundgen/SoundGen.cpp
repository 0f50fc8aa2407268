/*
 * Synthesises short mono sounds from a JSON description and converts samples to and from 16-bit
 * WAV. Render checks the description, has Read fill a Layer for each entry, and lets Voice add
 * every note or repeat into one shared buffer, which is scaled to the wanted peak at the end.
 * Noise comes from a seeded generator, so a description gives repeatable results. Failures return
 * an empty vector or false, and Render also sets a message.
 */
#include "SoundGen.h"

#include "platform/audio/WavFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ash::soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Times are in seconds and frequencies in Hz. A length of -1 means the rest of the sound, and -1
// for freqEnd or lowpassEnd means no sweep. Zero switches off decay, lowpass, highpass, drive or
// vibrato.
struct Layer {
    std::string wave = "sine";
    double start = 0, length = -1;
    double freq = 440, freqEnd = -1;
    double attack = 0.002, hold = 0, decay = 0;
    double gain = 1;
    double lowpass = 0, lowpassEnd = -1, highpass = 0;
    double drive = 0, duty = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;
    int repeat = 1;
    double interval = 0.1;
    uint32_t seed = 1;
    std::vector<std::array<double, 3>> notes;
    double bpm = 120;
};

bool Read(const nlohmann::json& j, Layer& l, std::string& error) {
    static const char* known[] = {"wave",  "start", "length",    "freq",         "freqEnd",    "attack",
                                  "hold",  "decay", "gain",      "lowpass",      "lowpassEnd", "highpass",
                                  "drive", "duty",  "vibratoHz", "vibratoDepth", "repeat",     "interval",
                                  "seed",  "notes", "bpm"};
    // A misspelt key is an error here; otherwise its default would be used silently.
    for (auto& [k, v] : j.items())
        if (std::none_of(std::begin(known), std::end(known), [&](const char* n) { return k == n; })) {
            error = "unknown layer key '" + k + "'";
            return false;
        }
    // A value of the wrong type or a note with fewer than three numbers throws, and the exception
    // text becomes the error.
    try {
        l.wave = j.value("wave", l.wave);
        l.start = j.value("start", l.start);
        l.length = j.value("length", l.length);
        l.freq = j.value("freq", l.freq);
        l.freqEnd = j.value("freqEnd", l.freqEnd);
        l.attack = j.value("attack", l.attack);
        l.hold = j.value("hold", l.hold);
        l.decay = j.value("decay", l.decay);
        l.gain = j.value("gain", l.gain);
        l.lowpass = j.value("lowpass", l.lowpass);
        l.lowpassEnd = j.value("lowpassEnd", l.lowpassEnd);
        l.highpass = j.value("highpass", l.highpass);
        l.drive = j.value("drive", l.drive);
        l.duty = j.value("duty", l.duty);
        l.vibratoHz = j.value("vibratoHz", l.vibratoHz);
        l.vibratoDepth = j.value("vibratoDepth", l.vibratoDepth);
        l.repeat = j.value("repeat", l.repeat);
        l.interval = j.value("interval", l.interval);
        l.seed = j.value("seed", l.seed);
        l.bpm = j.value("bpm", l.bpm);
        if (j.contains("notes"))
            for (auto& n : j.at("notes"))
                l.notes.push_back({n.at(0).get<double>(), n.at(1).get<double>(), n.at(2).get<double>()});
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Voice treats any name it does not recognise as noise, so wrong names have to be stopped
    // here.
    if (l.wave != "sine" && l.wave != "square" && l.wave != "saw" && l.wave != "triangle" &&
        l.wave != "noise") {
        error = "unknown wave '" + l.wave + "'";
        return false;
    }
    if (l.repeat < 1 || l.repeat > 64 || l.bpm <= 0 || l.freq < 0) {
        error = "repeat must be 1..64, bpm and freq positive";
        return false;
    }
    return true;
}

// Xorshift generator whose state must not be 0, since it would stay 0 forever. The top 24 bits are
// scaled to -1 up to just below 1: 12582912 / 8388608 - 1 = 0.5.
struct Rng {
    uint32_t s;
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s >> 8) / 8388608.0 - 1.0;
    }
};

// One voice of a layer: `len` seconds from `t0`, sweeping `f0` to `f1`.
void Voice(const Layer& l, std::vector<float>& out, int rate, double t0, double len, double f0, double f1) {
    Rng rng{l.seed * 2654435761u + 12345u};
    if (rng.s == 0) rng.s = 1;
    double phase = 0, lp = 0, hpIn = 0, hpOut = 0;
    // A negative start is moved to 0; the voice then plays from its own beginning and is not cut.
    size_t first = static_cast<size_t>(std::max(0.0, t0) * rate);
    size_t count = static_cast<size_t>(len * rate);
    // End fade of 5 ms, or a quarter of voices shorter than 20 ms: 12 ms gives 3 ms.
    double fade = std::min(0.005, len / 4);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = double(i) / rate, u = len > 0 ? t / len : 0;
        // Sweeps by equal ratios, so 400 to 100 Hz passes 200 Hz halfway.
        double f = f1 > 0 && f0 > 0 ? f0 * std::pow(f1 / f0, u) : f0;
        // Depth is in semitones: 12 swings an octave up and down.
        if (l.vibratoHz > 0) f *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(kTwoPi * l.vibratoHz * t));
        // Phase is accumulated in cycles, which keeps the wave continuous while f changes.
        // Wrapping it to 0..1 is what the square, saw and triangle formulas rely on.
        phase += f / rate;
        phase -= std::floor(phase);
        double s;
        if (l.wave == "sine")
            s = std::sin(kTwoPi * phase);
        else if (l.wave == "square")
            s = phase < l.duty ? 1 : -1;
        else if (l.wave == "saw")
            s = 2 * phase - 1;
        else if (l.wave == "triangle")
            s = 1 - 4 * std::abs(phase - 0.5);
        else
            s = rng.Next();
        // One-pole filters; the low-pass cutoff may sweep too.
        double cut = l.lowpass;
        if (cut > 0 && l.lowpassEnd > 0) cut = l.lowpass * std::pow(l.lowpassEnd / l.lowpass, u);
        if (cut > 0) {
            // Share of the gap to the input closed per sample: 1000 Hz at 22050 gives about 0.25.
            double a = 1 - std::exp(-kTwoPi * cut / rate);
            lp += a * (s - lp);
            s = lp;
        }
        if (l.highpass > 0) {
            double a = 1 / (1 + kTwoPi * l.highpass / rate);
            // Follows changes of the input and lets a steady level die away.
            double y = a * (hpOut + s - hpIn);
            hpIn = s;
            hpOut = y;
            s = y;
        }
        // Soft clipping, divided so that an input of 1 still gives 1. With drive 1, 0.5 becomes
        // about 0.79.
        if (l.drive > 0) s = std::tanh(s * (1 + l.drive)) / std::tanh(1 + l.drive);
        // With an attack of 0 the test is never true, so nothing is divided by zero.
        double env = t < l.attack ? t / l.attack : 1;
        // After each further `decay` seconds the level falls to about 37%.
        if (l.decay > 0 && t > l.attack + l.hold) env *= std::exp(-(t - l.attack - l.hold) / l.decay);
        if (len - t < fade) env *= (len - t) / fade;
        // Added, not assigned, so voices overlap; sums beyond 1 are brought back by Render's
        // scaling.
        out[first + i] += static_cast<float>(s * env * l.gain);
    }
}

}  // namespace

std::vector<float> Render(std::string_view text, int& sampleRate, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return {};
    }
    double duration = j.value("duration", 0.0);
    sampleRate = j.value("sampleRate", 22050);
    double volume = j.value("volume", 0.9);
    // These limits also cap the buffer at 60 * 48000 = 2,880,000 samples.
    if (duration <= 0 || duration > 60 || sampleRate < 8000 || sampleRate > 48000) {
        error = "duration must be 0..60 s and sampleRate 8000..48000";
        return {};
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = "no layers";
        return {};
    }
    std::vector<float> out(static_cast<size_t>(duration * sampleRate), 0.f);
    for (size_t k = 0; k < j["layers"].size(); ++k) {
        Layer l;
        if (!Read(j["layers"][k], l, error)) {
            error = "layer " + std::to_string(k) + ": " + error;
            return {};
        }
        double len = l.length > 0 ? l.length : duration - l.start;
        if (!l.notes.empty()) {
            double beat = 60 / l.bpm;
            // Notes are start beat, MIDI number and length in beats. At 120 bpm, {2, 81, 1} starts
            // 1 s into the layer and plays 880 Hz for 0.5 s.
            for (auto& [at, midi, beats] : l.notes) {
                double f = 440 * std::pow(2.0, (midi - 69) / 12);
                Voice(l, out, sampleRate, l.start + at * beat, beats * beat, f, -1);
            }
            // A layer with notes ignores freq, freqEnd, length, repeat and interval.
            continue;
        }
        for (int r = 0; r < l.repeat; ++r) {
            Layer v = l;
            // A new seed per repeat makes each noise burst differ.
            v.seed = l.seed + r;
            Voice(v, out, sampleRate, l.start + r * l.interval, len, l.freq, l.freqEnd);
        }
    }
    // Every sound peaks at its volume, so effects sit at a known loudness.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A silent buffer is left as it is, avoiding a division by zero.
    if (peak > 0)
        for (float& s : out) s = static_cast<float>(s / peak * volume);
    return out;
}

std::string EncodeWav(const std::vector<float>& samples, int rate) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    // Clamped first, because a volume above 1 would overflow 16 bits.
    for (float s : samples) pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
    return wav::Encode16(pcm, rate, 1);
}

bool DecodeWav(std::string_view b, std::vector<int16_t>& samples, int& rate) {
    // Accepts only the plain 44-byte header with "data" at byte 36; a file with another chunk
    // before it is refused.
    if (b.size() < 44 || b.substr(0, 4) != "RIFF" || b.substr(8, 8) != "WAVEfmt " ||
        b.substr(36, 4) != "data")
        return false;
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        // Little-endian bytes, made unsigned first so that values from 0x80 do not sign-extend.
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(b[at + i])) << (8 * i);
        return v;
    };
    rate = static_cast<int>(u32(24));
    uint32_t n = u32(40);
    // The stated size must fit the bytes present, or the copy would read past the end.
    if (44 + size_t(n) > b.size()) return false;
    samples.resize(n / 2);
    std::memcpy(samples.data(), b.data() + 44, samples.size() * 2);
    return true;
}

}  // namespace ash::soundgen
