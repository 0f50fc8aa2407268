#pragma once
// A napalm turret: a head carrying a small and a big flame (its children 0 and 1), one of them
// burning; the head either stays put or turns round and round. The flames hurt through their own
// "FireTrap" volumes.
#include "enemies/Turel.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace ash {

class NapalmTurel : public Turel {
  public:
    enum class WorkType : int32_t { Static = 0, Around = 1 };
    enum class FlameType : int32_t { Small = 0, Big = 1 };

    WorkType workType = WorkType::Static;
    FlameType flameType = FlameType::Small;
    float rotationSpeed = 1;  // degrees per second of the turn
    Ref<GameObject> head;

    void Start() override;
    void Update() override;

    void DisableTurel() override;
    void StaticWorkType();
    void Refresh();
    void ChangeFlame();

  private:
    GameObject* Head();
    void SetFlames(bool small, bool big);
};

ASH_ENUM_NAMES(NapalmTurel::WorkType, {0, "Static"}, {1, "Around"});
ASH_ENUM_NAMES(NapalmTurel::FlameType, {0, "Small"}, {1, "Big"});

}  // namespace ash
