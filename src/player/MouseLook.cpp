/*
 * Turns look input into target rotations and applies them to the body, the camera and a held
 * weapon. Init has to copy the current orientations first, because LookRotation adds yaw and pitch
 * to the stored targets, not to the transforms. The body takes the yaw, while the camera and
 * firearm targets take the pitch. LookRotation picks one input source per call, then applies the
 * targets either directly or smoothed.
 */
#include "player/MouseLook.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

void MouseLook::Init(Transform& character, Transform& camera) {
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
    handgunRot = shotgungunRot = redShotgungunRot = m_CameraTargetRot;
}

Quat MouseLook::ClampRotationAroundXAxis(const Quat& q, float minimum, float maximum) {
    // q and -q are the same turn, so the doubled atan2 can leave the -180 to 180 range. A pitch of
    // 10 degrees stored negated gives -175 × 2 = -350, which the wrap brings back to 10 before
    // clamping.
    float angle = 2.f * std::atan2(q.x, q.w) * math::kRad2Deg;
    if (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    return math::AngleAxis(std::clamp(angle, minimum, maximum), {1, 0, 0});
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
    float joyX = Input::GetAxis("Joy X");
    float joyY = Input::GetAxis("Joy Y");
    // Any stick movement ends touch control, and LookRotation never turns it back on.
    if (joyX != 0 || joyY != 0) MobileController = false;

    float yaw, pitch;
    if (joyY == 0 && MobileController) {
        yaw = LookAxis.x * XSensitivity;
        pitch = LookAxis.y * YSensitivity;
    } else if (Input::GetMouseButton(1)) {
        yaw = Input::GetAxis("Mouse X") * XSensitivity * 15;
        pitch = Input::GetAxis("Mouse Y") * YSensitivity;
    } else {
        // Joy Y turns sideways and Joy X tilts. At XSensitivity 2 a full stick yaws 30 degrees per
        // call; frame time plays no part, so the call rate sets the turning speed.
        yaw = joyY * XSensitivity * 15;
        pitch = joyX * YSensitivity;
    }

    // A positive turn about X points the view down, hence the minus sign for looking up.
    Quat tilt = math::AngleAxis(-pitch, {1, 0, 0});
    m_CharacterTargetRot = m_CharacterTargetRot * math::AngleAxis(yaw, {0, 1, 0});
    Quat* pitched[] = {&m_CameraTargetRot, &handgunRot, &shotgungunRot, &redShotgungunRot};
    for (Quat* q : pitched) {
        *q = *q * tilt;
        // The firearms keep to the camera's limits, so a level view never holds a tilted gun.
        if (clampVerticalRotation) *q = ClampRotationAroundXAxis(*q, MinimumX, MaximumX);
    }

    if (smooth) {
        // Share of the remaining gap closed in this call: smoothTime 5 at 0.02 s gives 0.1. The
        // clamp keeps a long frame from overshooting the target.
        float t = std::clamp(smoothTime * Time::deltaTime(), 0.f, 1.f);
        character.SetLocalRotation(glm::slerp(character.localRotation(), m_CharacterTargetRot, t));
        camera.SetLocalRotation(glm::slerp(camera.localRotation(), m_CameraTargetRot, t));
        if (GameObject* w = weaponContainer.get())
            w->transform().SetLocalRotation(glm::slerp(w->transform().localRotation(), m_CameraTargetRot, t));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(m_CameraTargetRot);
        GameObject* pistol = handgunTransform.get();
        if (!pistol) pistol = character.gameObject().FindChild("Handgun");
        if (pistol) pistol->transform().SetLocalRotation(handgunRot);
    }
    if (lockCursor) UpdateCursorLock();
    // Without this reset one drag would be applied again on the next call.
    LookAxis = {0, 0};
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    // LookRotation stops updating the flag once lockCursor is off, so it is released here.
    if (!lockCursor) m_cursorIsLocked = false;
}

// The desktop cursor follows the flag: Escape frees it, a click takes it back.
void MouseLook::UpdateCursorLock() {
    if (Input::GetKeyUp(KeyCode::Escape))
        m_cursorIsLocked = false;
    else if (Input::GetMouseButtonUp(0))
        m_cursorIsLocked = true;
}

ASH_REGISTER(MouseLook, Component) {
    t.Field("MobileController", &MouseLook::MobileController);
    t.Field("XSensitivity", &MouseLook::XSensitivity);
    t.Field("YSensitivity", &MouseLook::YSensitivity);
    t.Field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
    t.Field("MinimumX", &MouseLook::MinimumX);
    t.Field("MaximumX", &MouseLook::MaximumX);
    t.Field("smooth", &MouseLook::smooth);
    t.Field("smoothTime", &MouseLook::smoothTime);
    t.Field("lockCursor", &MouseLook::lockCursor);
    t.Field("rotationY", &MouseLook::rotationY, kRuntime);
    t.Field("m_CharacterTargetRot", &MouseLook::m_CharacterTargetRot, kRuntime);
    t.Field("m_CameraTargetRot", &MouseLook::m_CameraTargetRot, kRuntime);
    t.Field("handgunRot", &MouseLook::handgunRot, kRuntime);
    t.Field("shotgungunRot", &MouseLook::shotgungunRot, kRuntime);
    t.Field("redShotgungunRot", &MouseLook::redShotgungunRot, kRuntime);
    t.Field("weaponContainer", &MouseLook::weaponContainer);
    t.Field("handgunTransform", &MouseLook::handgunTransform);
    t.Field("m_cursorIsLocked", &MouseLook::m_cursorIsLocked, kRuntime);
    t.Field("LookAxis", &MouseLook::LookAxis, kRuntime);
    t.Field("AxelerometrLookModificator", &MouseLook::AxelerometrLookModificator);
    t.Method("SetCursorLock", &MouseLook::SetCursorLock);
}

}  // namespace ash
