/*
 * Shows the panel's object at most once per stored preference, when the current language is among
 * the flagged ones.
 */
#include "localization/QARNLocalizatorLanguageWarningPanel.h"

#include "localization/QARNLocalizator.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void QARNLocalizatorLanguageWarningPanel::ShowPanel() {
    if (Prefs::GetInt(kPrefKey, 0) != 0) return;
    auto* localizator = QARNLocalizator::Instance();
    if (!localizator) return;
    if (!Flag(localizator->currLanguage)) return;
    gameObject().SetActive(true);
    // Written only once the panel is shown. The early returns leave the preference unset, so a
    // later call in a flagged language can still show the notice.
    Prefs::SetInt(kPrefKey, 1);
}

ASH_REGISTER(QARNLocalizatorLanguageWarningPanel, Component) {
    RegisterLanguageFlags(t);
    t.Field("closeButton", &QARNLocalizatorLanguageWarningPanel::closeButton);
    t.Field("delaySlider", &QARNLocalizatorLanguageWarningPanel::delaySlider);
    t.Method("ShowPanel", &QARNLocalizatorLanguageWarningPanel::ShowPanel);
}

}  // namespace ash
