// Scenario progress files as the game state reads them at start, from its scenario saves folder.
#include "FuzzSupport.h"

#include "platform/core/Files.h"
#include "state/Provider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    static Provider* p = [] {
        fuzz::Env();
        auto* provider = GameObject::Create("Provider")->AddComponent<Provider>();
        provider->ComputePaths();
        files::CreateDirectories(provider->scenariosSavesFolderPath);
        return provider;
    }();
    // Only this input in the folder: what earlier inputs wrote back would pile up.
    std::error_code ec;
    std::filesystem::remove_all(p->scenariosSavesFolderPath, ec);
    files::CreateDirectories(p->scenariosSavesFolderPath);
    fuzz::Put(files::Join(p->scenariosSavesFolderPath, "Fuzzed.save"), fuzz::Text(data, size));
    p->scenarioLoadDatas.clear();
    p->LoadScenariosData();
    // What was read writes back.
    for (const auto& d : std::vector<ScenarioLevelLoadData>(p->scenarioLoadDatas))
        p->SaveScenarioProgress(d.sceneName);
    fuzz::EndInput();
    return 0;
}
