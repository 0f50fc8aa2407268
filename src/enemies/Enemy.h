#pragma once
// An enemy of the level. The player's shots, melee strikes, powers, projectiles and traps reach it
// only through Hit. It stands or wanders until it sees the player or is hurt, alerts its party,
// then chases the player over the navigation mesh and strikes, shoots or casts within reach.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Animator;
class AudioSource;
class NavMeshAgent;
class Player;

class Enemy : public Component {
    // First in the object: an idle enemy's frame reads nothing else. Set while the enemy has
    // anything to do in a frame (engaged, animation awake, shield timing), clear once dead.
    bool awake_ = false;
    bool animatorAwake_ = false;  // what SetAnimatorOn last did

  public:
    enum class BehaviorType : int32_t { Stay = 0, Wander = 1, Patrol = 2 };

    static constexpr float kRunHealthShare = 0.4f;  // canRun and the super shield start at this share
    static constexpr float kBulletSpeed = 17;
    static constexpr float kBoomReach = 5;
    static constexpr float kBossShieldPeriod = 11;
    static constexpr float kDisableAnimatorDelay = 0.35f;
    static constexpr float kEnableAnimatorDelay = 0.4f;

    float maxHp = 100;
    float hp = 100;
    Ref<Animator> animator;
    // Animation goes to sleep shortly after creation and whenever the enemy leaves the
    // optimization zone unengaged.
    bool disableForOptimization = true;
    bool hitAnimation = true;
    int32_t hitPhase = 0;  // non-zero while the hit reaction plays
    Ref<Player> target;    // set once engaged, never cleared
    Ref<GameObject> detector;
    Ref<NavMeshAgent> agent;
    bool agression = false;  // engaged
    float moveSpeed = 2;
    bool canRun = false;
    float runSpeed = 4;
    BehaviorType behaviorType = BehaviorType::Wander;
    float wanderTimer = 1;
    float wanderRadius = 3;
    float detectDistance = 10;
    float partyDistance = 6;
    std::vector<Ref<Enemy>> partyList;
    bool bulletAttack = false;
    std::string bullet;  // bullet template (with EnemyBullet)
    Ref<GameObject> bulletPoint;
    float attackDistance = 2;
    float attackDamage = 5;
    float attackCooldown = 1;
    bool secondAttack = false;
    float secondAttackDistance = 2;
    float secondAttackDamage = 5;
    float secondAttackCooldown = 1;
    std::string fxAfterAttack;
    Ref<GameObject> fxPosition;
    bool noDamageFromSawTrap = false;
    bool superShield = false;
    bool boomDeath = false;
    std::string boomDeathFx;
    bool specialAttack = false;
    std::string specialAttackFx;
    Ref<GameObject> specialAttackPosition;
    AudioClipRef specialAttackSound;
    float specialAttackDamage = 10;
    float specialAttackCooldown = 5;
    float specialAttackDistance = 6;
    Ref<GameObject> dissolveObj;
    AudioClipRef hitSound, engageSound, attackSound, deathSound;
    bool isEndBoss = false;
    std::string mainBossMaterial, shieldBossMaterial;
    bool _bossShieldActive = false;
    float _bossShieldTimer = kBossShieldPeriod;
    bool _death = false;
    bool busy = false;       // an attack animation is playing
    bool breakMind = false;  // confused by a PSI power
    Ref<AudioSource> audio;
    float _cooldown = 0;
    float _wanderTimer = 1;
    bool persistLookAtPlayer = false;
    bool _superShieldActive = false;
    bool _superShieldUsed = false;
    float _superShieldTimer = 0;
    float _secondAttackCooldown = 0;
    float _specialAttackCooldown = 0;
    // Inside the optimization zone that follows the player.
    bool _inOptimizationZone = false;

    bool dead() const { return _death; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // `dmg` with blood at `bloodPoint`; `attacker` is "Player" for everything the player does, "trap"
    // for traps. Ignored once dead.
    virtual void Hit(float dmg, Vec3 bloodPoint, std::string attacker);
    virtual void SetAgression(std::string targetName);
    // Confusion: stops and neither chases nor attacks until cleared.
    virtual void SetBreakMind();
    virtual void ClearBreakMind();
    // Sizes the sight box; the editor calls it after moving or turning an enemy.
    virtual void CalculateDistanceDetect();

    void Initialize();
    void SetDifficult();
    void DisableAnimator();
    void EnableAnimator();
    void AddPartyMember();
    void MoveTo(Vec3 position);
    void StopMovement(Vec3 position);
    void PartyAttack(std::string targetName);

    void Attack();
    void BulletAttack();
    void SecondAttack();
    void SpecialAttack();
    void AttackHit();
    void SecondAttackHit();
    void SpecialAttackHit();
    void CreateBullet();
    // Delayed damage of the special attack, started by its clip.
    void SpecilAttackDamage(float time);
    void ActivateSuperShield();
    void DeActivateSuperShield();
    void SetBossShieldState();
    void SetBossStandartState();
    void Death(std::string killer);

    // The relay's animation events (AnimationEvent).
    void AttackPhase(int32_t phase);
    void HitPhase(int32_t phase) { hitPhase = phase; }

    // Restores a saved enemy (the save record's apply step): no sound, no party alert.
    void RestoreSaved(const Vec3& position, const Vec3& euler, float health, bool engaged, bool wasDead);

    bool animatorOn() const;
    // The optimization zone's wake-up: inside it the animation runs; leaving it unengaged, an enemy
    // with disableForOptimization goes back to sleep.
    void SetInOptimizationZone(bool inside);

  private:
    void SetAnimatorOn(bool on);
    void RefreshAwake();
    void SelectAttack();
    void FacePlayer();
    void Wander();
    void CountDownTimers(float dt);
    float DistanceToTarget() const;
    bool TargetAlive() const;
    void Trigger(const char* name);
    void PlayOnAudio(const AudioClipRef& clip);
    // The agent leaves the crowd while the enemy has nowhere to go: idle enemies cost no steering.
    void WakeAgent();
    void SleepAgentIfIdle();
    void SetBossMaterial(const std::string& material);
    Task DisableAnimatorRoutine();
    Task EnableAnimatorRoutine();
    Task SpecialDamageRoutine(float time);

    bool inert_ = false;  // in a scene without a level engine
};

namespace enemy {
// The content name of a template named in an enemy's data (bare names are looked up in the
// catalogue); "" when there is none, reported once.
std::string TemplateNamed(const std::string& name);
}  // namespace enemy

ASH_ENUM_NAMES(Enemy::BehaviorType, {0, "Stay"}, {1, "Wander"}, {2, "Patrol"});

}  // namespace ash
