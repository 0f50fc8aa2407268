/*
 * Holds the current language as an enum beside its saved preference name. On waking, an empty
 * preference is filled from the device language and then read back, so both routes pass through
 * the same name table. Later changes set the enum, save the name and then notify listeners.
 */
#include "localization/LanguageEngine.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/SystemLanguage.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void LanguageEngine::LogMissingInstance() {
    Log::Error("[LanguageEngine] error!");
}

void LanguageEngine::Awake() {
    // Only an empty preference is filled, so a saved choice outlives a change of the phone's
    // language.
    if (Prefs::GetString(kPrefKey).empty())
        Prefs::SetString(kPrefKey, PreferenceNameFor(device::GetSystemLanguage()));
    ReadPreference();
}

void LanguageEngine::Start() {
    // Reads again to pick up a preference written since Awake.
    ReadPreference();
}

void LanguageEngine::ReadPreference() {
    // An unknown name leaves the field alone: with "Italian" saved, a fresh engine stays at its
    // default, russian.
    if (auto l = FromPreferenceName(Prefs::GetString(kPrefKey))) language = *l;
}

void LanguageEngine::SetGameLanguage(const std::string& lang) {
    if (auto l = FromPreferenceName(lang)) language = *l;
    Prefs::SetString(kPrefKey, lang);
    // Sent last, so listeners see the new state. After "Italian" while german is set, they still
    // receive german.
    LanguageChanged().Emit(language);
}

std::optional<LanguageEngine::Language> LanguageEngine::FromPreferenceName(std::string_view name) {
    static constexpr std::pair<std::string_view, Language> kNames[] = {
        {"Russian", Language::russian},       {"English", Language::english}, {"German", Language::german},
        {"French", Language::french},         {"Korean", Language::korean},   {"Spanish", Language::spanish},
        {"Portuguese", Language::portuguese}, {"Turkish", Language::turkish}, {"Arabic", Language::arabic},
        {"Japanese", Language::japanese},
    };
    // The match is exact and case-sensitive: "russian" finds nothing.
    for (auto& [n, l] : kNames)
        if (name == n) return l;
    return std::nullopt;
}

const char* LanguageEngine::PreferenceNameFor(SystemLanguage language) {
    // Each name returned here must be spelled as in kNames, or ReadPreference would not recognise
    // it.
    switch (language) {
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian:
        case SystemLanguage::Belarusian:
            return "Russian";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Japanese:
            return "Japanese";
        default:
            return "English";
    }
}

Signal<LanguageEngine::Language>& LanguageEngine::LanguageChanged() {
    // Built on the first call and shared, so listeners can connect before an engine exists.
    static Signal<Language> signal;
    return signal;
}

ASH_REGISTER(LanguageEngine, Component) {
    t.Field("language", &LanguageEngine::language);
    t.Method("SetGameLanguage", &LanguageEngine::SetGameLanguage);
}

}  // namespace ash
