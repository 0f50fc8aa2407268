// The enemy's declaration, with its part of a level save (the "EnemyObject" element) and of a level
// file (its behaviour).
#include "editor/LevelFile.h"
#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "player/Player.h"
#include "state/RecordHandlers.h"

namespace ash {

namespace {

// Holds the values of one record between Parse and Apply, so reading never touches the live enemy.
// The defaults remain for whatever was not read.
struct SavedEnemy {
    Vec3 position{0, 0, 0}, rotation{0, 0, 0};
    bool death = false;
    float health = 0;
    bool agression = false;
};

// Saves position, rotation as Euler angles, death, health and engagement. Cooldowns, shield state,
// confusion and maxHp are not written, so a change to those is not carried by this record. The
// names and value types must stay in step with Parse.
void Write(save::RecordWriter& w, const Enemy& e) {
    w.Vector("EnemyPosition", e.transform().position());
    w.Vector("EnemyRotation", e.transform().eulerAngles());
    w.Bool("Death", e._death);
    w.Float("Health", e.hp);
    w.Bool("Agression", e.agression);
}

void Parse(save::RecordReader& r, const Enemy&, SavedEnemy& s) {
    // The && chain reads in the order of Write and stops at the first read that yields false. If
    // "Death" fails, for instance, position and rotation are already filled, while health stays 0
    // and agression stays false.
    r.Vector("EnemyPosition", s.position) && r.Vector("EnemyRotation", s.rotation) &&
        r.Bool("Death", s.death) && r.Float("Health", s.health) && r.Bool("Agression", s.agression);
}

void Apply(Enemy& e, const SavedEnemy& s) {
    // Mind the argument order: engaged comes before dead, and as both are bool, swapping them
    // would still compile. The same goes for position and rotation, both Vec3.
    e.RestoreSaved(s.position, s.rotation, s.health, s.agression, s.death);
}

}  // namespace

// Registers the enemy's fields and methods by name and attaches its save and level handlers. The
// private flags awake_, animatorAwake_ and inert_ are not registered. The strings are separate
// from the C++ names, so renaming a member does not rename its entry.
ASH_REGISTER(Enemy, Component) {
    using E = Enemy;
    t.Field("maxHp", &E::maxHp);
    // Unlike the other values that change in play, hp has no kRuntime mark: it is a setting as
    // well as the current health, and the save record writes it separately.
    t.Field("hp", &E::hp);
    t.Field("animator", &E::animator);
    t.Field("disableForOptimization", &E::disableForOptimization);
    t.Field("hitAnimation", &E::hitAnimation);
    // kRuntime marks working state and links, as opposed to the settings around them.
    t.Field("hitPhase", &E::hitPhase, kRuntime);
    t.Field("target", &E::target, kRuntime);
    t.Field("detector", &E::detector, kRuntime);
    t.Field("agent", &E::agent, kRuntime);
    t.Field("agression", &E::agression, kRuntime);
    t.Field("moveSpeed", &E::moveSpeed);
    t.Field("canRun", &E::canRun);
    t.Field("runSpeed", &E::runSpeed);
    // Level files know this field as "behaviourType", while its registered name is "behaviorType";
    // the two spellings are not interchangeable.
    t.Field("behaviorType", &E::behaviorType, InLevel("behaviourType"));
    t.Field("wanderTimer", &E::wanderTimer);
    t.Field("wanderRadius", &E::wanderRadius);
    t.Field("detectDistance", &E::detectDistance);
    t.Field("partyDistance", &E::partyDistance);
    t.Field("partyList", &E::partyList, kRuntime);
    t.Field("bulletAttack", &E::bulletAttack);
    // Templates such as this one and the Fx fields are held by name, while the points they appear
    // at, such as bulletPoint, are object references.
    t.Field("bullet", &E::bullet);
    t.Field("bulletPoint", &E::bulletPoint);
    t.Field("attackDistance", &E::attackDistance);
    t.Field("attackDamage", &E::attackDamage);
    t.Field("attackCooldown", &E::attackCooldown);
    t.Field("secondAttack", &E::secondAttack);
    t.Field("secondAttackDistance", &E::secondAttackDistance);
    t.Field("secondAttackDamage", &E::secondAttackDamage);
    t.Field("secondAttackCooldown", &E::secondAttackCooldown);
    t.Field("fxAfterAttack", &E::fxAfterAttack);
    t.Field("fxPosition", &E::fxPosition);
    t.Field("noDamageFromSawTrap", &E::noDamageFromSawTrap);
    t.Field("superShield", &E::superShield);
    t.Field("boomDeath", &E::boomDeath);
    t.Field("boomDeathFx", &E::boomDeathFx);
    t.Field("specialAttack", &E::specialAttack);
    t.Field("specialAttackFx", &E::specialAttackFx);
    t.Field("specialAttackPosition", &E::specialAttackPosition);
    t.Field("specialAttackSound", &E::specialAttackSound);
    t.Field("specialAttackDamage", &E::specialAttackDamage);
    t.Field("specialAttackCooldown", &E::specialAttackCooldown);
    t.Field("specialAttackDistance", &E::specialAttackDistance);
    t.Field("dissolveObj", &E::dissolveObj);
    t.Field("hitSound", &E::hitSound);
    t.Field("engageSound", &E::engageSound);
    t.Field("attackSound", &E::attackSound);
    t.Field("deathSound", &E::deathSound);
    t.Field("isEndBoss", &E::isEndBoss);
    t.Field("mainBossMaterial", &E::mainBossMaterial);
    t.Field("shieldBossMaterial", &E::shieldBossMaterial);
    t.Field("_bossShieldActive", &E::_bossShieldActive, kRuntime);
    t.Field("_bossShieldTimer", &E::_bossShieldTimer, kRuntime);
    t.Field("_death", &E::_death, kRuntime);
    t.Field("busy", &E::busy, kRuntime);
    t.Field("breakMind", &E::breakMind, kRuntime);
    t.Field("audio", &E::audio, kRuntime);
    t.Field("_cooldown", &E::_cooldown, kRuntime);
    // The leading underscore separates the working value from its setting: wanderTimer and
    // _wanderTimer are two entries, and so are secondAttackCooldown and _secondAttackCooldown.
    t.Field("_wanderTimer", &E::_wanderTimer, kRuntime);
    t.Field("persistLookAtPlayer", &E::persistLookAtPlayer, kRuntime);
    t.Field("_superShieldActive", &E::_superShieldActive, kRuntime);
    t.Field("_superShieldUsed", &E::_superShieldUsed, kRuntime);
    t.Field("_superShieldTimer", &E::_superShieldTimer, kRuntime);
    t.Field("_secondAttackCooldown", &E::_secondAttackCooldown, kRuntime);
    t.Field("_specialAttackCooldown", &E::_specialAttackCooldown, kRuntime);
    t.Field("_inOptimizationZone", &E::_inOptimizationZone, kRuntime);

    // This and the next four methods are virtual, so a call through the registered pointer reaches
    // a derived enemy's override.
    t.Method("Hit", &E::Hit);
    t.Method("SetAgression", &E::SetAgression);
    t.Method("SetBreakMind", &E::SetBreakMind);
    t.Method("ClearBreakMind", &E::ClearBreakMind);
    t.Method("CalculateDistanceDetect", &E::CalculateDistanceDetect);
    t.Method("Initialize", &E::Initialize);
    t.Method("SetDifficult", &E::SetDifficult);
    t.Method("DisableAnimator", &E::DisableAnimator);
    t.Method("EnableAnimator", &E::EnableAnimator);
    t.Method("AddPartyMember", &E::AddPartyMember);
    t.Method("MoveTo", &E::MoveTo);
    t.Method("StopMovement", &E::StopMovement);
    t.Method("PartyAttack", &E::PartyAttack);
    t.Method("Attack", &E::Attack);
    t.Method("BulletAttack", &E::BulletAttack);
    t.Method("SecondAttack", &E::SecondAttack);
    t.Method("SpecialAttack", &E::SpecialAttack);
    // AttackPhase and HitPhase, which AnimationEvent also forwards to, have no entry here; the
    // relay calls them directly in C++.
    t.Method("AttackHit", &E::AttackHit);
    t.Method("SecondAttackHit", &E::SecondAttackHit);
    t.Method("SpecialAttackHit", &E::SpecialAttackHit);
    t.Method("CreateBullet", &E::CreateBullet);
    // The name is registered with the member's spelling, so a lookup by string has to use
    // "SpecilAttackDamage"; the relay's own entry is "SpecialAttackDamage".
    t.Method("SpecilAttackDamage", &E::SpecilAttackDamage);
    t.Method("ActivateSuperShield", &E::ActivateSuperShield);
    t.Method("DeActivateSuperShield", &E::DeActivateSuperShield);
    t.Method("SetBossShieldState", &E::SetBossShieldState);
    t.Method("SetBossStandartState", &E::SetBossStandartState);
    t.Method("Death", &E::Death);
    t.Method("animatorOn", &E::animatorOn);

    // Ties the three functions above to the "EnemyObject" element, with SavedEnemy as the type
    // passed from Parse to Apply.
    t.Use(save::Record<SavedEnemy>("EnemyObject", 100, Write, Parse, Apply));
    // The level file has its own handler, apart from the save record: a field added above does not
    // enter the save unless SavedEnemy, Write, Parse and Apply are extended too.
    t.Use(level::Fields(100));
}

}  // namespace ash
