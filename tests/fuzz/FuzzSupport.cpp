#include "FuzzSupport.h"

#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace ash::fuzz {
namespace {

std::string MakeTempDir(const char* prefix) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    return buf.data();
}

struct World {
    std::string data = MakeTempDir("ash-fuzz-data");
    std::string assets = MakeTempDir("ash-fuzz-assets");
    std::unique_ptr<Engine> engine;

    World() {
        const fs::path source = ASH_SOURCE_ASSETS_DIR;
        for (const auto& e : fs::directory_iterator(source)) {
            const fs::path to = fs::path(assets) / e.path().filename();
            // Targets write scenes and templates of their own beside the project's.
            if (e.path().filename() == "scenes" || e.path().filename() == "templates")
                fs::copy(e.path(), to, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(e.path(), to);
        }
        // Every input logs its fault; `make fuzz` closes the output, a replay shows it.
        Log::SetConsoleLevel(LogLevel::Error);
        NumberFormat::SetDecimalSeparator('.');
        EngineConfig cfg;
        cfg.dataDir = data;
        cfg.assetsDir = assets;
        cfg.seed = 1;
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
    }
};

// Never destroyed: the engine's teardown reaches caches that static destruction may already have
// taken down. Only the folders go when the process ends.
World& TheWorld() {
    static World* w = [] {
        auto* made = new World;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(TheWorld().data, ec);
            fs::remove_all(TheWorld().assets, ec);
        });
        return made;
    }();
    return *w;
}

}  // namespace

Engine& Env() {
    return *TheWorld().engine;
}
const std::string& DataDir() {
    return TheWorld().data;
}
const std::string& AssetsDir() {
    return TheWorld().assets;
}

void Put(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void EndInput() {
    Log::ClearMemory();
}

}  // namespace ash::fuzz
