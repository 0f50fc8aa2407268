// texgen SURFACE.json... -o DIR   writes DIR/<name>.png and DIR/<name>_n.png for each description.
#include "GenTool.h"
#include "TexGen.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    ash::gentool::Args args;
    if (!ash::gentool::ParseArgs(argc, argv, "texgen SURFACE.json... [-o OUTDIR]", args)) return 2;
    int failed = 0;
    for (const std::string& in : args.inputs) {
        auto text = ash::gentool::ReadFile(in);
        // Passing false makes malformed JSON come back as a discarded value instead of throwing,
        // so one bad file does not end the batch.
        nlohmann::json doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
        std::string error;
        ash::texgen::Surface s;
        if (!text)
            error = "cannot read";
        else if (doc.is_discarded())
            error = "not JSON";
        else
            s = ash::texgen::Render(doc, error);
        // A failed read or parse leaves s at its default size 0, so this one test also covers
        // descriptions that Render rejects.
        if (s.size == 0) {
            std::cerr << in << ": " << error << std::endl;
            ++failed;
            continue;
        }
        std::string stem = std::filesystem::path(in).stem().string();
        std::filesystem::path dir(args.outDir);
        // The colour map goes first; if it fails, the normal map is neither encoded nor written.
        if (!ash::gentool::WriteFile(dir / (stem + ".png"), ash::texgen::EncodePng(s.color, s.size)) ||
            !ash::gentool::WriteFile(dir / (stem + "_n.png"), ash::texgen::EncodePng(s.normal, s.size))) {
            std::cerr << in << ": cannot write into " << args.outDir << std::endl;
            ++failed;
        }
    }
    // One failure among many inputs still gives 1, while 2 is kept for bad arguments.
    return failed ? 1 : 0;
}
