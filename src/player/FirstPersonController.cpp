/*
 * Splits the player's control between two clocks. Update reads the run and turn keys, turns the
 * view and notices landings, while FixedUpdate turns input into a velocity, spends or restores
 * stamina, moves the capsule and then feeds the speed it reached to the footsteps and camera bob.
 * m_IsWalking is the switch between them: keys and SetRun clear it, and exhaustion or standing
 * still sets it again. A half turn in progress suspends both paths. Start must run first, since it
 * finds the camera, the look and the buttons and records the camera's rest position.
 */
#include "player/FirstPersonController.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ash {

void FirstPersonController::Start() {
    // References already set are kept; just the empty ones are looked up.
    if (!m_CharacterController) m_CharacterController = GetComponent<CharacterController>();
    if (!m_Camera) m_Camera = Camera::main();
    if (!m_MouseLook) m_MouseLook = GetComponent<MouseLook>();
    if (Camera* cam = m_Camera.get()) {
        // Taken before any bob has moved the camera, because UpdateCameraPosition returns the
        // height to this value when the player stands or falls.
        m_OriginalCameraPosition = cam->transform().localPosition();
        m_FovKick.Setup(cam->fieldOfView);
        m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    } else {
        Log::Error("[FirstPersonController] {} has no camera", gameObject().Path());
    }
    m_Jumping = false;
    if (!m_AudioSource) m_AudioSource = GetComponent<AudioSource>();
    if (MouseLook* look = m_MouseLook.get(); look && m_Camera) look->Init(transform(), m_Camera->transform());

    // A missing canvas or button leaves its references empty, and the code that uses them checks
    // for that.
    UI = GameObject::Find("/UI");
    if (GameObject* ui = UI.get()) {
        if (GameObject* b = ui->FindChild("Controller_AshvaleStyle/RunButton")) {
            ashvale_RunButton = b->GetComponent<Button>();
            ashvale_RunButtonOutline = b->GetComponent<Outline>();
        }
        if (GameObject* b = ui->FindChild("Controller_ClassicStyle/RunButton")) {
            classic_RunButton = b->GetComponent<Button>();
            classic_RunButtonOutline = b->GetComponent<Outline>();
        }
    }
    stamina = maxStamina;
    // Equal at the start, so the first GetInput sees no change of pace and does not kick the field
    // of view.
    _wasWalking = m_IsWalking;
}

Button* FirstPersonController::activeRunButton() const {
    return isAshvaleController ? ashvale_RunButton.get() : classic_RunButton.get();
}

Outline* FirstPersonController::activeRunButtonOutline() const {
    return isAshvaleController ? ashvale_RunButtonOutline.get() : classic_RunButtonOutline.get();
}

// Flips the flag without looking at stamina, so that check is left to the caller;
// ReadRunAndTurnKeys tests blockRuns and the button first. FixedUpdate drops back to walking once
// stamina is used up or the player's velocity is zero.
void FirstPersonController::SetRun() {
    m_IsWalking = false;
}

// GetInput clears MobileController as soon as a keyboard or gamepad axis moves, so this has to be
// called again before RunAxis counts once more.
void FirstPersonController::SetMobileInput() {
    MobileController = true;
    if (MouseLook* look = m_MouseLook.get()) look->MobileController = true;
}

void FirstPersonController::RotateView() {
    if (MouseLook* look = m_MouseLook.get(); look && m_Camera)
        look->LookRotation(transform(), m_Camera->transform());
}

void FirstPersonController::ReadRunAndTurnKeys() {
    constexpr int kTurnButton = 3, kRunButton = 8;
    // Returning before runKeyHeld_ is updated means that a key let go while the game is stopped is
    // still seen as a release on the first running frame.
    if (Time::timeScale() <= 0) return;  // a stopped game (a window asking) takes no game keys
    bool run = Input::GetKey(KeyCode::LeftShift) || Input::GetJoystickButton(kRunButton);
    if (run && !blockRuns) {
        Button* b = activeRunButton();
        // A held key asks again on each frame. Standing still makes the button unusable, so the
        // run starts after the first physics step that really moves the player. Without a button
        // the key alone decides.
        if (!b || b->IsInteractable()) SetRun();
    } else if (!run && runKeyHeld_) {
        // Reached just on the frame of release. Doing this whenever the key is up would cancel a
        // run started through SetRun by other means.
        m_IsWalking = true;
    }
    runKeyHeld_ = run;
    if (Input::GetKeyDown(KeyCode::T) || Input::GetJoystickButtonDown(kTurnButton)) TurnRound();
}

void FirstPersonController::TurnRound() {
    if (turning_) return;
    // Multiplying on the right turns about the body's own up axis: a heading of 30 degrees becomes
    // 210.
    turnTarget_ = transform().rotation() * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
    turnStart_ = Time::time();
    turning_ = true;
}

void FirstPersonController::AdvanceTurn() {
    Quat now = transform().rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. What remains is the cosine of half the angle still to go.
    float d = std::fabs(glm::dot(now, turnTarget_));
    constexpr float kStep = glm::radians(40.f);
    if (d > 0.999999f) {
        transform().SetRotation(turnTarget_);
    } else {
        float angle = 2 * std::acos(std::min(d, 1.f));
        // The fraction is chosen so that one call covers 40 degrees. From 180 left, 40/180 leaves
        // 140, then 100, 60 and 20, and the fifth call is capped at 1 and arrives.
        transform().SetRotation(glm::slerp(now, turnTarget_, std::min(1.f, kStep / angle)));
        // Snaps to the exact target on arrival. Otherwise the turn goes on next frame while less
        // than 0.2 s has passed; after that it ends at the angle reached.
        if (std::fabs(glm::dot(transform().rotation(), turnTarget_)) > 0.999999f)
            transform().SetRotation(turnTarget_);
        else if (Time::time() - turnStart_ < 0.2f)
            return;
    }
    turning_ = false;
    // The body was rotated here and not through the look, so the look is initialised again from
    // the new rotation, as in Start.
    if (MouseLook* look = m_MouseLook.get(); look && m_Camera) look->Init(transform(), m_Camera->transform());
}

void FirstPersonController::Update() {
    ReadRunAndTurnKeys();
    // Leaving here also skips the ground check, so a landing during the turn is noticed on the
    // first Update after it.
    if (turning_) {
        AdvanceTurn();
        return;
    }
    RotateView();
    CharacterController* cc = m_CharacterController.get();
    if (!cc) return;
    bool grounded = cc->isGrounded();
    // m_PreviouslyGrounded begins as false, so the first grounded frame after the start counts as
    // a landing too.
    if (!m_PreviouslyGrounded && grounded) {
        m_JumpBob.Start();
        PlayLandingSound();
        m_MoveDir.y = 0;
        m_Jumping = false;
        if (!m_AudioSource) m_AudioSource = GetComponent<AudioSource>();
    }
    // Walking off an edge: the downward speed that held the player to the ground is cleared, so
    // the fall starts from zero and not from m_StickToGroundForce.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;
}

// Stores the direction in m_Input and returns the speed for the current pace. RunAxis is used
// while MobileController is set, and any movement on the axes clears that flag first.
float FirstPersonController::GetInput() {
    float horizontal = Input::GetAxis("Horizontal");
    float vertical = Input::GetAxis("Vertical");
    if (horizontal != 0 || vertical != 0) MobileController = false;
    Vec2 in = (vertical == 0 && MobileController) ? RunAxis : Vec2(horizontal, vertical);
    float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = in;
    // Shortens diagonals: (1, 1) has length 1.41 and becomes (0.71, 0.71). Shorter input is left
    // as it is.
    if (glm::length(m_Input) > 1) m_Input = glm::normalize(m_Input);
    // The view widens while running and narrows again on walking.
    if (m_IsWalking != _wasWalking && m_UseFovKick && m_CharacterController &&
        glm::length(m_CharacterController->velocity()) > 0)
        m_FovKick.Kick(!m_IsWalking);
    // Updated even when no kick was given, so a change of pace made while standing does not widen
    // the view later.
    _wasWalking = m_IsWalking;
    return speed;
}

void FirstPersonController::FixedUpdate() {
    CharacterController* cc = m_CharacterController.get();
    if (!cc || turning_) return;
    float dt = Time::fixedDeltaTime();
    float speed = GetInput();

    Vec3 desired = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    RaycastHit hit;
    // The sphere starts at the object's position and stops with its lowest point height/2 below
    // it. Height 1.8 and radius 0.5 give a reach of 0.4, and 0.4 + 0.5 = 0.9.
    float reach = cc->height / 2 - cc->radius;
    if (Physics::SphereCast(transform().position(), cc->radius, {0, -1, 0}, hit, reach, Layers::kAll,
                            QueryTriggerInteraction::Ignore) &&
        glm::length(hit.normal) > 0) {
        Vec3 n = glm::normalize(hit.normal);
        // Removes the part of the direction that points into or out of the ground, leaving a
        // direction along the slope.
        desired -= n * glm::dot(desired, n);
    }
    // Normalising a zero vector would give NaN, hence the threshold. Past it the length is 1, so a
    // light push on the stick moves at full speed. Up a 30 degree slope the horizontal part is
    // 0.87, so a speed of 5 gives 4.33 across the ground.
    if (glm::length(desired) > 1e-6f) desired = glm::normalize(desired);
    m_MoveDir.x = desired.x * speed;
    m_MoveDir.z = desired.z * speed;

    Outline* outline = activeRunButtonOutline();
    if (m_IsWalking) {
        if (outline) outline->SetEnabled(false);
        // Stamina is counted in seconds: a full 6 lasts six seconds of running and comes back at
        // the same pace.
        if (stamina < maxStamina) stamina += dt;
        // After exhaustion running stays blocked until stamina passes 2, about two seconds of
        // walking, so the player cannot flicker between the two paces around zero.
        if (blockRuns && stamina > 2) {
            blockRuns = false;
            SetRunBreath(false);
        }
    } else {
        if (outline) outline->SetEnabled(true);
        stamina -= dt;
        if (stamina <= 0) {
            m_IsWalking = true;
            SetRunButtonUsable(false);
            SetRunBreath(true);
            // Must be set before ProgressStepCycle runs below, which would otherwise make the
            // button usable again in this same step.
            blockRuns = true;
        }
    }

    // On the ground a constant downward speed replaces the vertical one and keeps the capsule in
    // contact on slopes. In the air gravity adds up step by step.
    if (cc->isGrounded())
        m_MoveDir.y = -m_StickToGroundForce;
    else
        m_MoveDir += Physics::gravity() * m_GravityMultiplier * dt;
    m_CollisionFlags = cc->Move(m_MoveDir * dt);

    // Both calls read the controller's velocity, so they come after Move. They also use the
    // controller unchecked, relying on the test at the top of this method.
    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
    if (MouseLook* look = m_MouseLook.get(); look && look->lockCursor) look->UpdateCursorLock();
    if (Camera* cam = m_Camera.get(); cam && m_UseFovKick) cam->fieldOfView = m_FovKick.Advance(dt);
}

void FirstPersonController::ProgressStepCycle(float speed) {
    CharacterController* cc = m_CharacterController.get();
    Vec3 v = cc->velocity();
    float factor = m_IsWalking ? 1.f : m_RunstepLenghten;
    // Walking at 5 adds 5 + 5 = 10 a second, so an interval of 5 gives a step every 0.5 s. Running
    // at 10 with factor 0.7 adds 17, a step about every 0.29 s.
    if (glm::dot(v, v) > 0 && (m_Input.x != 0 || m_Input.y != 0))
        m_StepCycle += (glm::length(v) + speed * factor) * Time::fixedDeltaTime();
    // Standing still ends a run and greys out the button, so stamina recovers.
    if (v == Vec3(0, 0, 0)) {
        SetRunButtonUsable(false);
        m_IsWalking = true;
    } else if (!blockRuns) {
        SetRunButtonUsable(true);
    }
    if (!(m_StepCycle > m_NextStep)) return;
    // Counted from the present cycle value and not from the old mark, so an overshoot does not
    // bring the next step forward.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    Camera* cam = m_Camera.get();
    // Advanced before the early return, so the landing dip runs its course even with head bob
    // switched off.
    m_JumpBob.Advance(Time::fixedDeltaTime());
    if (!m_UseHeadBob || !cam) return;
    CharacterController* cc = m_CharacterController.get();
    Vec3 pos;
    Vec3 v = cc->velocity();
    if (glm::length(v) > 0 && cc->isGrounded()) {
        float factor = m_IsWalking ? 1.f : m_RunstepLenghten;
        pos = m_HeadBob.DoHeadBob(glm::length(v) + speed * factor, Time::fixedDeltaTime());
        pos.y -= m_JumpBob.Offset();
    } else {
        // Sideways offset stays where the last bob left it; the height alone goes back to rest,
        // less the landing dip.
        pos = cam->transform().localPosition();
        pos.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    cam->transform().SetLocalPosition(pos);
}

void FirstPersonController::SetRunButtonUsable(bool usable) {
    if (Button* b = activeRunButton()) b->SetInteractable(usable);
}

void FirstPersonController::SetRunBreath(bool on) {
    if (AudioSource* a = runBreathAudio.get()) a->gameObject().SetActive(on);
}

void FirstPersonController::PlayLandingSound() {
    if (AudioSource* a = m_AudioSource.get(); a && m_LandSound) a->PlayOneShot(m_LandSound);
}

void FirstPersonController::PlayFootStepAudio() {
    if (!m_CharacterController || !m_CharacterController->isGrounded()) return;
    AudioSource* a = m_AudioSource.get();
    if (!a) return;
    std::vector<AudioClipRef>& steps = StepSoundsFor(SurfaceUnderfoot());
    // The choice below starts at index 1, so it needs two clips; a list with one stays silent.
    if (steps.size() < 2) return;
    // Any sound but the one just played, which then takes the first place.
    size_t n = static_cast<size_t>(Random::Range(1, static_cast<int>(steps.size())));
    a->PlayOneShot(steps[n]);
    // StepSoundsFor returns the stored list by reference, so the swap lasts until the next step.
    // From A, B, C, playing C leaves C, B, A, and the next choice is B or A.
    std::swap(steps[n], steps[0]);
}

std::string FirstPersonController::SurfaceUnderfoot() const {
    const CharacterController* cc = m_CharacterController.get();
    // Reaches 0.3 below the capsule's foot. The fallback of 1.3 is what a height of 2 would give.
    float reach = cc ? cc->height / 2 + 0.3f : 1.3f;
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), {0, -1, 0}, hit, reach, Layers::kAll,
                          QueryTriggerInteraction::Ignore))
        return {};
    GameObject* ground = hit.gameObject();
    return ground ? SurfaceOf(*ground) : std::string();
}

std::vector<AudioClipRef>& FirstPersonController::StepSoundsFor(const std::string& surface) {
    if (surface.empty()) return m_FootstepSounds;
    auto it = surfaceSteps_.find(surface);
    if (it == surfaceSteps_.end()) {
        std::vector<AudioClipRef> clips;
        // Stops at the first number that fails to load, so a gap hides the clips after it; at most
        // eight are used.
        for (int i = 1; i <= 8; ++i) {
            std::string err;
            auto clip = AudioClip::Load("Step_" + surface + "_" + std::to_string(i), err);
            if (!clip) break;
            clips.push_back(std::move(clip));
        }
        if (clips.size() < 2) {
            Log::Warn(
                "'{}': no step sounds for the surface '{}' (assets/audio/Step_{}_1, _2...); the plain "
                "steps play there",
                gameObject().Path(), surface, surface);
            // A lone clip is dropped too. The empty list is still stored, so the loading and the
            // warning happen once for each surface.
            clips.clear();
        }
        it = surfaceSteps_.emplace(surface, std::move(clips)).first;
    }
    // A std::map keeps references to its entries valid when others are added, so the caller may
    // hold on to this list.
    return it->second.empty() ? m_FootstepSounds : it->second;
}

// The quoted names are separate from the C++ ones: renaming a member leaves its registered name
// unchanged until the string is edited too.
ASH_REGISTER(FirstPersonController, Component) {
    t.Field("MobileController", &FirstPersonController::MobileController);
    t.Field("blockRuns", &FirstPersonController::blockRuns);
    t.Field("runBreathAudio", &FirstPersonController::runBreathAudio);
    t.Field("stamina", &FirstPersonController::stamina, kRuntime);
    t.Field("maxStamina", &FirstPersonController::maxStamina);
    t.Field("m_IsWalking", &FirstPersonController::m_IsWalking, kRuntime);
    t.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed);
    t.Field("m_RunSpeed", &FirstPersonController::m_RunSpeed);
    t.Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten);
    t.Field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed);
    t.Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce);
    t.Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
    t.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
    t.Field("m_UseFovKick", &FirstPersonController::m_UseFovKick);
    t.Field("m_FovKick", &FirstPersonController::m_FovKick);
    t.Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob);
    t.Field("m_HeadBob", &FirstPersonController::m_HeadBob);
    t.Field("m_JumpBob", &FirstPersonController::m_JumpBob);
    t.Field("m_StepInterval", &FirstPersonController::m_StepInterval);
    t.Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds);
    t.Field("m_JumpSound", &FirstPersonController::m_JumpSound);
    t.Field("m_LandSound", &FirstPersonController::m_LandSound);
    t.Field("m_Camera", &FirstPersonController::m_Camera);
    t.Field("m_Jump", &FirstPersonController::m_Jump, kRuntime);
    t.Field("m_Jumping", &FirstPersonController::m_Jumping, kRuntime);
    t.Field("m_YRotation", &FirstPersonController::m_YRotation, kRuntime);
    t.Field("m_Input", &FirstPersonController::m_Input, kRuntime);
    t.Field("m_MoveDir", &FirstPersonController::m_MoveDir, kRuntime);
    t.Field("m_CharacterController", &FirstPersonController::m_CharacterController);
    t.Field("m_PreviouslyGrounded", &FirstPersonController::m_PreviouslyGrounded, kRuntime);
    t.Field("m_OriginalCameraPosition", &FirstPersonController::m_OriginalCameraPosition, kRuntime);
    t.Field("m_StepCycle", &FirstPersonController::m_StepCycle, kRuntime);
    t.Field("m_NextStep", &FirstPersonController::m_NextStep, kRuntime);
    t.Field("m_AudioSource", &FirstPersonController::m_AudioSource);
    t.Field("UI", &FirstPersonController::UI);
    t.Field("isAshvaleController", &FirstPersonController::isAshvaleController);
    t.Field("ashvale_RunButton", &FirstPersonController::ashvale_RunButton);
    t.Field("ashvale_RunButtonOutline", &FirstPersonController::ashvale_RunButtonOutline);
    t.Field("classic_RunButton", &FirstPersonController::classic_RunButton);
    t.Field("classic_RunButtonOutline", &FirstPersonController::classic_RunButtonOutline);
    t.Field("RunAxis", &FirstPersonController::RunAxis, kRuntime);
    t.Method("SetRun", &FirstPersonController::SetRun);
    t.Method("SetMobileInput", &FirstPersonController::SetMobileInput);
    t.Method("RotateView", &FirstPersonController::RotateView);
}

}  // namespace ash
