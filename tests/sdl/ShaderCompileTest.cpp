// Every shader, in every variant the renderer builds, compiles as desktop GLSL 3.30 and as GLSL ES
// 3.00 (the phones' language) under the reference compiler, with no GL driver involved.
#include "platform/core/Files.h"
#include "platform/sdl/GlUtil.h"
#include "platform/sdl/Shaders.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace ash::sdl {
namespace {

// Writes the complete source of each shader to a temporary file and lets the validator's exit
// status decide. With 32 lit variants and three other pairs, two stages and two languages, that is
// 35 * 2 * 2 = 140 runs.
TEST(ShaderCompileTest, EveryVariantCompilesForDesktopAndEs) {
    if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator is not installed (Debian: glslang-tools)";
    struct Pair {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::vector<std::string> variants;
    };
    std::vector<std::string> lit;
    // Each of the five low bits switches one define, so 0 to 31 covers all combinations: 5 is
    // TEXTURED with NORMALMAP. The variant number in a failure message is this same bit mask.
    for (int bits = 0; bits < 32; ++bits) {
        std::string d;
        if (bits & 1) d += "#define TEXTURED 1\n";
        if (bits & 2) d += "#define DISSOLVE 1\n";
        if (bits & 4) d += "#define NORMALMAP 1\n";
        if (bits & 8) d += "#define SHADOWS 1\n";
        if (bits & 16) d += "#define SPOTSHADOWS 1\n";
        lit.push_back(d);
    }
    // The pairs without switches still need one empty variant, or the loop over variants would
    // skip them.
    const Pair pairs[] = {{"lit", shaders::kLitVertex, shaders::kLitFragment, lit},
                          {"depth", shaders::kDepthVertex, shaders::kDepthFragment, {""}},
                          {"particles", shaders::kColoredVertex, shaders::kParticleFragment, {""}},
                          {"ui", shaders::kColoredVertex, shaders::kUiFragment, {""}}};
    std::string dir = test::MakeTempDir("ashvale-shaders");
    for (const Pair& p : pairs)
        for (size_t v = 0; v < p.variants.size(); ++v)
            for (bool gles : {false, true})
                for (auto [stage, body] : {std::pair{"vert", p.vertex}, std::pair{"frag", p.fragment}}) {
                    // glslangValidator picks the stage from the file extension, so the name must
                    // end in .vert or .frag. Variant 5 of lit becomes lit5.frag for desktop and
                    // lit5_es.frag for ES.
                    std::string file = dir + "/" + p.name + std::to_string(v) + (gles ? "_es." : ".") + stage;
                    ASSERT_TRUE(files::WriteAtomic(file, ShaderSource(body, gles, p.variants[v])));
                    std::string log = file + ".log";
                    int rc = std::system(("glslangValidator '" + file + "' > '" + log + "' 2>&1").c_str());
                    // An expectation rather than an assertion, so one broken variant does not hide
                    // the others; the validator's log is added to the message.
                    EXPECT_EQ(rc, 0) << p.name << " variant " << v << (gles ? " (ES) " : " ") << stage
                                     << ":\n"
                                     << files::ReadAll(log).value_or("");
                }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ash::sdl
