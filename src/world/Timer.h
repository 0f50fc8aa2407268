#pragma once
// Waits from which levels are wired. Timer counts real time, so it keeps running while the game is
// stopped; EnableTimer waits in game time and switches an object on.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace ash {

class Timer : public Component {
  public:
    enum class ActivationType : int32_t { OnEnable = 0, NeedActivation = 1 };

    ActivationType activationType = ActivationType::OnEnable;
    float delayTime = 1;
    CallList targetEvent;
    float _time = 1;
    bool _work = false;

    void OnEnable() override;
    void Update() override;

    void StartTimer();
    void StartTimerAfter(float afterSec);
    void StopTimer() { _work = false; }
};

class EnableTimer : public Component {
  public:
    Ref<GameObject> targetGO;
    float time = 3;

    void OnEnable() override { StartCorout(); }
    // Remembered: StopCorout cancels it.
    void StartCorout();
    // Not remembered: only deactivating the object stops it.
    void StartTimer();
    void StopCorout();

  private:
    Task Wait();
    Coroutine remembered_;
};

ASH_ENUM_NAMES(Timer::ActivationType, {0, "OnEnable"}, {1, "NeedActivation"});

}  // namespace ash
