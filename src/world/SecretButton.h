#pragma once
// A button on a wall that opens a hidden wall (found by identifier when the level starts). Near it, an
// alarm zone hints that something is hidden; opening the secret switches the hint off for good.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

#include <string>

namespace ash {

class SecretButton : public Component {
  public:
    // Taps from this far or farther are ignored.
    static constexpr float kReach = 2.3f;
    static constexpr int kOpenedText = 131;

    std::string targetDoorIdent;
    Ref<GameObject> alarmZone;
    CallList clickEvent;
    Ref<GameObject> door;
    bool clicked = false;

    void Start() override;
    void OnMouseDown() override;
    // Opens the hidden wall; also how a save brings an opened secret back, so it shows nothing.
    void OpenProcess();

  private:
    void PressEffect();
    void FindDoor();
};

class SecretButtonAlarmZone : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ash
