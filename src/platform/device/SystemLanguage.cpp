/*
 * Works out the interface language from a locale string. MessagesLocale picks the environment
 * variable that counts, and LanguageFromLocale cuts its value into a language code and the
 * remaining tags and maps them to a SystemLanguage. GetSystemLanguage prefers the running engine's
 * device service and falls back to the host's environment. Chinese is the one language whose
 * remaining tags affect the result.
 */
#include "platform/device/SystemLanguage.h"

#include "platform/device/Services.h"

#include <array>
#include <cctype>
#include <utility>

namespace ash::device {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Chinese without a script or region defaults to the simplified script, as mainland locales do.
SystemLanguage Chinese(std::string_view rest) {
    // Looks at each tag after the language: "Hant-HK" stops at "hant" and is traditional, while
    // "Hans-CN" matches nothing and ends as simplified.
    std::string r = Lower(rest);
    size_t start = 0;
    while (start <= r.size()) {
        size_t end = r.find_first_of("_-", start);
        // The last tag ends at the string's end. Leaving npos here would make end + 1 wrap to 0
        // and restart the scan forever.
        if (end == std::string::npos) end = r.size();
        std::string_view token = std::string_view(r).substr(start, end - start);
        if (token == "hant" || token == "tw" || token == "hk" || token == "mo")
            return SystemLanguage::ChineseTraditional;
        start = end + 1;
    }
    return SystemLanguage::ChineseSimplified;
}

}  // namespace

std::string MessagesLocale(const EnvReader& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty reader counts as an environment with nothing set.
        const char* v = env ? env(name) : nullptr;
        // A variable that is set but empty does not hide the next one.
        if (v && *v) return v;
    }
    return {};
}

// "zh_TW.UTF-8" is cut to "zh_TW", then split into "zh" and "TW". With no separator the whole
// string is the language.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' instead of '_'.
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t sep = locale.find_first_of("_-");
    std::string lang = Lower(locale.substr(0, sep));
    // npos + 1 would wrap to 0 and hand the whole locale on as the rest, so that case is handled
    // apart.
    std::string_view rest = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);

    // "in" is the older code for Indonesian, still accepted beside "id".
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 16> kCodes{{
        {"ar", SystemLanguage::Arabic},
        {"be", SystemLanguage::Belarusian},
        {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},
        {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},
        {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},
        {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},
        {"zh", SystemLanguage::ChineseSimplified},
    }};
    // The code must match whole, so "eng" or "C" gives Unknown. The "zh" entry only marks Chinese;
    // the script is chosen from the rest.
    for (auto& [code, value] : kCodes)
        if (lang == code) return value == SystemLanguage::ChineseSimplified ? Chinese(rest) : value;
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
    // Asking the service first lets an installed FixedDeviceInfo decide the answer.
    if (Services* s = Services::Current()) return s->device().Language();
    return HostDeviceInfo().Language();
}

const char* SystemLanguageName(SystemLanguage language) {
    // With no default case, a compiler can warn when a new language lacks a name; the return below
    // covers values outside the enum.
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Belarusian:
            return "Belarusian";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
    }
    return "Unknown";
}

}  // namespace ash::device
