#include "localization/QARNLanguage.h"

#include <array>

namespace ash {

namespace {

struct LanguageInfo {
    const char* display;
    const char* field;
    std::string QARNTexts::*text;
};

constexpr std::array<LanguageInfo, localization::kLanguageCount> kInfo{{
    {"РУССКИЙ", "rusText", &QARNTexts::rusText},
    {"ENGLISH", "engText", &QARNTexts::engText},
    {"DEUTSCHE", "gerText", &QARNTexts::gerText},
    {"FRANÇAIS", "freText", &QARNTexts::freText},
    {"ESPAÑOL", "spaText", &QARNTexts::spaText},
    {"PORTUGUÊS", "porText", &QARNTexts::porText},
    {"TÜRKÇE", "turText", &QARNTexts::turText},
    {"ITALIANO", "itaText", &QARNTexts::itaText},
    {"اَلْعَرَبِيَّةُ", "araText", &QARNTexts::araText},
    {"BAHASA INDONESIA", "indText", &QARNTexts::indText},
    {"中国人", "zhoText", &QARNTexts::zhoText},
    {"한국인", "korText", &QARNTexts::korText},
    {"日本語", "jpnText", &QARNTexts::jpnText},
}};

const LanguageInfo& Info(QARNLanguage l) {
    return kInfo[static_cast<size_t>(localization::Normalize(l))];
}

}  // namespace

namespace localization {

const char* LanguageName(QARNLanguage l) {
    return EnumNames<QARNLanguage>::Get()[static_cast<size_t>(Normalize(l))].second;
}

std::optional<QARNLanguage> LanguageFromName(std::string_view name) {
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

}  // namespace ash
