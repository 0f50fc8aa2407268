/*
 * Moves, turns and sinks scene objects, frame by frame or through an animation clip. The simple
 * movers multiply a speed by the frame time in Update, so their pace does not depend on the frame
 * rate. SinkAndDisable waits for StartSink and then runs on a countdown, ending with a request to
 * rebuild the navigation. Mechanism works through a coroutine, which Refresh stops and starts
 * again.
 */
#include "world/Motion.h"

#include "editor/LevelFile.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/core/FieldTraitsJson.h"

#include <utility>

namespace ash {

void MoveTranslate::Update() {
    // The delay is used up in place, and the frame that finishes it does not move yet: 0.03 s at
    // 0.02 s a frame goes to 0.01, then -0.01, and the third frame moves.
    if (startDelay > 0) {
        startDelay -= Time::deltaTime();
        return;
    }
    transform().Translate(Vec3(0, 0, speed * Time::deltaTime()));
}

void RotationObject::OnEnable() {
    if (rotateOnEnable) _rotation = true;
}

void RotationObject::Update() {
    if (!_rotation) return;
    Vec3 axis(0, 0, 0);
    // The enum value is the index of the axis, so it must stay 0, 1 or 2. With value 1, speed 90
    // and a frame of 0.02 s the turn is (0, 1.8, 0).
    axis[static_cast<int>(rotateVector)] = rotateSpeed * Time::deltaTime();
    transform().Rotate(axis);
}

// Calling this again during a sink starts the countdown over.
void SinkAndDisable::StartSink() {
    timer = kDuration;
    _start = true;
}

void SinkAndDisable::Update() {
    if (!_start) return;
    GameObject* child = gameObject().GetChild(0);
    timer -= Time::deltaTime();
    // The child stands still until the countdown has fallen to kSinkFrom, then drops by kStep per
    // frame until it reaches zero.
    if (timer <= kSinkFrom) process = true;
    if (process && child) child->transform().Translate(Vec3(0, -kStep, 0));
    // Runs once per StartSink, since _start is cleared here. The child is switched off before the
    // rebake is requested, so that it no longer counts as an obstacle. Without a child the
    // countdown and the request still happen.
    if (timer <= 0) {
        if (child) child->SetActive(false);
        _start = false;
        // Where it stood is floor now.
        if (NavigationSystem* nav = NavigationSystem::Current()) nav->RequestRebake();
    }
}

void Mechanism::Start() {
    StartCoroutine(Run());
}

// startDelay is a switch, not a length: when set, the clip begins one second late.
Task Mechanism::Run() {
    if (startDelay) co_await WaitForSeconds(1);
    if (auto* anim = GetComponent<Animation>()) anim->Play();
}

// Pending coroutines are stopped first; otherwise a delayed Run from before could start the clip
// on its own, ahead of the new one. The first child is put at a fixed height, so a restart does
// not depend on where the clip was stopped.
void Mechanism::Refresh() {
    StopAllCoroutines();
    if (auto* anim = GetComponent<Animation>()) anim->Stop();
    if (GameObject* part = gameObject().GetChild(0)) part->transform().SetLocalPosition(Vec3(0, 1.7f, 0));
    StartCoroutine(Run());
}

void Mechanism2::Update() {
    // Pairs each part with its speed through pointers, so the references are not copied every
    // frame. Parts left unset are skipped. A new part needs an entry here as well as its
    // registered fields.
    const std::pair<const Ref<GameObject>*, float> parts[] = {{&el1, speed1}, {&el2, speed2}, {&el3, speed3},
                                                              {&el4, speed4}, {&el5, speed5}, {&el6, speed6},
                                                              {&el7, speed7}};
    for (const auto& [part, speed] : parts)
        if (GameObject* e = part->get()) e->transform().Rotate(Vec3(0, speed * Time::deltaTime(), 0));
}

void RotateCube::Update() {
    transform().Rotate(Vec3(0, speed * Time::deltaTime(), 0));
}

void RotateObjects::Update() {
    // All three axes go into one Rotate call, each with its own speed per second.
    transform().Rotate(Vec3(speedX, speedY, speedZ) * Time::deltaTime());
}

ASH_REGISTER(MoveTranslate, Component) {
    t.Field("speed", &MoveTranslate::speed);
    t.Field("startDelay", &MoveTranslate::startDelay);
}

ASH_REGISTER(RotationObject, Component) {
    t.Field("rotateVector", &RotationObject::rotateVector);
    t.Field("rotateSpeed", &RotationObject::rotateSpeed);
    t.Field("rotateOnEnable", &RotationObject::rotateOnEnable);
    t.Field("_rotation", &RotationObject::_rotation, kRuntime);
    t.Method("StartRotation", &RotationObject::StartRotation);
}

ASH_REGISTER(SinkAndDisable, Component) {
    t.Field("_start", &SinkAndDisable::_start, kRuntime);
    t.Field("process", &SinkAndDisable::process, kRuntime);
    t.Field("timer", &SinkAndDisable::timer, kRuntime);
    t.Method("StartSink", &SinkAndDisable::StartSink);
}

ASH_REGISTER(Mechanism, Component) {
    t.Field("startDelay", &Mechanism::startDelay, InLevel("mechanismStartDelay"));
    t.Method("Refresh", &Mechanism::Refresh);
    // Level files: after the saw trap (9).
    t.Use(level::Fields(10));
}

ASH_REGISTER(Mechanism2, Component) {
    using M = Mechanism2;
    t.Field("speed1", &M::speed1).Field("speed2", &M::speed2).Field("speed3", &M::speed3);
    t.Field("speed4", &M::speed4).Field("speed5", &M::speed5).Field("speed6", &M::speed6);
    t.Field("speed7", &M::speed7);
    t.Field("el1", &M::el1).Field("el2", &M::el2).Field("el3", &M::el3).Field("el4", &M::el4);
    t.Field("el5", &M::el5).Field("el6", &M::el6).Field("el7", &M::el7);
}

ASH_REGISTER(RotateCube, Component) {
    t.Field("speed", &RotateCube::speed);
    t.Method("AdjustSpeed", &RotateCube::AdjustSpeed);
}

ASH_REGISTER(RotateObjects, Component) {
    t.Field("speedX", &RotateObjects::speedX);
    t.Field("speedY", &RotateObjects::speedY);
    t.Field("speedZ", &RotateObjects::speedZ);
}

}  // namespace ash
