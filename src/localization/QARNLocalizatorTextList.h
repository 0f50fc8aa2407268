#pragma once
// A value holding one text per table language, written to and read from a small JSON object.
#include "localization/QARNLanguage.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ash {

class QARNLocalizatorTextList : public QARNTexts {
  public:
    // In QARNLocalizator's current language (English when there is no localizator).
    std::string GetLocalizationText() const;
    // Russian as it is; German, French, Spanish, Portuguese and Turkish when not empty; otherwise
    // English when not empty, else Russian.
    std::string GetLocalizationText(QARNLanguage language) const;

    // Language number 0..12; other numbers read as empty and write nothing.
    std::string GetTextFromIndex(int index) const;
    void SetTextViaIndex(int index, const std::string& txt);

    // {"rusText": ..., ..., "jpnText": ...}
    std::string SaveListToJson() const;
    // Replaces all thirteen texts (absent fields become empty). False, and nothing changed, when
    // `json` is not an object of texts.
    bool LoadListFromJson(std::string_view json);

    nlohmann::json ToJson() const;
    bool FromJson(const nlohmann::json& j);
};

template <>
struct FieldTraits<QARNLocalizatorTextList> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "texts per language"; }
    static std::string ToString(const QARNLocalizatorTextList& v) { return v.SaveListToJson(); }
    static bool FromString(std::string_view s, QARNLocalizatorTextList& v, std::string& err) {
        if (v.LoadListFromJson(s)) return true;
        err = "expected a JSON object of texts";
        return false;
    }
    static bool FromJson(const nlohmann::json& j, QARNLocalizatorTextList& v, std::string& err) {
        if (v.FromJson(j)) return true;
        err = "expected an object of texts";
        return false;
    }
    static nlohmann::json ToJson(const QARNLocalizatorTextList& v) { return v.ToJson(); }
    static bool FromArg(const Arg& a, QARNLocalizatorTextList& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a JSON object of texts";
        return false;
    }
    static void Copy(const QARNLocalizatorTextList& s, QARNLocalizatorTextList& d) { d = s; }
};

}  // namespace ash
