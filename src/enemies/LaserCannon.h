#pragma once
// A laser cannon: sweeps its beam ("Head/Laser") every `timer` seconds for the whole level; the sweep
// and the beam's showing and hiding are its clips. It has no off switch.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace ash {

class LaserCannon : public Component {
  public:
    enum class Direction : int32_t { ToLeft = 0, ToRight = 1, ToCenter = 2 };

    Direction direction = Direction::ToLeft;
    float timer = 5;
    float _timer = 0;
    bool _inLevel = false;

    void Start() override;
    void Update() override;
    void Refresh();

    // "LaserCannon", "LaserCannon2" or "LaserCannonCenter".
    static const char* ClipOf(Direction d);
};

ASH_ENUM_NAMES(LaserCannon::Direction, {0, "ToLeft"}, {1, "ToRight"}, {2, "ToCenter"});

}  // namespace ash
