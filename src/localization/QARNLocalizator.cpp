/*
 * Picks the interface language at start, keeps it under prefName in the preferences, and turns
 * keys and ids into texts. Start settles currLanguage from the saved name, the phone's language or
 * the default. The lookups find a record in bd and hand it to Translation, which tries the current
 * language and then the default. SetGameLanguage stores a new choice and then signals it, so that
 * subscribers can fetch their texts again.
 */
#include "localization/QARNLocalizator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/SystemLanguage.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void QARNLocalizator::LogMissingInstance() {
    Log::Warn("[QARNLocalizator] error!");
}

void QARNLocalizator::Start() {
    // The table is also loaded in each lookup, so a lookup made before Start works; once the table
    // is held, Load returns at once.
    bd.Load();
    std::string saved = Prefs::GetString(prefName);
    if (saved.empty()) {
        auto mapped = FromSystemLanguage(device::GetSystemLanguage());
        // A phone set to Ukrainian maps to Russian, which is taken if the Russian flag is on. A
        // phone set to German with the German flag off gets defaultLanguage instead.
        Language chosen = mapped && IsSupported(*mapped) ? *mapped : localization::Normalize(defaultLanguage);
        // Saving the automatic choice makes it permanent: a later change of the phone's language
        // has no effect while the preference exists.
        Prefs::SetString(prefName, localization::LanguageName(chosen));
        currLanguage = chosen;
    } else if (auto named = localization::LanguageFromName(saved)) {
        // A saved name that matches no language leaves currLanguage and the preference as they
        // were. Start emits no LanguageChanged in any of its branches.
        currLanguage = *named;
    }
}

void QARNLocalizator::SetGameLanguage(Language targetLanguage) {
    // Normalized first so that the saved name, currLanguage and the emitted value agree; a cast
    // from 99 becomes English in all three.
    targetLanguage = localization::Normalize(targetLanguage);
    Prefs::SetString(prefName, localization::LanguageName(targetLanguage));
    currLanguage = targetLanguage;
    // Emitted last because subscribers read currLanguage to fetch their texts.
    LanguageChanged().Emit(targetLanguage);
}

std::string QARNLocalizator::GetCurrentLanguageName() const {
    return localization::DisplayName(currLanguage);
}

// Returns a pointer into the record, or null when both languages are empty, so the callers can
// choose their own substitute. The pointer is valid only as long as the record; the callers copy
// the text.
const std::string* QARNLocalizator::Translation(const QARNLocalizatorBDitem& record) const {
    const std::string& current = record.Text(currLanguage);
    if (!current.empty()) return &current;
    const std::string& fallback = record.Text(defaultLanguage);
    return fallback.empty() ? nullptr : &fallback;
}

std::string QARNLocalizator::GetLocalizationText(const std::string& targetKey) {
    bd.Load();
    const QARNLocalizatorBDitem* record = bd.FindByKey(targetKey);
    const std::string* text = record ? Translation(*record) : nullptr;
    // The key doubles as the visible text, so a label whose key is missing from the table shows
    // its original words.
    return text ? *text : targetKey;
}

std::string QARNLocalizator::GetLocalizationText(int32_t targetKey) {
    bd.Load();
    const QARNLocalizatorBDitem* record = bd.FindById(targetKey);
    if (!record) {
        Log::Warn("[QARNLocalizator] no text with id {}", targetKey);
        return {};
    }
    const std::string* text = Translation(*record);
    // A record without a usable text gives an empty result with no log line; only an absent record
    // is logged.
    return text ? *text : std::string();
}

std::string QARNLocalizator::GetLocalizationTextWithAddText(const std::string& targetKey,
                                                            const std::string& textAfter) {
    return GetLocalizationTextWithAddText(targetKey, {}, textAfter);
}

std::string QARNLocalizator::GetLocalizationTextWithAddText(const std::string& targetKey,
                                                            const std::string& textBefore,
                                                            const std::string& textAfter) {
    bd.Load();
    const QARNLocalizatorBDitem* record = bd.FindByKey(targetKey);
    if (!record) {
        Log::Warn("[QARNLocalizator] no text with key '{}'", targetKey);
        // The added texts are dropped too when the record is absent. With a record that has no
        // text they are still joined: "<" and ">" give "<>".
        return {};
    }
    const std::string* text = Translation(*record);
    std::string out = text ? *text : std::string();
    if (!textBefore.empty()) out.insert(0, textBefore);
    if (!textAfter.empty()) out += textAfter;
    return out;
}

std::string QARNLocalizator::GetDefaultLanguageText(const QARNLocalizatorBDitem& record) const {
    return record.Text(defaultLanguage);
}

// Several phone languages may share one table language. An empty result sends Start to the default
// language.
std::optional<QARNLocalizator::Language> QARNLocalizator::FromSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian:
        case SystemLanguage::Belarusian:
            return Language::Russian;
        case SystemLanguage::English:
            return Language::English;
        case SystemLanguage::German:
            return Language::German;
        case SystemLanguage::French:
            return Language::French;
        case SystemLanguage::Spanish:
            return Language::Spanish;
        case SystemLanguage::Portuguese:
            return Language::Portuguese;
        case SystemLanguage::Turkish:
            return Language::Turkish;
        case SystemLanguage::Italian:
            return Language::Italian;
        case SystemLanguage::Arabic:
            return Language::Arabic;
        case SystemLanguage::Indonesian:
            return Language::Indonesian;
        case SystemLanguage::ChineseSimplified:
            return Language::Chinese;
        case SystemLanguage::Korean:
            return Language::Korean;
        case SystemLanguage::Japanese:
            return Language::Japanese;
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::Unknown:
            break;
    }
    return std::nullopt;
}

Signal<QARNLocalizator::Language>& QARNLocalizator::LanguageChanged() {
    // One signal serves all instances and is created on first use, so a label can connect before
    // any localizator exists.
    static Signal<Language> signal;
    return signal;
}

QARNLocalizator* QARNLocalizator::Locate() {
    // The search by object name runs only when no instance is registered, which lets a label find
    // its localizator early.
    if (auto* l = Instance()) return l;
    GameObject* holder = GameObject::Find(kObjectName);
    return holder ? holder->GetComponent<QARNLocalizator>() : nullptr;
}

std::string QARNLocalizator::Text(int32_t id) {
    // Uses the registered instance only, without the search by name that Locate does.
    auto* l = Instance();
    return l ? l->GetLocalizationText(id) : std::string();
}

std::string QARNLocalizator::Text(const std::string& key) {
    auto* l = Instance();
    return l ? l->GetLocalizationText(key) : key;
}

ASH_REGISTER(QARNLocalizator, Component) {
    t.Field("defaultLanguage", &QARNLocalizator::defaultLanguage);
    t.Field("bd", &QARNLocalizator::bd);
    RegisterLanguageFlags(t);
    t.Field("prefName", &QARNLocalizator::prefName);
    t.Field("currLanguage", &QARNLocalizator::currLanguage, kRuntime);
    t.Method("SetGameLanguage", &QARNLocalizator::SetGameLanguage);
    t.Method("GetCurrentLanguageName", &QARNLocalizator::GetCurrentLanguageName);
    // The id form first: a numeric argument picks it, a word falls through to the key form.
    t.Method("GetLocalizationText",
             static_cast<std::string (QARNLocalizator::*)(int32_t)>(&QARNLocalizator::GetLocalizationText));
    t.Method("GetLocalizationText", static_cast<std::string (QARNLocalizator::*)(const std::string&)>(
                                        &QARNLocalizator::GetLocalizationText));
    t.Method("GetLocalizationTextWithAddText",
             static_cast<std::string (QARNLocalizator::*)(const std::string&, const std::string&)>(
                 &QARNLocalizator::GetLocalizationTextWithAddText));
    t.Method("GetLocalizationTextWithAddText",
             static_cast<std::string (QARNLocalizator::*)(const std::string&, const std::string&,
                                                          const std::string&)>(
                 &QARNLocalizator::GetLocalizationTextWithAddText));
}

}  // namespace ash
