// Text lists (a text per language, as components and the language table hold them): read, every
// language asked for, written back and read again the same.
#include "FuzzSupport.h"

#include "localization/QARNLocalizatorTextList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    fuzz::Env();
    QARNLocalizatorTextList list;
    if (list.LoadListFromJson(fuzz::Text(data, size))) {
        for (int i = -1; i <= 13; ++i) list.GetTextFromIndex(i);
        QARNLocalizatorTextList again;
        if (!again.LoadListFromJson(list.SaveListToJson())) __builtin_trap();
        if (again.SaveListToJson() != list.SaveListToJson()) __builtin_trap();
    }
    fuzz::EndInput();
    return 0;
}
