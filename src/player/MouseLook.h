#pragma once
// Turns the player's body about the vertical axis and pitches the camera and the held firearms, from
// touch drags (LookAxis), the mouse with its right button, or the gamepad's right stick.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ash {

class MouseLook : public Component {
  public:
    bool MobileController = false;
    float XSensitivity = 2;
    float YSensitivity = 2;
    bool clampVerticalRotation = true;
    float MinimumX = -90;
    float MaximumX = 90;
    bool smooth = false;
    float smoothTime = 5;
    bool lockCursor = false;
    float rotationY = 0;
    Quat m_CharacterTargetRot{1, 0, 0, 0};
    Quat m_CameraTargetRot{1, 0, 0, 0};
    Quat handgunRot{1, 0, 0, 0};
    Quat shotgungunRot{1, 0, 0, 0};
    Quat redShotgungunRot{1, 0, 0, 0};
    Ref<GameObject> weaponContainer;
    Ref<GameObject> handgunTransform;
    bool m_cursorIsLocked = true;
    Vec2 LookAxis{0, 0};
    Vec2 AxelerometrLookModificator{0, 0};

    // Takes the current local orientations of body and camera as the targets.
    void Init(Transform& character, Transform& camera);
    void LookRotation(Transform& character, Transform& camera);
    void SetCursorLock(bool value);
    void UpdateCursorLock();

    // The rotation `q` (about X only) with its pitch clamped to [minimum, maximum] degrees.
    static Quat ClampRotationAroundXAxis(const Quat& q, float minimum, float maximum);
};

}  // namespace ash
