#pragma once
// Makes the game's sound effects and music loops from a few numbers, so no recorded audio is needed.
// A sound is described in JSON (assets/audio/<Name>.json):
//   {"duration": 0.4, "sampleRate": 22050, "volume": 0.9,
//    "layers": [{"wave": "noise", "start": 0, "length": 0.4, "freq": 800, "freqEnd": 200,
//                "attack": 0.002, "hold": 0, "decay": 0.08, "gain": 1, "lowpass": 3000, "lowpassEnd": 600,
//                "highpass": 0, "drive": 0, "duty": 0.5, "vibratoHz": 0, "vibratoDepth": 0,
//                "repeat": 1, "interval": 0.1, "seed": 1,
//                "notes": [[beat, midi, beats], ...], "bpm": 120}]}
// Waves: sine, square, saw, triangle, noise. `decay` is the time constant of an exponential fade (0: none).
// With "notes" the layer plays each note with its wave and envelope instead of one sweep.
// The same description always gives the same samples.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash::soundgen {

// Mono samples in -1..1, or empty with `error` set.
std::vector<float> Render(std::string_view json, int& sampleRate, std::string& error);
// 16-bit mono PCM WAV file bytes.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
// Reads a 16-bit PCM WAV made by EncodeWav (for comparing); false when it is not one.
bool DecodeWav(std::string_view bytes, std::vector<int16_t>& samples, int& sampleRate);

}  // namespace ash::soundgen
