/*
 * Gives each test its own engine over its own temporary folder and removes both afterwards. SetUp
 * makes the folder, then RestartEngine builds the engine on it. A test may restart again after
 * changing assetsDir.
 */
#include "support/TestEngine.h"

#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"

#include <cstdlib>
#include <vector>

namespace ash::test {

std::string MakeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp writes the folder's final name over the X's, so it needs a writable buffer ending in
    // a zero.
    buf.push_back('\0');
    char* d = mkdtemp(buf.data());
    return d ? std::string(d) : tmpl;
}

std::string AssetsDir() {
    const char* a = std::getenv("ASH_TEST_ASSETS");
    return a ? a : ASH_SOURCE_ASSETS_DIR;
}

std::string FixtureDir(const std::string& name) {
    return std::string(ASH_TEST_FIXTURES) + "/" + name;
}

void EngineTest::SetUp() {
    dataDir = MakeTempDir();
    Log::ClearMemory();
    Log::SetConsoleLevel(LogLevel::Warning);
    NumberFormat::SetDecimalSeparator('.');
    RestartEngine();
}

void EngineTest::RestartEngine() {
    // The old engine is gone before the new one is built. The data folder stays, so files saved
    // earlier are still there after a restart.
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = assetsDir;
    cfg.seed = 1;
    engine = std::make_unique<Engine>(cfg);
}

void EngineTest::TearDown() {
    engine.reset();
    // With an error code remove_all reports a failure without throwing. The engine is ended first,
    // while its folder still exists.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void EngineTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
}

}  // namespace ash::test
