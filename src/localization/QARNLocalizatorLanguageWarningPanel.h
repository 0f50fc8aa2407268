#pragma once
// A one-time notice for languages whose translation is not complete: the first time ShowPanel is
// called while such a language is current, the panel appears; never again on this installation.
#include "platform/core/Component.h"
#include "localization/QARNLanguage.h"
#include "platform/core/GameObject.h"

#include <string>

namespace ash {

// The language flags are the languages the notice is shown for.
class QARNLocalizatorLanguageWarningPanel : public Component, public QARNLanguageFlags {
  public:
    static constexpr const char* kPrefKey = "qarn_language_warning";

    // Parts of the panel's layout. The slider is held as its object until the interface toolkit
    // provides a slider type.
    Ref<GameObject> closeButton;
    Ref<GameObject> delaySlider;

    // Shows this object when the current language is flagged and the notice has not been shown yet.
    void ShowPanel();
};

}  // namespace ash
