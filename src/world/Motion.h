#pragma once
// Things that move or turn on their own: projectiles of scenery, fans, sinking platforms and the
// decoration mechanisms the level editor places.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Coroutine.h"

#include <cstdint>

namespace ash {

// Straight ahead along its forward axis, for ever, after an optional delay.
class MoveTranslate : public Component {
  public:
    float speed = 20;
    float startDelay = 0;

    void Update() override;
};

class RotationObject : public Component {
  public:
    enum class Vector : int32_t { X = 0, Y = 1, Z = 2 };

    Vector rotateVector = Vector::Z;
    float rotateSpeed = 30;  // degrees per second
    bool rotateOnEnable = true;
    bool _rotation = false;

    void OnEnable() override;
    void Update() override;
    void StartRotation() { _rotation = true; }
};

// Stands for two seconds, lowers its first child for one and a half, then switches it off.
class SinkAndDisable : public Component {
  public:
    static constexpr float kDuration = 3.5f;
    static constexpr float kSinkFrom = 1.5f;
    static constexpr float kStep = 0.02f;  // per frame, as the platforms were tuned

    bool _start = false;
    bool process = false;
    float timer = kDuration;

    void StartSink();
    void Update() override;
};

class Mechanism : public Component {
  public:
    bool startDelay = false;

    void Start() override;
    // The editor's reset: the moving part back at its rest height and the animation started again.
    void Refresh();

  private:
    Task Run();
};

// Seven parts, each turning about its own vertical axis at its own speed (degrees per second).
class Mechanism2 : public Component {
  public:
    float speed1 = 0, speed2 = 0, speed3 = 0, speed4 = 0, speed5 = 0, speed6 = 0, speed7 = 0;
    Ref<GameObject> el1, el2, el3, el4, el5, el6, el7;

    void Update() override;
};

class RotateCube : public Component {
  public:
    float speed = 10;

    void Update() override;
    void AdjustSpeed(float newSpeed) { speed = newSpeed; }
};

class RotateObjects : public Component {
  public:
    float speedX = 0, speedY = 0, speedZ = 0;

    void Update() override;
};

ASH_ENUM_NAMES(RotationObject::Vector, {0, "X"}, {1, "Y"}, {2, "Z"});

}  // namespace ash
