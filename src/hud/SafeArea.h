#pragma once
// Keeps an element clear of a phone's rounded corners and camera cut-out: on screens wider than
// about 2:1 it moves in from the side it is anchored to (a stretched element shrinks from both).
// The shift is applied as a change, so places set by the layout editor are kept.
#include "platform/core/Component.h"

namespace ash {

class SafeArea : public Component {
  public:
    static constexpr const char* kTypeName = "SafeArea";
    float wideInset = 64;      // layout units on each side
    float wideAspect = 1.95f;  // width / height from which the inset applies

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    float applied() const { return applied_; }

  private:
    void Apply();
    float applied_ = 0;
};

}  // namespace ash
