#pragma once
// The phone's interface language. On Linux it comes from the POSIX locale variables; tests install a
// device that answers otherwise (Services, FixedDeviceInfo).
#include <functional>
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

// The device's language: the running engine's device service, otherwise the process environment.
SystemLanguage GetSystemLanguage();

const char* SystemLanguageName(SystemLanguage language);

}  // namespace device
}  // namespace ash
