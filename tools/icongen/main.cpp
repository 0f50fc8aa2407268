// icongen ICONS.json -o DIR   writes DIR/<name>.png for each icon the file describes.
#include "GenTool.h"
#include "IconGen.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    ash::gentool::Args args;
    // Status 2 means wrong usage; status 1 means the input or at least one icon failed.
    if (!ash::gentool::ParseArgs(argc, argv, "icongen ICONS.json [-o OUTDIR]", args)) return 2;
    const std::string& input = args.inputs.front();
    auto text = ash::gentool::ReadFile(input);
    // An unreadable file is parsed as empty text, which gives a discarded value instead of an
    // exception, so one test and one message cover both cases.
    nlohmann::json doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!text || !doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object()) {
        std::cerr << input << ": expected {\"size\": N, \"icons\": {name: description}}" << std::endl;
        return 1;
    }
    int size = doc.value("size", 128);
    int failed = 0;
    // A bad icon is reported and counted, and the loop goes on, so one run shows the problems of
    // all icons.
    for (auto& [name, description] : doc["icons"].items()) {
        std::string error;
        auto rgba = ash::icongen::Render(description, size, error);
        std::string png = rgba.empty() ? std::string() : ash::icongen::EncodePng(rgba, size);
        if (png.empty()) {
            // Render succeeded if `error` is empty here, so it was the encoding that failed.
            std::cerr << input << ": " << name << ": " << (error.empty() ? "cannot encode" : error)
                      << std::endl;
            ++failed;
            continue;
        }
        std::filesystem::path out = std::filesystem::path(args.outDir) / (name + ".png");
        if (!ash::gentool::WriteFile(out, png)) {
            std::cerr << out << ": cannot write" << std::endl;
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
