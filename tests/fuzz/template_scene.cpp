// JSON templates and scenes: the input is loaded as a scene (objects built, every load phase, one
// frame), then as a template instantiated into it (built, references resolved, one frame).
#include "FuzzSupport.h"

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    static bool ready = [] {
        fuzz::Env();
        fuzz::Put(files::Join(fuzz::AssetsDir(), "scenes/FuzzEmpty.json"), R"({"objects": []})");
        return true;
    }();
    (void)ready;
    const std::string_view text = fuzz::Text(data, size);
    fuzz::Put(files::Join(fuzz::AssetsDir(), "scenes/Fuzzed.json"), text);
    if (SceneManager::LoadSceneNow("Fuzzed")) Engine::Get().Step(1.f / 60.f);
    fuzz::Put(files::Join(fuzz::AssetsDir(), "templates/Fuzzed.json"), text);
    Content::ClearCache();
    if (Content::Instantiate("Fuzzed")) Engine::Get().Step(1.f / 60.f);
    SceneManager::LoadSceneNow("FuzzEmpty");
    fuzz::EndInput();
    return 0;
}
