#pragma once
// One notice on screen: it shows for `timer` seconds of real time, then plays its hide clip
// ("NotificationFabHide", when it has one) and removes itself once that clip is over.
#include "platform/core/Component.h"

namespace ash {

class NotificationFab : public Component {
  public:
    static constexpr const char* kTypeName = "NotificationFab";
    static constexpr const char* kHideClip = "NotificationFabHide";
    float timer = 3;

    void Update() override;
    bool hiding() const { return hiding_; }

  private:
    bool hiding_ = false;
    float hideLeft_ = 0;
};

}  // namespace ash
