/*
 * Drives a turret in one of two modes that share a single countdown, _cooldown, which Fire()
 * restarts on each attempt. Static mode shoots whenever the countdown has run out. Target mode
 * also needs the player within detectDistance and a ray along the head's forward that meets an
 * object tagged Player. Start() looks up the player and the head; while either is unset, Target
 * mode does nothing.
 */
#include "enemies/BlasterTurel.h"

#include "editor/LevelFile.h"
#include "enemies/Hazard.h"
#include "enemies/TurelBullet.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "player/Player.h"

#include <algorithm>

namespace ash {

float BlasterTurel::Cooldown() {
    // A configured 0 comes out as 0.05 s. This runs again on each shot, so reported_ keeps the
    // warning to one per turret.
    if (cooldown < kMinCooldown && !reported_) {
        reported_ = true;
        Log::Warn("[BlasterTurel] {}: cooldown {} is too short; it fires every {} s", gameObject().Path(),
                  cooldown, kMinCooldown);
    }
    return std::max(cooldown, kMinCooldown);
}

void BlasterTurel::Start() {
    Turel::Start();
    // The first shot comes one cooldown after the level starts.
    _cooldown = Cooldown();
    if (!_inLevel) return;
    if (Player* p = Player::InstanceOrNull()) player = &p->gameObject();
    head = gameObject().GetChild(0);
}

void BlasterTurel::Update() {
    if (!working || !_inLevel) return;
    float dt = Time::deltaTime();
    if (_cooldown > 0) _cooldown -= dt;
    if (workType == WorkType::Static) {
        if (_cooldown <= 0) Fire();
        return;
    }
    GameObject* target = player.get();
    GameObject* h = head.get();
    if (!target || !h) return;
    Vec3 from = h->transform().position();
    if (glm::distance(from, target->transform().position()) > detectDistance) return;
    // Turning ignores the cooldown, so the head keeps tracking between shots and the ray below
    // uses its new heading.
    TurnHead(dt);
    if (!Physics::Raycast(from, h->transform().forward(), hit, detectDistance)) return;
    GameObject* seen = hit.gameObject();
    if (!seen || !seen->CompareTag("Player") || _cooldown > 0) return;
    // Fire() gives the bullet the turret body's rotation, not the head's, so it has to be aimed
    // here.
    if (GameObject* bullet = Fire())
        bullet->transform().LookAt(target->transform().position() + Vec3(0, kAimHeight, 0));
}

void BlasterTurel::TurnHead(float dt) {
    Transform& h = head->transform();
    Vec3 v = player->transform().position() + Vec3(0, kAimHeight, 0) - h.position();
    Vec3 flat(v.x, 0, v.z);
    // Straight above or below the head there is no way to face: keep the heading.
    if (glm::length(flat) <= 1e-5f) return;
    Quat wanted = math::LookRotation(glm::normalize(flat));
    // With rotationSpeed 4 and a 0.02 s frame the head covers 0.08 of the remaining turn; the
    // clamp keeps a long frame from overshooting.
    h.SetRotation(glm::slerp(h.rotation(), wanted, std::clamp(rotationSpeed * dt, 0.f, 1.f)));
}

GameObject* BlasterTurel::Fire() {
    // Restarted before the template is looked up, so a missing one warns once per cooldown and not
    // on every frame.
    _cooldown = Cooldown();
    RestartClip(GetComponent<Animation>(), kShootClip);
    if (auto* source = GetComponent<AudioSource>()) source->Play();
    GameObject* from = bulletPoint.get() ? bulletPoint.get() : &gameObject();
    GameObject* bullet = bulletFab.empty() ? nullptr
                                           : Content::Instantiate(bulletFab, from->transform().position(),
                                                                  transform().rotation());
    if (!bullet) {
        Log::Warn("[BlasterTurel] {}: no bullet template \"{}\"", gameObject().Path(), bulletFab);
        return nullptr;
    }
    if (auto* b = bullet->GetComponent<TurelBullet>()) {
        b->owner = &gameObject();
        b->dmg = dmg;
        b->speed = kBulletSpeed;
    }
    return bullet;
}

void BlasterTurel::DisableTurel() {
    // A repeated call must not play the sound again.
    if (!working) return;
    working = false;
    PlayDeactivateSound();
}

void BlasterTurel::Refresh() {
    // Drops what is left of the old wait, so a changed cooldown counts from now.
    _cooldown = Cooldown();
}

ASH_REGISTER(BlasterTurel, Turel) {
    t.Field("workType", &BlasterTurel::workType, InLevel("workType"));
    t.Field("rotationSpeed", &BlasterTurel::rotationSpeed);
    t.Field("detectDistance", &BlasterTurel::detectDistance);
    t.Field("cooldown", &BlasterTurel::cooldown, InLevel("cooldown"));
    t.Field("dmg", &BlasterTurel::dmg);
    t.Field("bulletFab", &BlasterTurel::bulletFab);
    t.Field("bulletPoint", &BlasterTurel::bulletPoint);
    t.Field("_cooldown", &BlasterTurel::_cooldown, kRuntime);
    t.Field("player", &BlasterTurel::player, kRuntime);
    t.Field("head", &BlasterTurel::head, kRuntime);
    t.Method("Refresh", &BlasterTurel::Refresh);
    // After the mechanism (10) and the neon lamp (11), before the napalm turret (13).
    t.Use(level::Fields(12));
}

}  // namespace ash
