// soundgen IN.json... -o DIR   writes DIR/<name>.wav for each description.
#include "SoundGen.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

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
        std::cerr << "usage: soundgen SOUND.json... [-o OUTDIR]" << std::endl;
        return 2;
    }
    int failed = 0;
    for (const std::string& in : inputs) {
        std::ifstream f(in, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        int rate = 0;
        std::string error;
        auto samples = ash::soundgen::Render(text.str(), rate, error);
        if (!f || samples.empty()) {
            std::cerr << in << ": " << (error.empty() ? "cannot read" : error) << std::endl;
            ++failed;
            continue;
        }
        std::filesystem::path out =
            std::filesystem::path(outDir) / (std::filesystem::path(in).stem().string() + ".wav");
        std::filesystem::path tmp = out;
        tmp += ".tmp";
        {
            std::ofstream o(tmp, std::ios::binary);
            o << ash::soundgen::EncodeWav(samples, rate);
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
