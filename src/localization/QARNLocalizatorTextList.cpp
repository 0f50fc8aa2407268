/*
 * Picks, edits and serialises the texts of a value that holds one string per language. Display
 * reads can fall back to English and then Russian, while the index and JSON routes hand over the
 * stored string as it is, empty or not. Saving and loading strings go through ToJson and FromJson,
 * so field names and type checks live in one place.
 */
#include "localization/QARNLocalizatorTextList.h"

#include "localization/QARNLocalizator.h"

namespace ash {

std::string QARNLocalizatorTextList::GetLocalizationText() const {
    auto* localizator = QARNLocalizator::Instance();
    return GetLocalizationText(localizator ? localizator->currLanguage : QARNLanguage::English);
}

std::string QARNLocalizatorTextList::GetLocalizationText(QARNLanguage language) const {
    using L = QARNLanguage;
    switch (language) {
        case L::Russian:
            return rusText;
        case L::German:
        case L::French:
        case L::Spanish:
        case L::Portuguese:
        case L::Turkish:
            // With German asked for, an empty German text and engText "Play", this falls through
            // to the return below and gives "Play"; were engText empty too, rusText would be
            // shown.
            if (!Text(language).empty()) return Text(language);
            break;
        default:
            break;
    }
    return engText.empty() ? rusText : engText;
}

std::string QARNLocalizatorTextList::GetTextFromIndex(int index) const {
    if (index < 0 || index >= localization::kLanguageCount) return {};
    return Text(static_cast<QARNLanguage>(index));
}

void QARNLocalizatorTextList::SetTextViaIndex(int index, const std::string& txt) {
    if (index < 0 || index >= localization::kLanguageCount) return;
    Text(static_cast<QARNLanguage>(index)) = txt;
}

nlohmann::json QARNLocalizatorTextList::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < localization::kLanguageCount; ++i) {
        auto l = static_cast<QARNLanguage>(i);
        j[localization::TextFieldName(l)] = Text(l);
    }
    return j;
}

bool QARNLocalizatorTextList::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    // Fields gather in a temporary first, so a non-string found halfway through returns before any
    // stored text is touched.
    QARNTexts read;
    for (int i = 0; i < localization::kLanguageCount; ++i) {
        auto l = static_cast<QARNLanguage>(i);
        auto it = j.find(localization::TextFieldName(l));
        if (it == j.end()) continue;
        if (!it->is_string()) return false;
        read.Text(l) = it->get<std::string>();
    }
    static_cast<QARNTexts&>(*this) = std::move(read);
    return true;
}

// Texts set from code may hold broken UTF-8; those bytes are replaced rather than failing the save.
std::string QARNLocalizatorTextList::SaveListToJson() const {
    return ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool QARNLocalizatorTextList::LoadListFromJson(std::string_view json) {
    // With exceptions switched off, malformed input parses to a discarded value, which is no
    // object, so FromJson refuses it.
    return FromJson(nlohmann::json::parse(json, nullptr, false));
}

}  // namespace ash
