// The language table (localization/texts.json): parsed as the localizer loads it, every record looked
// up by id and key.
#include "FuzzSupport.h"

#include "localization/QARNLocalizatorBD.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    fuzz::Env();
    std::vector<QARNLocalizatorBDitem> records;
    std::vector<std::string> errors;
    int32_t recordID = -1;
    if (QARNLocalizatorBD::Parse(fuzz::Text(data, size), records, recordID, errors)) {
        QARNLocalizatorBD table = QARNLocalizatorBD::FromRecords(records, recordID);
        for (const auto& r : records) {
            table.FindById(r.id);
            table.FindByKey(r.key);
        }
    }
    fuzz::EndInput();
    return 0;
}
