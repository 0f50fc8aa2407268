// The achievements progress file, main copy and reserve, as the list reads them when it wakes.
#include "FuzzSupport.h"

#include "platform/content/Content.h"
#include "platform/core/Files.h"
#include "progression/Achievements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    static Achievements* list = [] {
        fuzz::Env();
        GameObject* go = Content::HasTemplate("Achievements") ? Content::Instantiate("Achievements")
                                                              : GameObject::Create("Achievements");
        auto* a = go->GetComponent<Achievements>();
        if (!a) a = go->AddComponent<Achievements>();
        Engine::Get().Step(1.f / 60.f);
        return a;
    }();
    const std::string_view text = fuzz::Text(data, size);
    // Once as the main file, once as the reserve behind a damaged main file.
    fuzz::Put(files::Join(fuzz::DataDir(), Achievements::kMainFile), text);
    list->LoadProgress();
    fuzz::Put(files::Join(fuzz::DataDir(), Achievements::kMainFile), "x");
    fuzz::Put(files::Join(fuzz::DataDir(), Achievements::kReserveFile), text);
    list->LoadProgress();
    list->BuildProgressText();
    fuzz::EndInput();
    return 0;
}
