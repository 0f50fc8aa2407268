#pragma once
// Where a completed achievement is announced. The HUD and the hub each connect while they exist and
// show their own notice; with neither present the completion is silent.
//
//   noticeConnection_ = AchievementNotices::Unblocked().Connect(
//       [this](const Achievement& a) { ShowUnblockedAchievementNotification(a); });
#include "platform/core/Signal.h"
#include "progression/Achievement.h"

namespace ash {

class AchievementNotices {
  public:
    static Signal<const Achievement&>& Unblocked();
};

}  // namespace ash
