// Level files as the level checker (`--check-level FILE`) takes them: read from disk, built into the level
// shell in the running engine the way the game builds a level, a few frames run, then inspected (links,
// walkable paths, cards behind their doors, things buried in walls). Every finding is described.
#include "FuzzSupport.h"

#include "flow/LevelChecker.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    static const std::string file = [] {
        fuzz::Env();
        fuzz::Put(files::Join(fuzz::AssetsDir(), "scenes/FuzzEmpty.json"), R"({"objects": []})");
        return files::Join(fuzz::DataDir(), "Fuzzed.dl");
    }();
    fuzz::Put(file, fuzz::Text(data, size));
    std::string error;
    for (const LevelFinding& f : LevelChecker::CheckFile(file, error)) (void)f.Describe();
    SceneManager::LoadSceneNow("FuzzEmpty");
    fuzz::EndInput();
    return 0;
}
