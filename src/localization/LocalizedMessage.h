#pragma once
// Messages written in code as six literal texts, always in the order Russian, English, German,
// French, Spanish, Korean, shown in LanguageEngine's language. Pass "" where a translation is missing.
#include "localization/LanguageEngine.h"

#include <string>
#include <string_view>

namespace ash {

class LocalizedMessage {
  public:
    // Russian is taken as it is, even when empty; German, French, Spanish and Korean fall back to
    // English when empty; every other language shows English.
    static std::string Pick(LanguageEngine::Language language, std::string_view ru, std::string_view en,
                            std::string_view de, std::string_view fr, std::string_view es,
                            std::string_view ko);
    // In the language of LanguageEngine::Instance(); without one (logged) English.
    static std::string Pick(std::string_view ru, std::string_view en, std::string_view de,
                            std::string_view fr, std::string_view es, std::string_view ko);
};

}  // namespace ash
