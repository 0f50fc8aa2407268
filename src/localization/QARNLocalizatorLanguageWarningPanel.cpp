#include "localization/QARNLocalizatorLanguageWarningPanel.h"

#include "localization/QARNLocalizator.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"

namespace ash {

void QARNLocalizatorLanguageWarningPanel::ShowPanel() {
    if (Prefs::GetInt(kPrefKey, 0) != 0) return;
    auto* localizator = QARNLocalizator::Instance();
    if (!localizator) return;
    const bool flags[] = {Russian, English, German,     French,  Spanish, Portuguese, Turkish,
                          Italian, Arabic,  Indonesian, Chinese, Korean,  Japanese};
    if (!flags[static_cast<int>(localization::Normalize(localizator->currLanguage))]) return;
    gameObject().SetActive(true);
    Prefs::SetInt(kPrefKey, 1);
}

ASH_REGISTER(QARNLocalizatorLanguageWarningPanel, Component) {
    t.Field("Russian", &QARNLocalizatorLanguageWarningPanel::Russian);
    t.Field("English", &QARNLocalizatorLanguageWarningPanel::English);
    t.Field("German", &QARNLocalizatorLanguageWarningPanel::German);
    t.Field("French", &QARNLocalizatorLanguageWarningPanel::French);
    t.Field("Spanish", &QARNLocalizatorLanguageWarningPanel::Spanish);
    t.Field("Portuguese", &QARNLocalizatorLanguageWarningPanel::Portuguese);
    t.Field("Turkish", &QARNLocalizatorLanguageWarningPanel::Turkish);
    t.Field("Italian", &QARNLocalizatorLanguageWarningPanel::Italian);
    t.Field("Arabic", &QARNLocalizatorLanguageWarningPanel::Arabic);
    t.Field("Indonesian", &QARNLocalizatorLanguageWarningPanel::Indonesian);
    t.Field("Chinese", &QARNLocalizatorLanguageWarningPanel::Chinese);
    t.Field("Korean", &QARNLocalizatorLanguageWarningPanel::Korean);
    t.Field("Japanese", &QARNLocalizatorLanguageWarningPanel::Japanese);
    t.Field("closeButton", &QARNLocalizatorLanguageWarningPanel::closeButton);
    t.Field("delaySlider", &QARNLocalizatorLanguageWarningPanel::delaySlider);
    t.Method("ShowPanel", &QARNLocalizatorLanguageWarningPanel::ShowPanel);
}

}  // namespace ash
