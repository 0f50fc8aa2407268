// levelgen PLAN... -o DIR   writes DIR/<name>.dl for each room plan <name>.plan.
#include "GenTool.h"
#include "LevelPlan.h"

#include <filesystem>
#include <iostream>

// Converts room plans to level files one at a time, with a fresh document for each so nothing
// carries over between them. An input that cannot be read, built or written is reported on stderr
// and counted, and the loop goes on; the exit code is 2 for bad arguments, 1 if something failed,
// else 0.
int main(int argc, char** argv) {
    ash::gentool::Args args;
    if (!ash::gentool::ParseArgs(argc, argv, "levelgen PLAN... [-o OUTDIR]", args)) return 2;
    int failed = 0;
    for (const std::string& in : args.inputs) {
        auto text = ash::gentool::ReadFile(in);
        ash::level::LevelDocument doc;
        std::string error = text ? "" : "cannot read";
        if (!text || !ash::levelgen::Build(*text, doc, error)) {
            std::cerr << in << ": " << error << std::endl;
            ++failed;
            continue;
        }
        std::filesystem::path out =
            std::filesystem::path(args.outDir) / (std::filesystem::path(in).stem().string() + ".dl");
        if (!ash::gentool::WriteFile(out, ash::level::Write(doc))) {
            std::cerr << in << ": cannot write " << out << std::endl;
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
