#pragma once
// Portals: walking in plays the player's "EnteringPortalEffect" clip, whose event moves the player to
// the portal's destination (a PositionTrigger found by identifier when the level starts).
#include "platform/core/Component.h"

#include <string>

namespace ash {

class Portal : public Component {
  public:
    static constexpr const char* kClip = "EnteringPortalEffect";
    static constexpr const char* kFlash = "PortalFX";  // HUD child

    std::string targetPositionIdent;
    Ref<GameObject> targetPosition;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    bool reported_ = false;
};

// Marks a portal destination; its IdentComponent names it.
class PositionTrigger : public Component {};

// On the player: where the portal clip's event puts the player.
class MovePlayerToTriggerPosition : public Component {
  public:
    Ref<GameObject> targetTrigger;

    void MoveToTarget();
};

}  // namespace ash
