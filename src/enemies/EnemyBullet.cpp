/*
 * Moves a shot one step a frame and ends it once, either by age in Update or by contact in Impact.
 * The mover reports what it meets through the two callbacks, and both lead to Impact, which hurts
 * the player, leaves the hazard and effect and destroys the object. Update and Impact share
 * _process as a latch: whichever clears it first ends the shot, and later calls return at once.
 */
#include "enemies/EnemyBullet.h"

#include "enemies/Enemy.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/KinematicMover.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"

namespace ash {

namespace {

// What stops an enemy's shot: never its own kind, sight boxes, wake zones or pickups.
constexpr int kBulletStops =
    Layers::AllBut({Layers::Trigger, Layers::EnemyDetector, Layers::Pickup, Layers::Enemy,
                    Layers::OptimizationZone, Layers::EnemyProjectile, Layers::PlayerProjectile});

// An empty result from TemplateNamed means there is nothing to create, so an unknown name costs
// the shot its effect and nothing else.
void SpawnIfKnown(const std::string& name, const Vec3& at) {
    const std::string found = enemy::TemplateNamed(name);
    if (!found.empty()) Content::Instantiate(found, at, Quat(1, 0, 0, 0));
}

}  // namespace

void EnemyBullet::Start() {
    // Masking with &= can only take layers away, so a layer the mover already ignored stays
    // ignored.
    if (auto* km = GetComponent<KinematicMover>()) km->layerMask &= kBulletStops;
}

void EnemyBullet::Update() {
    if (!_process) return;
    const float dt = Time::deltaTime();
    _flightTime += dt;
    // Age is checked before the step, and expiry bypasses Impact: a shot that times out leaves no
    // effect and no floor hazard. With the defaults it covers about 17 * 6 = 102 units.
    if (_flightTime >= lifeTime) {
        _process = false;
        Destroy(&gameObject());
        return;
    }
    const Vec3 delta = transform().forward() * (speed * dt);
    if (auto* km = GetComponent<KinematicMover>())
        km->Move(delta);  // what it meets arrives as OnCollisionEnter or OnTriggerEnter
    else
        transform().SetPosition(transform().position() + delta);
}

void EnemyBullet::OnCollisionEnter(Collision& c) {
    Impact(c.gameObject());
}

void EnemyBullet::OnTriggerEnter(Collider& other) {
    // Only the player's body counts among volumes: the shot flies through sight boxes and zones.
    if (other.gameObject().CompareTag("Player")) Impact(&other.gameObject());
}

void EnemyBullet::Impact(GameObject* other) {
    // One move can report several contacts; only the first counts, so the player is not hurt twice
    // by one shot.
    if (!_process) return;
    _process = false;
    if (other && other->CompareTag("Player"))
        if (Player* p = other->GetComponentInParent<Player>()) p->Hit(dmg, owner.get());
    const Vec3 here = transform().position();
    // The hazard lies on the floor, not at the impact height: a hit at height 1.5 over a floor at
    // 0 puts it at 0.05. With no floor within the probe length it appears at the impact point.
    if (!floorTrapAfterDestroy.empty()) {
        RaycastHit floor;
        if (Physics::Raycast(here, Vec3(0, -1, 0), floor, kFloorProbeLength, Layers::kFloorProbe,
                             QueryTriggerInteraction::Ignore))
            SpawnIfKnown(floorTrapAfterDestroy, floor.point + Vec3(0, kFloorLift, 0));
        else
            SpawnIfKnown(floorTrapAfterDestroy, here);
    }
    SpawnIfKnown(effectAfterDestroy, here);
    Destroy(&gameObject());
}

ASH_REGISTER(EnemyBullet, Component) {
    t.Field("owner", &EnemyBullet::owner, kRuntime);
    t.Field("dmg", &EnemyBullet::dmg);
    t.Field("speed", &EnemyBullet::speed);
    t.Field("effectAfterDestroy", &EnemyBullet::effectAfterDestroy);
    t.Field("floorTrapAfterDestroy", &EnemyBullet::floorTrapAfterDestroy);
    t.Field("lifeTime", &EnemyBullet::lifeTime);
    t.Field("_process", &EnemyBullet::_process, kRuntime);
    t.Field("_flightTime", &EnemyBullet::_flightTime, kRuntime);
}

}  // namespace ash
