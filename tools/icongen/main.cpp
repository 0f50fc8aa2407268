// icongen ICONS.json -o DIR   writes DIR/<name>.png for each icon the file describes.
#include "IconGen.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    std::string input, outDir = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            outDir = argv[++i];
        else
            input = a;
    }
    if (input.empty()) {
        std::cerr << "usage: icongen ICONS.json [-o OUTDIR]" << std::endl;
        return 2;
    }
    std::ifstream f(input, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!f || !doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object()) {
        std::cerr << input << ": expected {\"size\": N, \"icons\": {name: description}}" << std::endl;
        return 1;
    }
    int size = doc.value("size", 128);
    int failed = 0;
    for (auto& [name, description] : doc["icons"].items()) {
        std::string error;
        auto rgba = ash::icongen::Render(description, size, error);
        std::string png = rgba.empty() ? std::string() : ash::icongen::EncodePng(rgba, size);
        if (png.empty()) {
            std::cerr << input << ": " << name << ": " << (error.empty() ? "cannot encode" : error)
                      << std::endl;
            ++failed;
            continue;
        }
        std::filesystem::path out = std::filesystem::path(outDir) / (name + ".png");
        std::filesystem::path tmp = out;
        tmp += ".tmp";
        {
            std::ofstream o(tmp, std::ios::binary);
            o << png;
            if (!o) {
                std::cerr << out << ": cannot write" << std::endl;
                ++failed;
                continue;
            }
        }
        std::filesystem::rename(tmp, out);
    }
    return failed ? 1 : 0;
}
