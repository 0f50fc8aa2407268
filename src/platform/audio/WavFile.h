#pragma once
// 16-bit PCM WAV bytes. Header-only and free of the engine, so the sound generator under tools/ writes
// its files with the same code the game records with.
#include <cstdint>
#include <string>
#include <vector>

namespace ash::wav {

inline std::string Encode16(const std::vector<int16_t>& interleaved, int rate, int channels) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(interleaved.size() * sizeof(int16_t));
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(data);
    for (int16_t s : interleaved) u16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace ash::wav
