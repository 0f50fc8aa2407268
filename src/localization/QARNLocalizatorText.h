#pragma once
// Labels and drop-down lists that take their texts from the language table and follow the
// interface language. A label redraws on every language change and, when it becomes visible, if the
// language moved on while it was hidden; a drop-down only catches up when it is next shown.
#include "localization/QARNLocalizator.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Signal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Text;
class Dropdown;

namespace localization {
// Capitals for the scripts the table holds (Latin, Greek, Cyrillic); other characters stay as they are.
std::string ToUpper(std::string_view utf8);
}  // namespace localization

class QARNLocalizatorText : public Component, public QARNTexts {
  public:
    enum class BDType : int32_t { ID = 0, Key = 1 };

    bool GetFromBD = true;
    BDType bDType = BDType::ID;
    int32_t bdID = 0;
    bool autoUpdateText = true;
    bool UpperText = false;
    std::string addBeforeTranslate, addAfterTranslate;
    std::string textForAutoCorrect, valueForAutoCorrect;
    Ref<QARNLocalizator> localizator;
    std::string _key;
    Ref<ash::Text> text;
    QARNLanguage _lastTranslatedLanguage = QARNLanguage::Russian;
    bool _initialized = false;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { languageChanged_.Disconnect(); }

    void Initialize();
    // Redraws now in the current language.
    void GetActualLanguageText();
    void UpdateText() { GetActualLanguageText(); }
    // The text the label shows in the current language, without touching the label.
    std::string Translated();

  private:
    void Listen();
    Task RefreshWhenShown();
    Connection languageChanged_;
};

class QARNLocalizatorDropdown : public Component {
  public:
    bool useDelayForTranslate = false;
    std::vector<int32_t> bdIDs;  // table id of each option, in option order
    Ref<QARNLocalizator> localizator;
    std::vector<std::string> _keys;
    Ref<Dropdown> dropdown;
    QARNLanguage _lastTranslatedLanguage = QARNLanguage::Russian;
    bool _initialized = false;

    void Start() override;
    void OnEnable() override;

    void Initialize();
    // Redraws now, or a moment later with `useDelayForTranslate`.
    void GetActualLanguageText();
    void UpdateText();

  private:
    Task Delayed(bool onlyIfChanged);
};

ASH_ENUM_NAMES(QARNLocalizatorText::BDType, {0, "ID"}, {1, "Key"});

}  // namespace ash
