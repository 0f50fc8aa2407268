#pragma once
// The thirteen interface languages of the language table, their names and the per-language texts.
#include "platform/core/FieldTraits.h"
#include "platform/core/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

enum class QARNLanguage : int32_t {
    Russian = 0,
    English = 1,
    German = 2,
    French = 3,
    Spanish = 4,
    Portuguese = 5,
    Turkish = 6,
    Italian = 7,
    Arabic = 8,
    Indonesian = 9,
    Chinese = 10,
    Korean = 11,
    Japanese = 12,
};

ASH_ENUM_NAMES(QARNLanguage, {0, "Russian"}, {1, "English"}, {2, "German"}, {3, "French"}, {4, "Spanish"},
               {5, "Portuguese"}, {6, "Turkish"}, {7, "Italian"}, {8, "Arabic"}, {9, "Indonesian"},
               {10, "Chinese"}, {11, "Korean"}, {12, "Japanese"});

namespace localization {

inline constexpr int kLanguageCount = 13;

// Values outside the thirteen (bad data, casts from numbers) count as English everywhere.
constexpr QARNLanguage Normalize(QARNLanguage l) {
    int i = static_cast<int>(l);
    return i >= 0 && i < kLanguageCount ? l : QARNLanguage::English;
}
// "Russian" ... "Japanese": the form kept in the preference.
const char* LanguageName(QARNLanguage l);
// Exact, case-sensitive match of LanguageName.
std::optional<QARNLanguage> LanguageFromName(std::string_view name);
// "РУССКИЙ", "ENGLISH", ...: the name shown in the language chooser.
const char* DisplayName(QARNLanguage l);
// "rusText", "engText", ...
const char* TextFieldName(QARNLanguage l);

}  // namespace localization

// One text per language; an empty text means no translation.
struct QARNTexts {
    std::string rusText, engText, gerText, freText, spaText, porText, turText, itaText, araText, indText,
        zhoText, korText, jpnText;

    std::string& Text(QARNLanguage l);
    const std::string& Text(QARNLanguage l) const;
};

// One flag per language, named as the languages are.
struct QARNLanguageFlags {
    bool Russian = false;
    bool English = false;
    bool German = false;
    bool French = false;
    bool Spanish = false;
    bool Portuguese = false;
    bool Turkish = false;
    bool Italian = false;
    bool Arabic = false;
    bool Indonesian = false;
    bool Chinese = false;
    bool Korean = false;
    bool Japanese = false;

    // Values outside the thirteen read English's flag.
    bool Flag(QARNLanguage l) const;
};

// Registers the thirteen flags of a component that derives from QARNLanguageFlags.
template <class T>
void RegisterLanguageFlags(TypeBuilder<T>& t) {
    t.template Field<bool>("Russian", &T::Russian);
    t.template Field<bool>("English", &T::English);
    t.template Field<bool>("German", &T::German);
    t.template Field<bool>("French", &T::French);
    t.template Field<bool>("Spanish", &T::Spanish);
    t.template Field<bool>("Portuguese", &T::Portuguese);
    t.template Field<bool>("Turkish", &T::Turkish);
    t.template Field<bool>("Italian", &T::Italian);
    t.template Field<bool>("Arabic", &T::Arabic);
    t.template Field<bool>("Indonesian", &T::Indonesian);
    t.template Field<bool>("Chinese", &T::Chinese);
    t.template Field<bool>("Korean", &T::Korean);
    t.template Field<bool>("Japanese", &T::Japanese);
}

}  // namespace ash
