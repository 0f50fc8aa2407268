/*
 * Moves the bullet forward each frame until its flight time runs out or it collides, and both ways
 * end in Finish. At the default speed of 17 and lifetime of 4 it covers about 68 units at most.
 */
#include "enemies/TurelBullet.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/KinematicMover.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"

namespace ash {

void TurelBullet::Update() {
    if (_done) return;
    float dt = Time::deltaTime();
    _flightTime += dt;
    if (_flightTime >= lifeTime) {
        Finish();
        return;
    }
    Vec3 delta = transform().forward() * (speed * dt);
    if (auto* km = GetComponent<KinematicMover>())
        km->Move(delta);  // what it runs into arrives as OnCollisionEnter
    else
        transform().SetPosition(transform().position() + delta);
}

// `_done` keeps a second contact, reported before the object is gone, from hurting the player
// twice.
void TurelBullet::OnCollisionEnter(Collision& c) {
    if (_done) return;
    GameObject* other = c.gameObject();
    // The tagged collider may be a child of the player, hence the search through the parents.
    // Anything else just stops the bullet.
    if (other && other->CompareTag("Player"))
        if (Player* p = other->GetComponentInParent<Player>()) p->Hit(dmg, owner.get());
    Finish();
}

void TurelBullet::Finish() {
    _done = true;
    Destroy(&gameObject());
}

ASH_REGISTER(TurelBullet, Component) {
    t.Field("owner", &TurelBullet::owner, kRuntime);
    t.Field("dmg", &TurelBullet::dmg);
    t.Field("speed", &TurelBullet::speed);
    t.Field("lifeTime", &TurelBullet::lifeTime);
    t.Field("_flightTime", &TurelBullet::_flightTime, kRuntime);
    t.Field("_done", &TurelBullet::_done, kRuntime);
}

}  // namespace ash
