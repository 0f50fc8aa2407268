// Level files (.dl) as the editor and the level loader read them; a document that reads is written back
// and must read again the same.
#include "FuzzSupport.h"

#include "editor/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    fuzz::Env();
    level::LevelDocument doc;
    std::string error;
    if (level::Parse(fuzz::Text(data, size), doc, error)) {
        level::LevelDocument again;
        if (!level::Parse(level::Write(doc), again, error)) __builtin_trap();
    }
    fuzz::EndInput();
    return 0;
}
