#pragma once
// Signs the player in to the platform's achievements service when it starts and can show that
// service's own list. The game's progress stays with Achievements; nothing in the game reports to
// the service on its own.
#include "platform/core/Component.h"

#include <string>

namespace ash {

class GoogleAchievements : public Component {
  public:
    void Start() override;

    void ShowAchievementsUI();
    // Reports 100 % for a platform achievement.
    void UnlockAchievement(const std::string& id);
    // Raises a platform achievement by one step.
    void AddAchievementProgress(const std::string& id);
};

}  // namespace ash
