// The preferences file as the engine opens it at start, then read back key by key.
#include "FuzzSupport.h"

#include "platform/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    fuzz::Env();
    Prefs::Close();
    fuzz::Put(Prefs::FilePath(), fuzz::Text(data, size));
    Prefs::Open(fuzz::DataDir());
    for (const char* key : {"Language", "RenderQuality", "StartResolutionX", "Sound", ""}) {
        Prefs::GetInt(key, 1);
        Prefs::GetFloat(key, 1);
        Prefs::GetString(key, "x");
        Prefs::GetAsText(key);
    }
    Prefs::SetString("Language", "English");
    Prefs::Save();
    fuzz::EndInput();
    return 0;
}
