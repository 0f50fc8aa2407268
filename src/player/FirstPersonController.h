#pragma once
// Walks the player over the ground as a capsule with gravity, runs while stamina lasts, drives the run
// button's state, plays steps and head bob from the step cycle, and takes its movement from the
// on-screen stick or from keyboard and gamepad axes. Look is delegated to the MouseLook beside it.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"
#include "player/HeadBob.h"
#include "player/MouseLook.h"

#include <map>
#include <string>
#include <vector>

namespace ash {

class AudioSource;
class Button;
class Camera;
class Outline;

class FirstPersonController : public Component {
  public:
    bool MobileController = true;
    bool blockRuns = false;
    Ref<AudioSource> runBreathAudio;
    float stamina = 0;
    float maxStamina = 6;
    bool m_IsWalking = true;
    float m_WalkSpeed = 5;
    float m_RunSpeed = 10;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 10;
    float m_StickToGroundForce = 10;
    float m_GravityMultiplier = 2;
    Ref<MouseLook> m_MouseLook;
    bool m_UseFovKick = true;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5;
    std::vector<AudioClipRef> m_FootstepSounds;
    AudioClipRef m_JumpSound;
    AudioClipRef m_LandSound;
    Ref<Camera> m_Camera;
    bool m_Jump = false;
    bool m_Jumping = false;
    float m_YRotation = 0;
    Vec2 m_Input{0, 0};
    Vec3 m_MoveDir{0, 0, 0};
    Ref<CharacterController> m_CharacterController;
    CollisionFlags m_CollisionFlags = CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    Vec3 m_OriginalCameraPosition{0, 0, 0};
    float m_StepCycle = 0;
    float m_NextStep = 0;
    Ref<AudioSource> m_AudioSource;
    Ref<GameObject> UI;
    bool isAshvaleController = true;
    Ref<Button> ashvale_RunButton;
    Ref<Outline> ashvale_RunButtonOutline;
    Ref<Button> classic_RunButton;
    Ref<Outline> classic_RunButtonOutline;
    Vec2 RunAxis{0, 0};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetRun();
    void SetMobileInput();
    void RotateView();
    // The quick half turn about the vertical axis: at most 40 degrees a frame, over after 0.2 s at most;
    // movement and look wait for it.
    void TurnRound();
    bool isTurning() const { return turning_; }

    // What the ground under the player is made of, from its renderer's material ("" for plain ground).
    std::string SurfaceUnderfoot() const;

    Button* activeRunButton() const;
    Outline* activeRunButtonOutline() const;

  private:
    float GetInput();
    void ProgressStepCycle(float speed);
    void UpdateCameraPosition(float speed);
    void PlayFootStepAudio();
    // assets/audio/Step_<surface>_1, _2, ... loaded on first use; m_FootstepSounds where there are
    // fewer than two.
    std::vector<AudioClipRef>& StepSoundsFor(const std::string& surface);
    void PlayLandingSound();
    void SetRunButtonUsable(bool usable);
    void SetRunBreath(bool on);
    // Desktop keys (and the pad buttons they stand for): run while held, turn round once per press.
    void ReadRunAndTurnKeys();
    void AdvanceTurn();
    std::map<std::string, std::vector<AudioClipRef>, std::less<>> surfaceSteps_;
    bool _wasWalking = true;
    bool runKeyHeld_ = false;
    bool turning_ = false;
    Quat turnTarget_{1, 0, 0, 0};
    float turnStart_ = 0;
};

}  // namespace ash
