#pragma once
// The ten-language index that in-level notices and a few screens use to pick between literal
// texts. Kept in step with the preference "Language" (the same one QARNLocalizator reads).
#include "platform/core/Signal.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

enum class SystemLanguage;

class LanguageEngine : public SingleInstance<LanguageEngine> {
  public:
    enum class Language : int32_t {
        russian = 0,
        english = 1,
        german = 2,
        french = 3,
        korean = 4,
        spanish = 5,
        portuguese = 6,
        turkish = 7,
        arabic = 8,
        japanese = 9,
    };
    static constexpr const char* kTypeName = "LanguageEngine";
    static constexpr const char* kPrefKey = "Language";
    static void LogMissingInstance();

    Language language = Language::russian;

    // Chooses the preference from the phone on a first start, before any Start reads it.
    void Awake() override;
    void Start() override;

    // `lang` is a preference name ("Russian", "Korean", ...); names outside the ten keep `language`
    // but are still saved.
    void SetGameLanguage(const std::string& lang);

    // "Russian" -> russian ...; "Italian", "Indonesian", "Chinese" and anything else -> none.
    static std::optional<Language> FromPreferenceName(std::string_view name);
    // The preference name written on a first start for a phone language.
    static const char* PreferenceNameFor(SystemLanguage language);

    // Raised by every SetGameLanguage after `language` and the preference have changed.
    static Signal<Language>& LanguageChanged();

  private:
    void ReadPreference();
};

ASH_ENUM_NAMES(LanguageEngine::Language, {0, "russian"}, {1, "english"}, {2, "german"}, {3, "french"},
               {4, "korean"}, {5, "spanish"}, {6, "portuguese"}, {7, "turkish"}, {8, "arabic"},
               {9, "japanese"});

}  // namespace ash
