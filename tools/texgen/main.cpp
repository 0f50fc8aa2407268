// texgen SURFACE.json... -o DIR   writes DIR/<name>.png and DIR/<name>_n.png for each description.
#include "TexGen.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {
bool WriteFile(const std::filesystem::path& out, const std::string& bytes) {
    std::filesystem::path tmp = out;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << bytes;
        if (!o) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string outDir = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            outDir = argv[++i];
        else
            inputs.push_back(a);
    }
    if (inputs.empty()) {
        std::cerr << "usage: texgen SURFACE.json... [-o OUTDIR]" << std::endl;
        return 2;
    }
    int failed = 0;
    for (const std::string& in : inputs) {
        std::ifstream f(in, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        std::string error;
        ash::texgen::Surface s;
        if (!f)
            error = "cannot read";
        else if (doc.is_discarded())
            error = "not JSON";
        else
            s = ash::texgen::Render(doc, error);
        if (s.size == 0) {
            std::cerr << in << ": " << error << std::endl;
            ++failed;
            continue;
        }
        std::string stem = std::filesystem::path(in).stem().string();
        std::filesystem::path dir(outDir);
        if (!WriteFile(dir / (stem + ".png"), ash::texgen::EncodePng(s.color, s.size)) ||
            !WriteFile(dir / (stem + "_n.png"), ash::texgen::EncodePng(s.normal, s.size))) {
            std::cerr << in << ": cannot write into " << outDir << std::endl;
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
