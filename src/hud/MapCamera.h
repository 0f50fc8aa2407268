#pragma once
// The level map's camera rig: its first child is the camera body. With auto height on, it keeps itself
// 2.7 units above whatever its view ray meets on the fog layers.
#include "platform/core/Component.h"

#include <cstdint>

namespace ash {

class MapCamera : public Component {
  public:
    static constexpr const char* kTypeName = "MapCamera";
    static constexpr float kAboveHit = 2.7f;
    bool autoHeightMap = true;
    float minHeight = 4, maxHeight = 40;
    int32_t fogLayer = ~0;
    Ref<GameObject> body;

    void Awake() override;
    void Update() override;
};

}  // namespace ash
