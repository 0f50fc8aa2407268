/*
 * Connects an enemy's child objects to the Enemy on their direct parent. The detector turns the
 * player's entry into engagement of the enemy and then its party, while the relay passes clip
 * events on to the enemy's strike methods. The mesh picker works alone, once, at Awake.
 */
#include "enemies/EnemyParts.h"

#include "enemies/Enemy.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace ash {

Enemy* EnemyDetector::Owner() const {
    // Looks one level up only, so the detector has to be a direct child of the enemy; otherwise
    // the player's entry does nothing.
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<Enemy>() : nullptr;
}

void EnemyDetector::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Enemy* e = Owner();
    // An engaged enemy is skipped, so walking in and out of the box does not alert the party
    // again.
    if (!e || !e->isActiveAndEnabled() || e->dead() || e->agression) return;
    const std::string name = other.gameObject().name;
    e->SetAgression(name);
    e->PartyAttack(name);
}

void EnemyModelVariants::Awake() {
    MeshRenderer* r = meshRender.get();
    if (!r || meshes.empty()) return;
    // The upper bound is exclusive: three meshes give index 0, 1 or 2.
    const int i = Random::Range(0, static_cast<int>(meshes.size()));
    r->mesh = meshes[static_cast<size_t>(i)];
}

void AnimationEvent::Awake() {
    // Looks the enemy up early, so a misplaced model is reported at creation and not at its first
    // clip event.
    Owner();
}

Enemy* AnimationEvent::Owner() {
    if (Enemy* e = owner_.get()) return e;
    GameObject* parent = gameObject().parent();
    Enemy* e = parent ? parent->GetComponent<Enemy>() : nullptr;
    // A failure is not cached: each later event searches, and warns, again.
    if (!e) {
        Log::Warn("[AnimationEvent] {} has no enemy above it", gameObject().Path());
        return nullptr;
    }
    owner_ = e;
    return e;
}

void AnimationEvent::Attack(int32_t phase) {
    if (Enemy* e = Owner()) e->AttackPhase(phase);
}
void AnimationEvent::hit(int32_t phase) {
    if (Enemy* e = Owner()) e->HitPhase(phase);
}
void AnimationEvent::AttackHit() {
    if (Enemy* e = Owner()) e->AttackHit();
}
void AnimationEvent::SecondAttackHit() {
    if (Enemy* e = Owner()) e->SecondAttackHit();
}
void AnimationEvent::SpecialAttackHit() {
    if (Enemy* e = Owner()) e->SpecialAttackHit();
}
void AnimationEvent::BulletAttack() {
    // Creates the shot itself at this moment of the clip; Enemy's own BulletAttack is a different
    // method.
    if (Enemy* e = Owner()) e->CreateBullet();
}
void AnimationEvent::SpecialAttackDamage(float time) {
    if (Enemy* e = Owner()) e->SpecilAttackDamage(time);
}

ASH_REGISTER(EnemyDetector, Component) {}

ASH_REGISTER(EnemyModelVariants, Component) {
    t.Field("meshRender", &EnemyModelVariants::meshRender);
    t.Field("meshes", &EnemyModelVariants::meshes);
}

// Clips reach the relay by these names, so a rename here, even of case as in "hit", must be
// matched in the clips.
ASH_REGISTER(AnimationEvent, Component) {
    t.Method("Attack", &AnimationEvent::Attack);
    t.Method("hit", &AnimationEvent::hit);
    t.Method("AttackHit", &AnimationEvent::AttackHit);
    t.Method("SecondAttackHit", &AnimationEvent::SecondAttackHit);
    t.Method("SpecialAttackHit", &AnimationEvent::SpecialAttackHit);
    t.Method("BulletAttack", &AnimationEvent::BulletAttack);
    t.Method("SpecialAttackDamage", &AnimationEvent::SpecialAttackDamage);
}

}  // namespace ash
