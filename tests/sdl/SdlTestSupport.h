#pragma once
// A hidden window with a GL context for render tests; tests skip where none can be made.
#include "platform/sdl/SdlBackend.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <memory>

namespace ash::sdl::test {

class SdlTest : public ash::test::EngineTest {
  protected:
    void SetUp() override {
        ash::test::EngineTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        backend = SdlBackend::Create(o, error);
        if (!backend)
            GTEST_SKIP() << "no OpenGL 3.3 context could be made (" << error << "); render tests skipped";
    }
    void TearDown() override {
        backend.reset();
        ash::test::EngineTest::TearDown();
    }
    struct Rgb {
        int r, g, b;
    };
    // Pixel at (x, y) with y counted from the top of the last frame read.
    Rgb At(int x, int y) const {
        size_t i = (size_t(y) * width + x) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.f / 60.f);
            backend->RenderFrame();
        }
        frame = backend->ReadFrame();
    }
    int width = 320, height = 240;
    std::unique_ptr<SdlBackend> backend;
    std::vector<uint8_t> frame;
};

}  // namespace ash::sdl::test
