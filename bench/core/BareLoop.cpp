#include "BareLoop.h"

namespace ash::bench {

namespace {
struct BareSpinner : BareBehaviour {
    float angle = 0;
    void Update() override { angle += 1.f; }
};
}  // namespace

std::unique_ptr<BareBehaviour> MakeBareSpinner() {
    return std::make_unique<BareSpinner>();
}

float BareSpinnerAngle(const BareBehaviour& b) {
    return static_cast<const BareSpinner&>(b).angle;
}

}  // namespace ash::bench
