// soundgen IN.json... -o DIR   writes DIR/<name>.wav for each description.
#include "GenTool.h"
#include "SoundGen.h"

#include <filesystem>
#include <iostream>

// Renders sound descriptions to WAV files one by one. Render signals failure with an empty vector,
// so an unreadable input, which also yields one, shares its error branch and keeps the preset
// message. Failures are counted without stopping the loop; the exit code is 2 for bad arguments, 1
// after a failure, else 0.
int main(int argc, char** argv) {
    ash::gentool::Args args;
    if (!ash::gentool::ParseArgs(argc, argv, "soundgen SOUND.json... [-o OUTDIR]", args)) return 2;
    int failed = 0;
    for (const std::string& in : args.inputs) {
        auto text = ash::gentool::ReadFile(in);
        int rate = 0;
        std::string error = "cannot read";
        auto samples = text ? ash::soundgen::Render(*text, rate, error) : std::vector<float>{};
        if (samples.empty()) {
            std::cerr << in << ": " << error << std::endl;
            ++failed;
            continue;
        }
        std::filesystem::path out =
            std::filesystem::path(args.outDir) / (std::filesystem::path(in).stem().string() + ".wav");
        if (!ash::gentool::WriteFile(out, ash::soundgen::EncodeWav(samples, rate))) {
            std::cerr << out << ": cannot write" << std::endl;
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
