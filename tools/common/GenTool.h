#pragma once
// What the content generators share: their command line, reading descriptions, writing results
// without ever leaving half a file, and PNG pictures.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash::gentool {

struct Args {
    std::vector<std::string> inputs;
    std::string outDir = ".";
};
// `IN... [-o DIR]`; prints `usage` and returns false when no input is named.
bool ParseArgs(int argc, char** argv, const char* usage, Args& args);

std::optional<std::string> ReadFile(const std::string& path);
// Written beside the target and renamed over it, so a killed generator leaves the old file.
bool WriteFile(const std::filesystem::path& out, std::string_view bytes);

// Square pictures of `channels` (3 or 4) bytes a pixel, rows from the top.
std::string EncodePng(const std::vector<uint8_t>& pixels, int size, int channels);
std::vector<uint8_t> DecodePng(const std::string& bytes, int channels, int& width, int& height);

}  // namespace ash::gentool
