#pragma once
// An on/off switch drawn with two pictures: child 0 while off, child 1 while on.
#include "platform/audio/AudioClip.h"
#include "platform/ui/Selectable.h"

namespace ash {

class Switcher : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    bool isOn = true;
    AudioClipRef switchSound;
    CallList OnSwitch;

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override { Click(); }
    void Click();

    void Switch();
    // `raise`: tell OnSwitch (a player's change); windows showing a stored value pass false.
    void SetOn(bool raise);
    void SetOff(bool raise);

  private:
    void Set(bool on, bool raise);
};

}  // namespace ash
