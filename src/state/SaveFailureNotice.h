#pragma once
// Tells the player that a save could not be written. Inside a level the HUD shows it as a notification;
// elsewhere (main menu, pause menu) the component's own child "Window" shows it, with its Text
// "Window/Message", for a few seconds. The component sits on an always-active holder.
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

#include <string>

namespace ash {

struct SaveFailure;
class Text;

class SaveFailureNotice : public Component {
  public:
    Ref<GameObject> window;  // default: the child "Window"
    Ref<Text> message;       // default: the Text on "Window/Message"
    float showSeconds = 6;   // real seconds: the pause menu stops game time

    void Awake() override;
    void Update() override;

    // What the player reads for `failure`, in the current language.
    static std::string MessageFor(const SaveFailure& failure);
    void Show(const SaveFailure& failure);

  private:
    Connection connection_;
    float shownFor_ = 0;
};

}  // namespace ash
