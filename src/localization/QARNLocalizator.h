#pragma once
// The scene's language table and current interface language, with lookups by key and by id that
// fall back to the default language. Lives on the object "QARN-Localizator".
#include "localization/QARNLocalizatorBD.h"
#include "platform/core/Signal.h"
#include "platform/core/SingleInstance.h"

#include <optional>
#include <string>

namespace ash {

enum class SystemLanguage;

// The language flags are the languages the table supports: only these are chosen from the phone's
// language.
class QARNLocalizator : public SingleInstance<QARNLocalizator>, public QARNLanguageFlags {
  public:
    QARNLocalizator() { Russian = English = true; }
    using Language = QARNLanguage;
    static constexpr const char* kTypeName = "QARNLocalizator";
    static constexpr const char* kObjectName = "QARN-Localizator";
    static void LogMissingInstance();

    Language defaultLanguage = Language::English;
    QARNLocalizatorBD bd;
    std::string prefName = "Language";
    Language currLanguage = Language::English;

    void Start() override;

    // Saves the choice and tells every subscriber of LanguageChanged (labels redraw there).
    void SetGameLanguage(Language targetLanguage);
    std::string GetCurrentLanguageName() const;

    // By key: no record, or no text in the current and default language -> the key itself.
    std::string GetLocalizationText(const std::string& targetKey);
    // By id: the text in the current or the default language, possibly empty; no record -> empty, logged.
    std::string GetLocalizationText(int32_t targetKey);
    // By key, then the added texts (empty ones add nothing); no record -> empty, logged.
    std::string GetLocalizationTextWithAddText(const std::string& targetKey, const std::string& textAfter);
    std::string GetLocalizationTextWithAddText(const std::string& targetKey, const std::string& textBefore,
                                               const std::string& textAfter);
    std::string GetDefaultLanguageText(const QARNLocalizatorBDitem& record) const;

    bool IsSupported(Language language) const { return Flag(language); }
    // The table language a phone language stands for, if any.
    static std::optional<Language> FromSystemLanguage(SystemLanguage language);

    // Raised by every SetGameLanguage, after currLanguage has changed. Keep the Connection as a
    // member of the subscriber: it disconnects when destroyed.
    static Signal<Language>& LanguageChanged();

    // The instance, or (when none has registered) the localizator on the object "QARN-Localizator".
    static QARNLocalizator* Locate();
    // Lookups through the instance for code that only needs a text; without one: the key, or empty.
    static std::string Text(int32_t id);
    static std::string Text(const std::string& key);

  private:
    const std::string* Translation(const QARNLocalizatorBDitem& record) const;
};

}  // namespace ash
