#pragma once
// The wake-up zone around the player: enemies inside it animate, wall monitors inside it show their
// screens, unopened chests inside it show their arrow. It follows the player when `followPlayer` is
// set. Monitors and chests are reached through the registry by type and field name, so the zone
// works with whichever of them the level holds.
#include "platform/core/Component.h"

namespace ash {

class Optimizator : public Component {
  public:
    bool followPlayer = true;

    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ash
