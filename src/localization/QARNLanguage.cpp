/*
 * Answers questions about a language (its shown name, text field, stored text, flag) from one
 * constant table indexed by the enum's number. Info passes the value through Normalize before
 * indexing, so a number outside the enum reads the English row and cannot run past the array. Text
 * and Flag apply the row's member pointer to their own object.
 */
#include "localization/QARNLanguage.h"

#include <array>

namespace ash {

namespace {

struct LanguageInfo {
    const char* display;
    const char* field;
    std::string QARNTexts::*text;
    bool QARNLanguageFlags::*flag;
};

// The row's position is the enum value: German is 2 and reads the third row. A new language needs
// its row at the matching position, along with a larger kLanguageCount.
constexpr std::array<LanguageInfo, localization::kLanguageCount> kInfo{{
    {"РУССКИЙ", "rusText", &QARNTexts::rusText, &QARNLanguageFlags::Russian},
    {"ENGLISH", "engText", &QARNTexts::engText, &QARNLanguageFlags::English},
    {"DEUTSCHE", "gerText", &QARNTexts::gerText, &QARNLanguageFlags::German},
    {"FRANÇAIS", "freText", &QARNTexts::freText, &QARNLanguageFlags::French},
    {"ESPAÑOL", "spaText", &QARNTexts::spaText, &QARNLanguageFlags::Spanish},
    {"PORTUGUÊS", "porText", &QARNTexts::porText, &QARNLanguageFlags::Portuguese},
    {"TÜRKÇE", "turText", &QARNTexts::turText, &QARNLanguageFlags::Turkish},
    {"ITALIANO", "itaText", &QARNTexts::itaText, &QARNLanguageFlags::Italian},
    {"اَلْعَرَبِيَّةُ", "araText", &QARNTexts::araText, &QARNLanguageFlags::Arabic},
    {"BAHASA INDONESIA", "indText", &QARNTexts::indText, &QARNLanguageFlags::Indonesian},
    {"中国人", "zhoText", &QARNTexts::zhoText, &QARNLanguageFlags::Chinese},
    {"한국인", "korText", &QARNTexts::korText, &QARNLanguageFlags::Korean},
    {"日本語", "jpnText", &QARNTexts::jpnText, &QARNLanguageFlags::Japanese},
}};

const LanguageInfo& Info(QARNLanguage l) {
    return kInfo[static_cast<size_t>(localization::Normalize(l))];
}

}  // namespace

namespace localization {

const char* LanguageName(QARNLanguage l) {
    // Indexes by position, so the name list must stay in enum order without gaps.
    return EnumNames<QARNLanguage>::Get()[static_cast<size_t>(Normalize(l))].second;
}

std::optional<QARNLanguage> LanguageFromName(std::string_view name) {
    // Saved names and table files both pass through here; "english" or an empty name matches
    // nothing.
    for (auto& [value, n] : EnumNames<QARNLanguage>::Get())
        if (name == n) return static_cast<QARNLanguage>(value);
    return std::nullopt;
}

const char* DisplayName(QARNLanguage l) {
    return Info(l).display;
}
const char* TextFieldName(QARNLanguage l) {
    return Info(l).field;
}

}  // namespace localization

std::string& QARNTexts::Text(QARNLanguage l) {
    return this->*Info(l).text;
}
const std::string& QARNTexts::Text(QARNLanguage l) const {
    return this->*Info(l).text;
}

bool QARNLanguageFlags::Flag(QARNLanguage l) const {
    return this->*Info(l).flag;
}

}  // namespace ash
