/*
 * Picks one of six literal texts and returns it as a string of its own. The overload without a
 * language looks it up and passes on to the other, which holds all the fallback rules.
 */
#include "localization/LocalizedMessage.h"

namespace ash {

std::string LocalizedMessage::Pick(LanguageEngine::Language language, std::string_view ru,
                                   std::string_view en, std::string_view de, std::string_view fr,
                                   std::string_view es, std::string_view ko) {
    using L = LanguageEngine::Language;
    // With en "Saved" and an empty ko, Korean gives "Saved"; an empty ru stays empty, since
    // Russian bypasses this helper.
    auto orEnglish = [en](std::string_view t) { return std::string(t.empty() ? en : t); };
    switch (language) {
        case L::russian:
            return std::string(ru);
        case L::german:
            return orEnglish(de);
        case L::french:
            return orEnglish(fr);
        case L::spanish:
            return orEnglish(es);
        case L::korean:
            return orEnglish(ko);
        default:
            return std::string(en);
    }
}

std::string LocalizedMessage::Pick(std::string_view ru, std::string_view en, std::string_view de,
                                   std::string_view fr, std::string_view es, std::string_view ko) {
    auto* engine = LanguageEngine::Instance();
    // Spanish comes before Korean here, the reverse of the enum's order.
    return Pick(engine ? engine->language : LanguageEngine::Language::english, ru, en, de, fr, es, ko);
}

}  // namespace ash
