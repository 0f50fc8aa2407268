// Save documents through the slot path: the whole-file check and the summaries of both copies, the
// first load phase, then the second one against a running level, as a loaded level asks for it.
#include "FuzzSupport.h"

#include "platform/content/SceneManager.h"
#include "state/Provider.h"
#include "state/SaveFile.h"

namespace ash {
namespace {

Provider* Setup() {
    fuzz::Env();
    SceneManager::LoadSceneNow("DemonstrationLevel");
    GameObject* go = GameObject::Create("Provider");
    auto* p = go->AddComponent<Provider>();
    Engine::Get().Step(1.f / 60.f);
    return p;
}

}  // namespace
}  // namespace ash

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    static Provider* p = Setup();
    const std::string_view text = fuzz::Text(data, size);
    fuzz::Put(p->SlotPath(1, false), text);
    fuzz::Put(p->SlotPath(1, true), text);
    const bool whole = p->CheckSaveFileIsNotBroken(1);
    p->GetSlotData(1, false);
    p->GetSlotData(1, true);
    p->GetLoadSlotsData();
    // Phase 1 as LoadGame runs it, without starting the scene load it may ask for.
    p->loadProcess = false;
    std::string error;
    const bool valid = save::ValidateSaveText(text, error);
    save::LoadOutcome first = save::ApplySaveText(*p, text, save::LoadPhase::SceneAndState);
    if (first.applied && !valid) __builtin_trap();  // a document the check refuses never applies
    // Phase 2 through the slot, as the level does once it has loaded.
    p->loadProcess = true;
    p->LoadGame(1, !whole);
    p->loadProcess = false;
    fuzz::EndInput();
    return 0;
}
