/*
 * Adds up the ground distance its object covers and sounds the clip at full strides, unless its
 * Enemy is dead.
 */
#include "enemies/EnemySteps.h"

#include "enemies/Enemy.h"
#include "platform/audio/Audio.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

#include <cmath>

namespace ash {

void EnemySteps::Start() {
    last_ = transform().position();
}

void EnemySteps::Update() {
    Vec3 now = transform().position();
    Vec3 moved = now - last_;
    // Updated ahead of the returns below, so a jump is dropped once and not measured again next
    // frame.
    last_ = now;
    moved.y = 0;
    float d = glm::length(moved);
    // A jump of several metres in one frame is a teleport or a load, not walking.
    if (d > 2.f) return;
    if (Enemy* e = GetComponent<Enemy>(); e && e->dead()) return;
    walked_ += d;
    if (walked_ < stride || stride <= 0) return;
    // Keeps the excess: at stride 1.4, a sum of 1.5 leaves 0.1 towards the next step.
    walked_ = std::fmod(walked_, stride);
    if (auto* s = GetComponent<AudioSource>(); s && s->isActiveAndEnabled() && clip) s->PlayOneShot(clip, volume);
}

ASH_REGISTER(EnemySteps, Component) {
    t.Field("clip", &EnemySteps::clip);
    t.Field("stride", &EnemySteps::stride);
    t.Field("volume", &EnemySteps::volume);
}

}  // namespace ash
