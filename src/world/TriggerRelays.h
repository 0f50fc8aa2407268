#pragma once
// Small relays through which a level's configured calls are started: named entry points, object and
// touch events, the stairs' free vertical view, and analytics markers.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

#include <string>

namespace ash {

// Four named entry points for configured calls and animation events.
class TriggerEvent : public Component {
  public:
    CallList targetEvent, targetEvent2, targetEvent3, targetEvent4;

    void CallEvent() { targetEvent.Run(this); }
    void CallEvent2() { targetEvent2.Run(this); }
    void CallEvent3() { targetEvent3.Run(this); }
    void CallEvent4() { targetEvent4.Run(this); }
};

class MainBehaviorTrigger : public Component {
  public:
    CallList onEnable, onDisable, onMouseDown, onMouseUp, onMouseEnter, onMouseExit;

    void OnEnable() override { onEnable.Run(this); }
    void OnDisable() override { onDisable.Run(this); }
    void OnMouseDown() override { onMouseDown.Run(this); }
    void OnMouseUp() override { onMouseUp.Run(this); }
    void OnMouseEnter() override { onMouseEnter.Run(this); }
    void OnMouseExit() override { onMouseExit.Run(this); }
};

// On stairs the player may look up and down even in the level-view camera mode.
class StairsTrigger : public Component {
  public:
    static constexpr float kLimit = 28.5f;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class AnalyticTrigger : public Component {
  public:
    std::string EventName, ParamName, ParamValue;
    bool addGameDifficult = false, addLevelTime = false, addPlayerHealth = false,
         addTotalSuppliesUses = false, addTotalPistolAmmo = false, addTotalShotgunAmmo = false,
         addPlayerDeathCount = false, addGameFps = false;
    // A preference set to 1 after the first report, so the event is reported once per device.
    std::string PrefsSaveName;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ash
