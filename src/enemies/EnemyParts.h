#pragma once
// The small companions of an enemy: its sight box, its random body, and the relay through which
// the model's clips time the strikes.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Enemy;

// On the "Detector" child: the player entering the box engages the enemy and its party.
class EnemyDetector : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;

  private:
    Enemy* Owner() const;
};

// Gives the body one of `meshes` at random when created; an empty list keeps the body's mesh.
class EnemyModelVariants : public Component {
  public:
    Ref<MeshRenderer> meshRender;
    std::vector<std::string> meshes;

    void Awake() override;
};

// On the model child (a direct child of the enemy's root): forwards the clips' events to the
// parent's Enemy.
class AnimationEvent : public Component {
  public:
    void Awake() override;

    // 0 at the start of an attack clip, anything else at its end.
    void Attack(int32_t phase);
    // Non-zero while the hit reaction plays.
    void hit(int32_t phase);
    void AttackHit();
    void SecondAttackHit();
    void SpecialAttackHit();
    void BulletAttack();
    // The special attack's damage, `time` seconds after the event.
    void SpecialAttackDamage(float time);

  private:
    Enemy* Owner();
    Ref<Enemy> owner_;
};

}  // namespace ash
