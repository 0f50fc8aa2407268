#pragma once
// The frame loop's peer: plain objects with a virtual Update and LateUpdate. Made in their own source
// file so the loop that calls them cannot see the concrete type (and turn the calls into direct ones).
#include <memory>

namespace ash::bench {

struct BareBehaviour {
    virtual ~BareBehaviour() = default;
    virtual void Update() {}
    virtual void LateUpdate() {}
    bool enabled = true;
};

// Counts its updates, as the project's benchmark component does.
std::unique_ptr<BareBehaviour> MakeBareSpinner();
float BareSpinnerAngle(const BareBehaviour& b);

}  // namespace ash::bench
