/*
 * Carries bytes between the command line, files and PNG pictures. Failure comes back as a value,
 * which is false, an empty optional or an empty buffer, so callers must test each result. Pixel
 * buffers are packed rows without padding, and their length follows from width, height and channel
 * count.
 */
#include "GenTool.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace ash::gentool {

bool ParseArgs(int argc, char** argv, const char* usage, Args& args) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A last "-o" with no word after it fails this test and is kept as an input name.
        if (a == "-o" && i + 1 < argc)
            args.outDir = argv[++i];
        else
            args.inputs.push_back(a);
    }
    if (!args.inputs.empty()) return true;
    std::cerr << "usage: " << usage << std::endl;
    return false;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // Reading through rdbuf leaves f's own state alone, so this tests the open. An empty file
    // gives an empty string, not nullopt.
    if (!f) return std::nullopt;
    return text.str();
}

bool WriteFile(const std::filesystem::path& out, std::string_view bytes) {
    std::filesystem::path tmp = out;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream o(tmp, std::ios::binary);
        o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!o) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}

std::string EncodePng(const std::vector<uint8_t>& pixels, int size, int channels) {
    std::string png;
    auto append = [](void* ctx, void* data, int n) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(n));
    };
    if (!stbi_write_png_to_func(append, &png, size, size, channels, pixels.data(), size * channels))
        return {};
    return png;
}

std::vector<uint8_t> DecodePng(const std::string& bytes, int channels, int& width, int& height) {
    int n = 0;
    // stb keeps this flip setting between calls, so it is set again before each load.
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &n, channels);
    if (!data) return {};
    std::vector<uint8_t> out(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) *
                                              static_cast<size_t>(channels));
    stbi_image_free(data);
    return out;
}

}  // namespace ash::gentool
