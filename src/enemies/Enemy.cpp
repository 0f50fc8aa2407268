/*
 * Runs an enemy from idling through combat to death. Update() works only while awake_ is set; once
 * there is a target it counts the cooldowns down and lets SelectAttack() walk closer or start an
 * attack. Starting an attack sets a cooldown and an animator trigger, while the damage is dealt by
 * separate methods such as AttackHit(), which measure the distance again. Hit() takes damage,
 * engages the enemy and its party, may raise a shield, and leads to Death(). The flags _death,
 * busy and target gate nearly every step, so their order of change matters.
 */
#include "enemies/Enemy.h"

#include "editor/LevelFile.h"
#include "enemies/BossDirector.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyDissolve.h"
#include "flow/LevelEngine.h"
#include "hud/UI.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "player/Handgun.h"
#include "player/Player.h"
#include "progression/Achievements.h"
#include "state/Provider.h"

#include <cmath>
#include <set>

namespace ash {

namespace {

constexpr float kDetectorHeight = 1.4f;
constexpr float kDetectorHeightScale = 0.2f;
constexpr float kAchievementSaveDelay = 3;
// Attacker name for trap damage: Hit() compares against it so that a trap hurts the enemy without
// alerting it.
constexpr const char* kTrap = "trap";
constexpr const char* kPlayer = "Player";
// The HUD's shared effects stand in for these when it names none.
constexpr const char* kFallbackBloodFx = "fx/Enemy_Blood";
constexpr const char* kFallbackSoulFx = "fx/Enemy_Soul";
constexpr const char* kFallbackBloodSound = "Hit_Enemy";

void Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation,
           GameObject* parent = nullptr) {
    // An empty or unknown name spawns nothing, so callers can pass optional effects unchecked.
    const std::string name = enemy::TemplateNamed(templateName);
    if (name.empty()) return;
    GameObject* fx = Content::Instantiate(name, position, rotation);
    if (fx && parent) fx->SetParent(parent, true);
}

// Easy (no scaling) without a game-state record.
Provider::GameDifficult Difficulty() {
    const Provider* p = Provider::InstanceOrNull();
    return p ? p->gameDifficult : Provider::GameDifficult::easy;
}

bool Loading() {
    // Death() asks this to tell a real kill from one replayed while a save loads.
    const Provider* p = Provider::InstanceOrNull();
    return p && p->loadProcess;
}

// base + trunc(base * percent / 100).
float Raised(float base, int percent) {
    // With base 15 and 25 percent the raise is 3.75, cut to 3, which gives 18.
    return base + std::trunc(base * static_cast<float>(percent) / 100.f);
}

}  // namespace

namespace enemy {

std::string TemplateNamed(const std::string& name) {
    if (name.empty()) return {};
    // A name that is already a template wins over the catalogue. If both fail the result is empty,
    // which callers must treat as nothing to spawn.
    if (Content::HasTemplate(name)) return name;
    // Another part's content may sit in a folder of its own: the catalogue knows bare names.
    std::string found = level::CatalogueTemplate(name);
    if (found.empty()) {
        // Shared by all enemies, so a missing name is logged once however many of them ask for it.
        static std::set<std::string> reported;
        if (reported.insert(name).second) Log::Warn("[Enemy] no template \"{}\"; it is left out", name);
    }
    return found;
}

}  // namespace enemy

// ---- creation ----------------------------------------------------------------------------------

void Enemy::Start() {
    // The detector is found and sized before the level check, so this happens in the editor's
    // scene as well.
    if (!detector) detector = gameObject().FindChild("Detector");
    CalculateDistanceDetect();
    if (!InPlayableLevel()) {
        // The editor's scene: placed enemies stay where they are put.
        inert_ = true;
        SetEnabled(false);
        return;
    }
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!audio)
        if (GameObject* a = gameObject().FindChild("Audio")) audio = a->GetComponent<AudioSource>();
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    // The flag has to mirror the animator's real state before RefreshAwake() reads it; otherwise
    // an enemy with a running animator would be skipped by Update().
    animatorAwake_ = animatorOn();
    RefreshAwake();
    Initialize();
    SetDifficult();
    if (disableForOptimization) DisableAnimator();
}

void Enemy::Initialize() {
    if (LevelEngine* level = LevelEngine::InstanceOrNull()) ++level->maxEnemy;
    const float s = Random::Range(0.f, 0.5f);
    // One random value drives both speeds so that steps and movement vary together: s = 0.4 adds
    // 0.4 to the agent's speed and 0.2 to the animator's.
    if (NavMeshAgent* a = agent.get()) a->speed = moveSpeed + s;
    if (Animator* an = animator.get()) an->speed += 0.5f * s;
    AddPartyMember();
    // The spread of up to 0.2 s either way keeps enemies with equal wanderTimer values from
    // setting off in step.
    _wanderTimer = wanderTimer + Random::Range(-0.2f, 0.2f);
    // Only a wanderer walks before it is engaged.
    if (behaviorType != BehaviorType::Wander) SleepAgentIfIdle();
}

void Enemy::SetDifficult() {
    int health = 0, damage = 0;
    switch (Difficulty()) {
        case Provider::GameDifficult::hard:
            health = 50, damage = 70;
            break;
        case Provider::GameDifficult::standart:
            health = 25, damage = 50;
            break;
        default:
            // Easy leaves before the last line, so hp keeps its own value there instead of being
            // filled up to maxHp.
            return;
    }
    // On hard a maxHp of 100 becomes 150 and an attackDamage of 10 becomes 17. Each call raises
    // the already raised values again, so this must run once per enemy; Start() does that.
    maxHp = Raised(maxHp, health);
    attackDamage = Raised(attackDamage, damage);
    specialAttackDamage = Raised(specialAttackDamage, damage);
    hp = maxHp;
}

void Enemy::CalculateDistanceDetect() {
    GameObject* d = detector.get();
    if (!d) d = gameObject().FindChild("Detector");
    if (!d) return;
    // From the enemy, not from the box the last sizing moved.
    const Transform& t = transform();
    const Vec3 origin = t.TransformPoint(Vec3(0, kDetectorHeight, 0));
    const Vec3 dir = t.forward();
    float length = detectDistance;
    RaycastHit hit;
    // An obstacle on the sight layers shortens the box, so the player is not noticed through it.
    // With detectDistance 10 and a wall 6 away, the z scale is 6 and the z offset 3, half the
    // length, which keeps the near end at the enemy.
    if (Physics::Raycast(origin, dir, hit, detectDistance, Layers::kSight, QueryTriggerInteraction::Ignore))
        length = hit.distance;
    d->transform().SetLocalScale(Vec3(1, kDetectorHeightScale, length));
    d->transform().SetLocalPosition(Vec3(0, kDetectorHeight, length / 2));
}

void Enemy::AddPartyMember() {
    // The centre is lifted one unit along the enemy's up axis, away from its origin.
    const Vec3 centre = transform().position() + transform().up();
    for (Collider* c :
         Physics::OverlapSphere(centre, partyDistance, Layers::kAll, QueryTriggerInteraction::Ignore)) {
        GameObject& go = c->gameObject();
        if (!go.CompareTag("Enemy")) continue;
        Enemy* e = go.GetComponentInParent<Enemy>();
        if (!e || e->dead()) continue;
        bool known = false;
        // An enemy with several colliders turns up once per collider in the overlap result; the
        // check keeps it to one entry.
        for (auto& m : partyList) known = known || m.get() == e;
        if (!known) partyList.emplace_back(e);
    }
}

// ---- animation and the agent's sleep ---------------------------------------------------------

bool Enemy::animatorOn() const {
    const Animator* a = animator.get();
    return a && a->enabled();
}

void Enemy::SetAnimatorOn(bool on) {
    if (Animator* a = animator.get()) a->SetEnabled(on);
    // False when there is no animator, even if on was requested, so a missing animator cannot keep
    // the enemy awake.
    animatorAwake_ = on && animator;
    RefreshAwake();
}

void Enemy::RefreshAwake() {
    // awake_ is a stored result, not computed on demand. Any code that changes _death, target,
    // animatorAwake_ or _superShieldActive has to call this afterwards, or Update() keeps acting
    // on the old state.
    awake_ = !_death && (target || animatorAwake_ || _superShieldActive);
}

void Enemy::DisableAnimator() {
    StartCoroutine(DisableAnimatorRoutine());
}

Task Enemy::DisableAnimatorRoutine() {
    co_await WaitForSeconds(kDisableAnimatorDelay);
    // Engaged (or woken by the zone) meanwhile: it stays awake.
    if (target || _death || _inOptimizationZone) co_return;
    SetAnimatorOn(false);
    SleepAgentIfIdle();
}

void Enemy::EnableAnimator() {
    StartCoroutine(EnableAnimatorRoutine());
}

Task Enemy::EnableAnimatorRoutine() {
    co_await WaitForSeconds(kEnableAnimatorDelay);
    SetAnimatorOn(true);
}

void Enemy::SetInOptimizationZone(bool inside) {
    // Recorded even for a dead enemy and before any other check, because DisableAnimatorRoutine()
    // reads it after its wait.
    _inOptimizationZone = inside;
    if (_death) return;
    if (inside) {
        SetAnimatorOn(true);
        if (behaviorType == BehaviorType::Wander) WakeAgent();
    } else if (disableForOptimization && !target) {
        SetAnimatorOn(false);
        SleepAgentIfIdle();
    }
}

void Enemy::WakeAgent() {
    if (NavMeshAgent* a = agent.get(); a && !a->enabled()) a->SetEnabled(true);
}

void Enemy::SleepAgentIfIdle() {
    // The checks sit here so that callers need not repeat them: an engaged enemy never loses its
    // agent through this method.
    if (target || _death) return;
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->SetEnabled(false);
}

// ---- every frame -------------------------------------------------------------------------------

void Enemy::Update() {
    if (!awake_) return;  // idle and asleep: the zone or a sighting wakes it
    const float dt = Time::deltaTime();
    // The shield blocks the hits that would engage the enemy: its time runs whatever the enemy does.
    if (_superShieldActive) {
        _superShieldTimer -= dt;
        if (_superShieldTimer <= 0) DeActivateSuperShield();
    }
    Animator* anim = animator.get();
    const bool animating = anim && anim->enabled();
    if (target) {
        // busy holds off a new choice while an attack clip plays, and breakMind suspends attacks.
        // TargetAlive() also guarantees the non-null target that SelectAttack() dereferences.
        if (!busy && agression && TargetAlive() && !breakMind) SelectAttack();
        // Reapplied each frame while health stays low, replacing the randomised speed set in
        // Initialize().
        if (canRun && hp <= kRunHealthShare * maxHp)
            if (NavMeshAgent* a = agent.get()) a->speed = runSpeed;
        CountDownTimers(dt);
        if (persistLookAtPlayer) FacePlayer();
        // The boss's shield countdown runs only while it has a target. Once the shield is up, the
        // _bossShieldActive check stops it from being raised again on each frame.
        if (isEndBoss) {
            if (_bossShieldTimer > 0) _bossShieldTimer -= dt;
            if (_bossShieldTimer <= 0 && !_bossShieldActive) SetBossShieldState();
        }
    } else if (animating && behaviorType == BehaviorType::Wander) {
        Wander();
    }
    // An animator that is off shows nothing: the parameter waits for it to wake.
    if (animating) {
        const NavMeshAgent* a = agent.get();
        anim->SetFloat("Speed", a && a->enabled() ? glm::length(a->velocity()) : 0.f);
    }
}

void Enemy::CountDownTimers(float dt) {
    if (_cooldown > 0) _cooldown -= dt;
    // The second and special timers run only for enemies that have those attacks.
    if (secondAttack && _secondAttackCooldown > 0) _secondAttackCooldown -= dt;
    if (specialAttack && _specialAttackCooldown > 0) _specialAttackCooldown -= dt;
}

void Enemy::Wander() {
    if (_wanderTimer > 0) {
        _wanderTimer -= Time::deltaTime();
        return;
    }
    const Vec3 own = transform().position();
    Vec3 destination;
    if (Provider* p = Provider::InstanceOrNull()) {
        destination = p->GetRadiusPosition(own, wanderRadius);
    } else {
        // Without a Provider the point lies on the circle itself: an angle of 90 degrees and a
        // radius of 5 give x + 5 with z practically unchanged.
        const float a = glm::radians(Random::value() * 360.f);
        destination = Vec3(own.x + std::sin(a) * wanderRadius, own.y, own.z + std::cos(a) * wanderRadius);
    }
    MoveTo(destination);
    _wanderTimer = wanderTimer + Random::Range(-0.2f, 0.2f);
}

float Enemy::DistanceToTarget() const {
    const Player* p = target.get();
    // Infinity makes every range check fail when there is no target, so callers need no separate
    // null test for the distance.
    return p ? glm::distance(transform().position(), p->transform().position()) : kInfinity;
}

bool Enemy::TargetAlive() const {
    const Player* p = target.get();
    return p && !p->_death;
}

void Enemy::FacePlayer() {
    const Player* p = target.get();
    if (!p) return;
    // At the enemy's own height: looking at a point on another level would tilt it.
    const Vec3 own = transform().position();
    Vec3 at = p->transform().position();
    at.y = own.y;
    // Directly above or below the player the flattened offset is about zero and gives no direction
    // to look in, so the heading stays.
    if (glm::length(at - own) > 1e-4f) transform().LookAt(at);
}

void Enemy::SelectAttack() {
    const float d = DistanceToTarget();
    const Vec3 playerPos = target->transform().position();
    const Vec3 own = transform().position();
    // A ready special attack comes before everything else. Until the player is within
    // specialAttackDistance the enemy only closes in, and it holds back its ordinary attack even
    // if that one is in reach.
    if (specialAttack && _specialAttackCooldown <= 0) {
        if (d <= specialAttackDistance) {
            StopMovement(own);
            FacePlayer();
            SpecialAttack();
        } else {
            MoveTo(playerPos);
        }
        return;
    }
    // The second attack fills the gap while the main one cools down. An enemy with specialAttack
    // set skips this branch altogether, even between two specials.
    if (!specialAttack && secondAttack && _cooldown > 0) {
        if (d <= secondAttackDistance) {
            StopMovement(own);
            if (_secondAttackCooldown <= 0) {
                FacePlayer();
                if (bulletAttack)
                    BulletAttack();
                else
                    SecondAttack();
            }
        } else {
            MoveTo(playerPos);
        }
        return;
    }
    // In range but still cooling down, the enemy stands and waits rather than pushing on into the
    // player.
    if (d <= attackDistance) {
        StopMovement(own);
        if (_cooldown <= 0) {
            FacePlayer();
            if (bulletAttack)
                BulletAttack();
            else
                Attack();
        }
    } else {
        MoveTo(playerPos);
    }
}

void Enemy::MoveTo(Vec3 position) {
    if (_death) return;
    // The agent may have been put to sleep while idle and has to be enabled before it is given a
    // path.
    WakeAgent();
    NavMeshAgent* a = agent.get();
    if (!a) return;
    a->SetIsStopped(false);
    a->SetDestination(position);
}

void Enemy::StopMovement(Vec3 position) {
    if (_death) return;
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) {
        a->SetIsStopped(true);
        // SelectAttack() calls this on every frame in range; the 0.5 threshold avoids setting a
        // new destination each time when the old one is already close.
        if (glm::length(a->destination() - position) > 0.5f) a->SetDestination(position);
    }
    if (Animator* an = animator.get()) an->SetFloat("Speed", 0);
}

// ---- noticing the player -----------------------------------------------------------------------

void Enemy::SetAgression(std::string /*targetName*/) {
    if (_death || inert_) return;
    // Both parts are needed: agression alone, without a target, still lets the enemy acquire the
    // player.
    if (agression && target) return;  // alerted once
    Player* p = Player::InstanceOrNull();
    if (!p) {
        Log::Warn("[Enemy] {} has no player to engage", gameObject().Path());
        return;
    }
    target = p;
    agression = true;
    RefreshAwake();
    PlayOnAudio(engageSound);
    // Once the enemy is engaged the detector has done its work.
    if (GameObject* d = detector.get()) d->SetActive(false);
    if (!animatorOn()) SetAnimatorOn(true);
    WakeAgent();
}

void Enemy::PartyAttack(std::string targetName) {
    // A copy: an alerted member's own state may change the list's owner meanwhile.
    const std::vector<Ref<Enemy>> party = partyList;
    for (const auto& m : party) {
        Enemy* e = m.get();
        if (!e || e->dead()) continue;
        // SetAgression() does not call PartyAttack() in turn, so an alert reaches this enemy's own
        // list and does not spread from party to party.
        e->SetAgression(targetName);
    }
}

void Enemy::SetBreakMind() {
    // Only the choice of attacks is suspended: in Update() the cooldowns keep running and the
    // enemy may still turn to face the player.
    breakMind = true;
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->SetIsStopped(true);
    if (Animator* an = animator.get()) an->SetFloat("Speed", 0);
}

void Enemy::ClearBreakMind() {
    // The agent stays stopped here; it moves again when the next MoveTo() releases it.
    breakMind = false;
}

// ---- attacks -----------------------------------------------------------------------------------

void Enemy::Trigger(const char* name) {
    if (Animator* a = animator.get()) a->SetTrigger(name);
}

void Enemy::PlayOnAudio(const AudioClipRef& clip) {
    if (!clip) return;
    if (AudioSource* a = audio.get(); a && a->isActiveAndEnabled()) a->PlayOneShot(clip);
}

void Enemy::Attack() {
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) {
        a->SetIsStopped(true);
        // The old path is dropped as well, so when AttackHit() releases the agent it does not walk
        // on to a stale destination.
        a->ResetPath();
    }
    // The cooldown counts from the start of the swing, not from the moment it lands. No damage is
    // dealt here; that is left to AttackHit().
    _cooldown = attackCooldown;
    PlayOnAudio(attackSound);
    Trigger("Attack");
}

void Enemy::BulletAttack() {
    _cooldown = attackCooldown;
    PlayOnAudio(attackSound);
    Trigger("BulletAttack");
}

void Enemy::SecondAttack() {
    _secondAttackCooldown = secondAttackCooldown;
    PlayOnAudio(attackSound);
    Trigger("SecondAttack");
}

void Enemy::SpecialAttack() {
    // Only the clip's end frees the enemy: without that clip it would wait for ever.
    Animator* a = animator.get();
    if (!a || !a->HasParameter("SpecialAttack")) {
        static std::set<std::string> reported;
        if (reported.insert(gameObject().name).second)
            Log::Warn("[Enemy] {} has a special attack but no special attack clip", gameObject().Path());
        // The cooldown is set here too. Without it SelectAttack() would pick the special attack on
        // every frame and never reach the ordinary one.
        _specialAttackCooldown = specialAttackCooldown;
        return;
    }
    busy = true;
    Trigger("SpecialAttack");
    _specialAttackCooldown = specialAttackCooldown;
    PlayOnAudio(specialAttackSound);
}

void Enemy::AttackPhase(int32_t phase) {
    // Phase 0 opens an attack and any other value closes it. Closing clears busy, which is what
    // lets Update() choose the next attack.
    if (phase == 0) {
        busy = true;
        if (specialAttack) persistLookAtPlayer = true;
    } else {
        busy = false;
        persistLookAtPlayer = false;
    }
}

void Enemy::AttackHit() {
    if (_death) return;
    // Measured again now: a player who stepped back in time is not hurt.
    if (DistanceToTarget() <= attackDistance && TargetAlive()) target->Hit(attackDamage, &gameObject());
    // The effect appears whether or not the blow landed, at fxPosition if set and otherwise at the
    // enemy itself.
    if (!fxAfterAttack.empty()) {
        const GameObject* at = fxPosition.get();
        Spawn(fxAfterAttack, at ? at->transform().position() : transform().position(),
              transform().rotation());
    }
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->SetIsStopped(false);
}

void Enemy::SecondAttackHit() {
    if (_death) return;
    if (DistanceToTarget() <= secondAttackDistance && TargetAlive())
        target->Hit(secondAttackDamage, &gameObject());
}

void Enemy::SpecialAttackHit() {
    // Shows the effect only; the special attack's damage comes through SpecilAttackDamage() after
    // its own delay.
    if (_death || specialAttackFx.empty()) return;
    const GameObject* at = specialAttackPosition.get();
    Spawn(specialAttackFx, at ? at->transform().position() : transform().position(), transform().rotation(),
          &gameObject());
}

void Enemy::SpecilAttackDamage(float time) {
    if (_death) return;
    StartCoroutine(SpecialDamageRoutine(time));
}

Task Enemy::SpecialDamageRoutine(float time) {
    co_await WaitForSeconds(time);
    // During the wait the enemy may have died or the player may have moved away or been killed, so
    // everything is tested again.
    if (!_death && DistanceToTarget() <= specialAttackDistance && TargetAlive())
        target->Hit(specialAttackDamage, &gameObject());
}

void Enemy::CreateBullet() {
    if (_death || bullet.empty()) return;
    if (!Content::HasTemplate(bullet)) {
        Log::Warn("[Enemy] {} shoots \"{}\", which is no template", gameObject().Path(), bullet);
        return;
    }
    const GameObject* muzzle = bulletPoint.get();
    const Vec3 from =
        muzzle ? muzzle->transform().position() : transform().TransformPoint(Vec3(0, 1.2f, 0.6f));
    GameObject* shot = Content::Instantiate(bullet, from, transform().rotation());
    if (!shot) return;
    if (EnemyBullet* b = shot->GetComponent<EnemyBullet>()) {
        b->owner = &gameObject();
        b->dmg = attackDamage;
        b->speed = kBulletSpeed;
    }
    // Aimed above the player's origin, not at the feet. With no target the bullet keeps the
    // enemy's own rotation.
    if (const Player* p = target.get())
        shot->transform().LookAt(p->transform().position() + Vec3(0, 0.7f, 0));
}

// ---- damage ------------------------------------------------------------------------------------

void Enemy::Hit(float dmg, Vec3 bloodPoint, std::string attacker) {
    // A delayed shot can still arrive after death: it must not replay the hit or the boom.
    if (_death || inert_) return;
    // A shielded hit ends here: it costs no health, makes no sound and does not alert the enemy.
    if (_superShieldActive || _bossShieldActive) return;
    hp -= dmg;
    if (!busy && hitAnimation && hitPhase == 0) Trigger("Hit");
    // _superShieldUsed limits the shield to one use. A killing blow passes this test as well, and
    // Death() then takes the shield down again.
    if (superShield && !_superShieldUsed && hp <= kRunHealthShare * maxHp) {
        ActivateSuperShield();
        _superShieldUsed = true;
    }
    PlayOnAudio(hitSound);
    const UI* ui = UI::InstanceOrNull();
    AudioClipRef blood = ui ? ui->bloodSound : nullptr;
    if (!blood) {
        std::string err;
        // A static local, so the fallback clip is loaded the first time it is needed and then
        // reused by all enemies.
        static AudioClipRef fallback = AudioClip::Load(kFallbackBloodSound, err);
        blood = fallback;
    }
    if (AudioSource* own = GetComponent<AudioSource>(); own && blood && own->isActiveAndEnabled())
        own->PlayOneShot(blood);
    Spawn(ui && !ui->bloodFx.empty() ? ui->bloodFx : std::string(kFallbackBloodFx), bloodPoint,
          Quat(1, 0, 0, 0));
    // This comes before the death check, so an enemy killed by its very first hit still alerts its
    // party and has a target for the explosion below.
    if (!agression && attacker != kTrap) {
        SetAgression(attacker);
        PartyAttack(attacker);
    }
    if (isEndBoss)
        if (BossDirector* d = BossDirector::Current()) d->SetBossHealth(maxHp > 0 ? hp / maxHp : 0);
    if (hp <= 0) {
        // The explosion deals half of attackDamage, and only while the player is alive and within
        // kBoomReach: an attackDamage of 20 costs 10.
        if (boomDeath) {
            if (TargetAlive() && DistanceToTarget() <= kBoomReach)
                target->Hit(0.5f * attackDamage, &gameObject());
            Spawn(boomDeathFx, transform().position() + Vec3(0, 1.5f, 0), Quat(1, 0, 0, 0));
        }
        Spawn(ui && !ui->soulDeathFX.empty() ? ui->soulDeathFX : std::string(kFallbackSoulFx),
              transform().position(), transform().rotation(), &gameObject());
        Death(attacker);
    }
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (_death) return;
    const GameObject& go = other.gameObject();
    float dmg = 0;
    if (go.CompareTag("SmokeTrap"))
        dmg = 5;
    else if (go.CompareTag("FireTrap"))
        dmg = 10;
    else if (go.CompareTag("SawTrap") && !noDamageFromSawTrap)
        dmg = 5;
    // An untagged collider leaves dmg at 0 and is ignored. The blood point is one unit above the
    // enemy's origin.
    if (dmg > 0) Hit(dmg, transform().position() + Vec3(0, 1, 0), kTrap);
}

void Enemy::ActivateSuperShield() {
    _superShieldActive = true;
    // A trap can trigger the shield on a sleeping enemy without engaging it. Waking it is what
    // lets Update() count the shield down.
    RefreshAwake();
    switch (Difficulty()) {
        case Provider::GameDifficult::hard:
            _superShieldTimer = 7;
            break;
        case Provider::GameDifficult::standart:
            _superShieldTimer = 6.2f;
            break;
        default:
            _superShieldTimer = 5.3f;
            break;
    }
    if (GameObject* s = gameObject().FindChild("Shield")) s->SetActive(true);
}

void Enemy::DeActivateSuperShield() {
    _superShieldActive = false;
    RefreshAwake();
    if (GameObject* s = gameObject().FindChild("Shield")) s->SetActive(false);
}

void Enemy::SetBossMaterial(const std::string& material) {
    if (material.empty()) return;
    GameObject* body = gameObject().FindChild("model/Character");
    if (!body) return;
    for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) {
        // Every slot gets the same material: a renderer with three slots receives three copies,
        // and one with none gets a single slot.
        r->materials.assign(r->materials.empty() ? 1 : r->materials.size(), material);
        r->RestoreSharedMaterials();
    }
}

void Enemy::SetBossShieldState() {
    // No timer in Update() ends this shield. It holds until SetBossStandartState() is called,
    // which also starts the countdown to the next one.
    _bossShieldActive = true;
    SetBossMaterial(shieldBossMaterial);
    if (BossDirector* d = BossDirector::Current()) {
        d->ActivateMonitors();
        d->ShowHelp2();
    }
}

void Enemy::SetBossStandartState() {
    _bossShieldTimer = kBossShieldPeriod;
    _bossShieldActive = false;
    SetBossMaterial(mainBossMaterial);
}

// ---- death -------------------------------------------------------------------------------------

void Enemy::Death(std::string killer) {
    if (_death) return;
    // Counted for every death, including one restored from a save; the sound and achievements
    // below are skipped while loading.
    if (LevelEngine* level = LevelEngine::InstanceOrNull()) ++level->killEnemy;
    if (killer == kPlayer)
        if (Player* p = Player::InstanceOrNull())
            if (Handgun* w = p->activeWeaponComponent.get()) w->AddWeaponKillStatistic();
    const bool loading = Loading();
    if (!loading) {
        PlayOnAudio(deathSound);
        if (Achievements* a = Achievements::InstanceOrNull())
            for (const char* key : {"FirstBlood", "Butcher", "KillingMachine"})
                a->AddAchievementProgress(key, kAchievementSaveDelay);
    }
    if (!animatorOn()) SetAnimatorOn(true);  // the death clip must play
    // A reaction asked for in the same blow would take the body out of its death pose.
    if (Animator* a = animator.get())
        for (const char* t : {"Hit", "Attack", "BulletAttack", "SecondAttack", "SpecialAttack"})
            if (a->HasParameter(t)) a->ResetTrigger(t);
    Trigger("Death");
    if (_superShieldActive) DeActivateSuperShield();
    agression = false;
    for (Collider* c : gameObject().GetComponents<Collider>()) c->SetEnabled(false);
    if (AudioSource* own = GetComponent<AudioSource>()) own->SetEnabled(false);
    if (GameObject* d = detector.get()) d->SetActive(false);
    // Set before RefreshAwake(), which then clears awake_. From here on MoveTo(), Hit() and the
    // attack callbacks return at once.
    _death = true;
    busy = false;
    RefreshAwake();
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    if (boomDeath) {
        // An exploding enemy vanishes immediately, so there is no body left to dissolve.
        gameObject().SetActive(false);
    } else {
        EnemyDissolve* dissolve = nullptr;
        if (GameObject* d = dissolveObj.get()) dissolve = d->GetComponent<EnemyDissolve>();
        // dissolveObj comes first; the search through the children is the fallback when it is
        // unset or lacks the component.
        if (!dissolve) dissolve = GetComponentInChildren<EnemyDissolve>(true);
        if (dissolve) dissolve->StartFX();
    }
    // A save loaded with the boss dead must not end the game a second time.
    if (isEndBoss && !loading)
        if (BossDirector* d = BossDirector::Current()) d->EndGame();
    SetEnabled(false);
}

void Enemy::RestoreSaved(const Vec3& position, const Vec3& euler, float health, bool engaged, bool wasDead) {
    transform().SetPosition(position);
    transform().SetEulerAngles(euler);
    // An enabled agent tracks its own position, so setting the transform alone is not enough and
    // it has to be warped too.
    if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->Warp(position);
    hp = health;
    // Sets the engaged state directly instead of through SetAgression(), so loading a save does
    // not play the engage sound.
    if (engaged && !_death) {
        target = Player::InstanceOrNull();
        agression = true;
        RefreshAwake();
        if (GameObject* d = detector.get()) d->SetActive(false);
        WakeAgent();
        EnableAnimator();
    }
    if (wasDead) {
        // The empty killer name keeps the kill out of the player's weapon statistics. Hiding the
        // first child then removes the body at once.
        Death("");
        if (GameObject* first = gameObject().GetChild(0)) first->SetActive(false);
        partyList.clear();
    }
}

}  // namespace ash
