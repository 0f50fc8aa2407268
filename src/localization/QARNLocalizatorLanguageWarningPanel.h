#pragma once
// A one-time notice for languages whose translation is not complete: the first time ShowPanel is
// called while such a language is current, the panel appears; never again on this installation.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>

namespace ash {

class QARNLocalizatorLanguageWarningPanel : public Component {
  public:
    static constexpr const char* kPrefKey = "qarn_language_warning";

    // The languages the notice is shown for, in table order.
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
    // Parts of the panel's layout. The slider is held as its object until the interface toolkit
    // provides a slider type.
    Ref<GameObject> closeButton;
    Ref<GameObject> delaySlider;

    // Shows this object when the current language is flagged and the notice has not been shown yet.
    void ShowPanel();
};

}  // namespace ash
