// Automation scripts as `ashvale --script` runs them: any command, any words, scenes loaded on the way.
#include "FuzzSupport.h"

#include "platform/content/SceneManager.h"
#include "platform/headless/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    fuzz::Env();
    ScriptRunner::RunText(std::string(fuzz::Text(data, size)), "fuzz.ash");
    // The next input starts from an empty scene again.
    Engine::Get().Step(1.f / 60.f);
    fuzz::EndInput();
    return 0;
}
