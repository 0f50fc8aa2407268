#pragma once
// The look of the whole scene: ambient light and distance fog. A scene holds one; without it the
// renderer uses these defaults.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace ash {

class RenderSettings : public Component {
  public:
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.55f, 0.6f, 1};
    float fogStart = 0;
    float fogEnd = 0;  // 0: the camera's far distance

    void OnEnable() override;
    void OnDisable() override;
    ~RenderSettings() override;

    // The most recently enabled settings of the running scenes, or null.
    static RenderSettings* Current();
    // Linear fog amount 0..1 at `distance` from a camera whose far distance is `cameraFar`.
    float FogFactor(float distance, float cameraFar) const;
    float EffectiveFogEnd(float cameraFar) const { return fogEnd > 0 ? fogEnd : cameraFar; }
};

}  // namespace ash
