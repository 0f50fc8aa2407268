/*
 * Flies a shot forward and settles what its first contact means. Flight begins once _process is
 * set, by Start or by StartMove, and Update then moves the object until its lifetime ends or a
 * collision reaches Contact. Both ways end in Finish, which clears work so that later updates and
 * collisions do nothing.
 */
#include "player/Mover.h"

#include "world/EnergyBattery.h"

#include "enemies/Enemy.h"
#include "hud/UI.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/physics/KinematicMover.h"
#include "player/Player.h"
#include "player/Handgun.h"

#include <string>

namespace ash {

void Mover::Start() {
    if (moveAfterStart) _process = true;
    // The player's own shots never stop on the player, whatever the template says.
    if (!isEnemyBullet)
        if (auto* km = GetComponent<KinematicMover>()) km->layerMask &= Layers::kPlayerProjectile;
}

void Mover::StartMove() {
    _process = true;
}

void Mover::Update() {
    if (!_process || !work) return;
    float dt = Time::deltaTime();
    _flightTime += dt;
    // Checked before moving, so the frame that reaches lifeTime adds no distance and ends without
    // effect or statistics.
    if (_flightTime >= lifeTime) {
        Finish(false);
        return;
    }
    Vec3 delta = transform().forward() * (speed * dt);
    if (auto* km = GetComponent<KinematicMover>())
        km->Move(delta);  // a collision on the way arrives as OnCollisionEnter
    else
        transform().SetPosition(transform().position() + delta);
}

void Mover::OnCollisionEnter(Collision& c) {
    // Further collisions of a finished shot stop here, so it damages and counts once.
    if (!work) return;
    Contact(c.gameObject());
}

void Mover::Contact(GameObject* other) {
    Handgun* owner = playerWeaponOwner.get();
    // The weapon may be unset or gone; damage still applies and only the counting is skipped.
    Handgun* stats = owner ? &owner->StatsOwner() : nullptr;
    // An enemy's bullet, or a contact without an object, shows the effect but deals no damage
    // here.
    if (!other || isEnemyBullet) {
        Finish(true);
        return;
    }
    if (other->CompareTag("Enemy")) {
        if (Enemy* e = other->GetComponentInParent<Enemy>()) {
            Player* p = Player::Instance();
            e->Hit(dmg, e->transform().position() + Vec3(0, 1, 0), p ? p->gameObject().name : "Player");
        }
        if (stats) ++stats->totalHit;
    } else if (other->CompareTag("EnergyBattery")) {
        if (auto* battery = other->GetComponentInParent<EnergyBattery>()) battery->Hit(dmg);
        if (stats) ++stats->totalHit;
    } else if (!other->CompareTag("Player")) {
        // Touching the player ends the shot as neither hit nor miss.
        if (stats) ++stats->totalMiss;
    }
    Finish(true);
}

void Mover::Finish(bool withEffect) {
    work = false;
    _process = false;
    // The effect is spawned without a parent, so it outlives the shot destroyed below.
    if (withEffect)
        if (UI* ui = UI::InstanceOrNull(); ui && !ui->energyShotHitFX.empty())
            if (GameObject* fx =
                    Content::Instantiate(ui->energyShotHitFX, transform().position(), Quat(1, 0, 0, 0)))
                Destroy(fx, kEffectLife);
    Destroy(&gameObject());
}

ASH_REGISTER(Mover, Component) {
    t.Field("work", &Mover::work);
    t.Field("isEnemyBullet", &Mover::isEnemyBullet);
    t.Field("moveAfterStart", &Mover::moveAfterStart);
    t.Field("dmg", &Mover::dmg);
    t.Field("speed", &Mover::speed);
    t.Field("lifeTime", &Mover::lifeTime);
    t.Field("playerWeaponOwner", &Mover::playerWeaponOwner, kRuntime);
    t.Field("_process", &Mover::_process, kRuntime);
    t.Field("_flightTime", &Mover::_flightTime, kRuntime);
    t.Method("StartMove", &Mover::StartMove);
}

}  // namespace ash
