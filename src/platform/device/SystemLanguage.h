#pragma once
// The phone's interface language. On Linux it comes from the POSIX locale variables; tests pin it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

enum class SystemLanguage {
    Unknown,  // "C", "POSIX", unset, or a language the game has no use for
    Arabic,
    Belarusian,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Turkish,
    Ukrainian,
};

namespace device {

// Reads one environment variable; null when unset.
using EnvReader = std::function<const char*(const char*)>;

// The locale that governs messages: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
std::string MessagesLocale(const EnvReader& env);

// "uk_UA.UTF-8", "zh_TW", "zh-Hans-CN", "pt_BR@euro" -> the language. Unknown for anything else.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The device's language: the pinned value when one is set, otherwise from the process environment.
SystemLanguage GetSystemLanguage();

// Pins the answer of GetSystemLanguage (tests, or a platform that knows better); nullopt unpins.
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);

const char* SystemLanguageName(SystemLanguage language);

}  // namespace device
}  // namespace ash
