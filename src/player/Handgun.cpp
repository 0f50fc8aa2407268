/*
 * Runs a weapon from trigger to damage. Shooting sets a flag, Update waits out the firing interval
 * and calls Shoot, and Shoot either spends a round as a ray or projectile, or deals with an empty
 * clip by reloading, switching weapon or a melee blow. A reload spans time: ReloadWeapon locks
 * firing through _reloading, and EndReloading moves the rounds and lifts the lock. Shotgun and
 * RedShotgun act as one weapon, so changes of ammo are mirrored to the sibling and statistics are
 * gathered on Shotgun.
 */
#include "player/Handgun.h"

#include "world/EnergyBattery.h"

#include "enemies/Enemy.h"
#include "flow/LevelEngine.h"
#include "hud/UI.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "player/Player.h"
#include "player/Mover.h"

#include <algorithm>

namespace ash {

namespace {
// A missing button, child or Text ends the chain quietly, so callers can pass layouts that lack
// some of the labels.
void SetText(GameObject* button, const char* child, const std::string& value) {
    GameObject* go = button ? button->FindChild(child) : nullptr;
    if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->SetText(value);
}

std::string PlayerName() {
    Player* p = Player::Instance();
    return p ? p->gameObject().name : std::string("Player");
}

// Energy batteries take plain damage, without the firearm's bonus.
void HitBattery(GameObject& go, float dmg) {
    if (auto* battery = go.GetComponentInParent<EnergyBattery>())
        battery->Hit(dmg);
    else
        Log::Warn("[Handgun] {} is tagged EnergyBattery but has no battery", go.Path());
}
}  // namespace

void Handgun::OnEnable() {
    // Starts with the interval already served, so a weapon just drawn need not wait before its
    // first shot.
    _rateoffire = rateOfFire;
}

void Handgun::Update() {
    // The timer stops counting once it has passed rateOfFire, and a held trigger fires on a frame
    // after that.
    if (_rateoffire <= rateOfFire)
        _rateoffire += Time::deltaTime();
    else if (_shooting)
        Shoot();
}

void Handgun::Shooting(bool enabled) {
    _shooting = enabled;
}

// Can also be called directly, so it checks the firing interval itself and does not count on
// Update. The empty clip is handled before that check, so a reload need not wait for the interval.
void Handgun::Shoot() {
    if (_reloading) return;
    if (currAmmo <= 0) {
        if (bagAmmo <= 0 && !infinityAmmo) {
            // With neither clip nor bag left the trigger is released, so a held button gives one
            // melee blow or one weapon change and not a stream of them.
            _shooting = false;
            if (!thisIsMainWeapon) {
                if (Player* p = Player::Instance()) p->ChangeWeapon("Handgun");
            } else if (_rateoffire >= rateOfFire) {
                // Starts just the animation; the damage is dealt in MeleeAttack.
                Trigger("MeleeAttack");
                _rateoffire = 0;
            }
        } else {
            ReloadWeapon();
        }
        return;
    }
    if (_rateoffire < rateOfFire) return;

    Trigger("Fire");
    PlayOneShot(shootSound);
    --currAmmo;
    // The sibling shares the same rounds, so its count drops along with this one.
    if (Handgun* twin = Twin()) --twin->currAmmo;
    if (currAmmo == 0)
        if (Player* p = Player::Instance()) p->CheckBonusAmmoButton();
    RefreshAmmoDisplay();
    // The next interval starts with a head start: rateOfFire 0.5 and additionalShootSpeed 0.1
    // leave 0.4 s to wait.
    _rateoffire = additionalShootSpeed;

    if (ParticleSystem* fx = muzzleEFFECT.get()) {
        fx->gameObject().SetActive(true);
        // Particles left from the previous shot are removed first, so the flash starts afresh in
        // rapid fire.
        fx->Clear();
        fx->Play();
    }
    GameObject* muzzle = bulletPoint.get();
    GameObject* group = gameObject().parent();
    Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
    Quat facing = group ? group->transform().rotation() : transform().rotation();
    if (!fxAfterShoot.empty())
        if (GameObject* fx = Content::Instantiate(fxAfterShoot, at, facing)) Destroy(fx, kEffectLife);

    // A weapon with a bullet template launches it from the muzzle. One without sends a ray from
    // the camera, so it hits what is in the middle of the view wherever the muzzle points.
    if (!bullet.empty()) {
        FireProjectile();
    } else if (Camera* cam = ShotCamera()) {
        FireRay(cam->transform().position(), cam->transform().forward());
    } else {
        Log::Error("[Handgun] {} has no camera to shoot from", gameObject().Path());
    }

    if (!shakeAnimationName.empty())
        if (Player* p = Player::Instance())
            if (auto* anim = p->GetComponent<Animation>()) anim->Play(shakeAnimationName);
    // Counts projectiles and rays alike, while this class counts hits and misses for rays alone.
    ++StatsOwner().totalShoot;
}

void Handgun::FireRay(const Vec3& origin, const Vec3& direction) {
    // Cleared first, so a ray that meets nothing does not leave the previous target in Hit.
    Hit = RaycastHit{};
    // Such a shot counts as neither hit nor miss, so totalShoot can be higher than totalHit and
    // totalMiss together.
    if (!Physics::Raycast(origin, direction, Hit, kRayLength, Layers::kShot)) return;  // open sky
    GameObject* target = Hit.gameObject();
    LevelEngine* level = LevelEngine::Instance();
    bool hit = false;
    if (target && target->CompareTag("Enemy")) {
        if (Enemy* enemy = target->GetComponentInParent<Enemy>())
            enemy->Hit(damage + additionalDamage, Hit.point, PlayerName());
        hit = true;
    } else if (target && target->CompareTag("EnergyBattery")) {
        HitBattery(*target, damage);
        hit = true;
    }
    // For RedShotgun this is the Shotgun beside it, so the pair shows one set of figures.
    Handgun& stats = StatsOwner();
    if (hit) {
        ++stats.totalHit;
        if (level) level->aimShot += 1;
    } else {
        ++stats.totalMiss;
        if (level) level->missShot += 1;
    }
}

void Handgun::FireProjectile() {
    GameObject* muzzle = bulletPoint.get();
    GameObject* group = gameObject().parent();
    Vec3 at = muzzle ? muzzle->transform().position() : transform().position();
    Quat facing = group ? group->transform().rotation() : transform().rotation();
    GameObject* shot = Content::Instantiate(bullet, at, facing);
    if (!shot) return;  // the template's fault is logged by the loader
    Mover* m = shot->GetComponent<Mover>();
    if (!m) {
        // The instance already exists at this point, so it is destroyed and not left lying at the
        // muzzle.
        Log::Error("[Handgun] projectile '{}' of {} has no Mover", bullet, gameObject().Path());
        Destroy(shot);
        return;
    }
    // Damage and owner are filled in before StartMove sets the projectile going. The damage is
    // fixed at launch, so a bonus that ends in flight does not change it.
    m->dmg = damage + additionalDamage;
    m->playerWeaponOwner = this;
    m->StartMove();
}

void Handgun::ReloadWeapon() {
    // Refuses when the clip is full, when there is nothing to load, or when a reload is already
    // running.
    if (currAmmo >= clipAmmo || (bagAmmo <= 0 && !infinityAmmo) || _reloading) return;
    PlayOneShot(reloadSoundStart);
    auto* anim = GetComponent<Animator>();
    // A missing Animator and a missing clip both come out negative and take the same immediate
    // path.
    float length = anim ? anim->ClipLength(reloadClip) : -1;
    if (length < 0) {
        // Without its clip no end event would ever come: the reload happens at once.
        Log::Error("[Handgun] {} has no reload clip \"{}\"", gameObject().Path(), reloadClip);
        // EndReloading returns at once unless this is set, and the clip would stay empty.
        _reloading = true;
        EndReloading();
        return;
    }
    anim->SetFloat("ReloadSpeed", reloadSpeed);
    anim->SetTrigger("Reload");
    UI* ui = UI::Instance();
    if (ui) ui->ShowReloadingSlider(reloadSpeed, length);
    _reloading = true;
    // The trigger has to be pressed again after the reload; firing does not resume by itself.
    _shooting = false;
    // EndReloading gives the buttons back, so each reload started here depends on that call.
    if (ui) ui->SetShootButtonsInteractable(false);
}

void Handgun::EndReloading() {
    // An event of an interrupted or foreign animation must not fill the clip.
    if (!_reloading) return;
    if (infinityAmmo) {
        currAmmo = clipAmmo;
    } else {
        // With a clip of 12 holding 5, need is 7. A bag of 4 gives 9 in the clip and 0 in the bag;
        // a bag of 20 gives 12 and 13.
        int32_t need = clipAmmo - currAmmo;
        if (bagAmmo < need) {
            currAmmo += bagAmmo;
            bagAmmo = 0;
        } else {
            currAmmo = clipAmmo;
            bagAmmo -= need;
        }
    }
    CopyAmmoToTwin();
    _reloading = false;
    // Done on the immediate path as well, where the buttons were not locked and the slider was not
    // shown.
    if (UI* ui = UI::Instance()) {
        ui->SetShootButtonsInteractable(true);
        ui->HideReloadingSlider();
    }
    RefreshAmmoDisplay();
}

void Handgun::EndReloadingSound() {
    PlayOneShot(reloadSoundEnd);
}

void Handgun::PlayExtraSound() {
    PlayOneShot(extraSound);
}

void Handgun::MeleeAttack() {
    Camera* cam = ShotCamera();
    if (!cam) return;
    RaycastHit h;
    // The ray runs the full shot length and the distance is tested afterwards, so an enemy beyond
    // kMeleeReach is found but not hurt.
    if (!Physics::Raycast(cam->transform().position(), cam->transform().forward(), h, kRayLength,
                          Layers::kMelee))
        return;
    GameObject* target = h.gameObject();
    if (!target || !target->CompareTag("Enemy") || h.distance > kMeleeReach) return;
    // Uses the same damage and bonus as a shot, but touches no ammo or shot statistics.
    if (Enemy* enemy = target->GetComponentInParent<Enemy>())
        enemy->Hit(damage + additionalDamage, h.point, PlayerName());
}

void Handgun::AddAmmo(int32_t count) {
    // Fills the bag and not the clip, up to the limit: with maxAmmo 120, a bag of 110 plus 30 ends
    // at 120.
    bagAmmo = std::min(maxAmmo, bagAmmo + count);
    CopyAmmoToTwin();
    RefreshAmmoDisplay();
    UI* ui = UI::Instance();
    if (InHand() && ui)
        if (GameObject* b = ui->mainShootButton.get())
            if (GameObject* text = b->FindChild("BagAmmo"))
                if (auto* pulse = text->GetComponent<Animation>()) pulse->Play();
    if (ui) ui->HideBonusAmmoButton();
}

void Handgun::SetAmmo(int32_t count) {
    // Replaces the bag's content where AddAmmo adds to it; the same upper limit holds.
    bagAmmo = std::min(maxAmmo, count);
    CopyAmmoToTwin();
    RefreshAmmoDisplay();
}

void Handgun::SetCurrAmmo(int32_t count) {
    // Taken as given, without a limit at clipAmmo.
    currAmmo = count;
    CopyAmmoToTwin();
    RefreshAmmoDisplay();
}

void Handgun::SetReloadingSpeed(float speed) {
    // Kept as well as sent on, because ReloadWeapon passes the stored value to the Animator at the
    // start of each reload.
    reloadSpeed = speed;
    if (auto* anim = GetComponent<Animator>()) anim->SetFloat("ReloadSpeed", speed);
}

void Handgun::AddBonusShootPower() {
    // Set from the base damage and not added up, so calling it twice gives the same bonus: damage
    // 40 gets 10 and shots deal 50.
    additionalDamage = damage * 0.25f;
}

void Handgun::ClearBonusShootPower() {
    additionalDamage = 0;
}

void Handgun::AddWeaponKillStatistic() {
    ++StatsOwner().totalKill;
}

void Handgun::RefreshAmmoDisplay() {
    UI* ui = UI::InstanceOrNull();
    if (!ui) return;
    std::string clip = std::to_string(currAmmo);
    std::string bag = std::to_string(bagAmmo);
    // The shoot buttons show the weapon in hand, so a change to another weapon's ammo must not
    // overwrite them.
    if (InHand()) {
        SetText(ui->mainShootButton.get(), "CurrAmmo", clip);
        SetText(ui->secondShootButton.get(), "CurrAmmo", clip);
        SetText(ui->mainShootButton.get(), "BagAmmo", infinityAmmo ? std::string() : bag);
        SetText(ui->secondShootButton.get(), "BagAmmo", bag);
        ui->UpdateMainShootButtonInfo(currAmmo, clipAmmo);
    }
    GameObject* inventory = ui->gameObject().FindChild("WeaponInventory");
    // The inventory label is written just while the inventory is showing, for example "12/48", or
    // "12" for infinite ammo.
    if (inventory && inventory->activeInHierarchy())
        SetText(inventory->FindChild("Button" + gameObject().name), "Text",
                infinityAmmo ? clip : clip + "/" + bag);
}

// Looks for the sibling by name under the same parent. Other weapons get null, which makes the
// mirroring in the ammo methods do nothing.
Handgun* Handgun::Twin() const {
    const std::string& n = gameObject().name;
    const char* other = n == "Shotgun" ? "RedShotgun" : n == "RedShotgun" ? "Shotgun" : nullptr;
    GameObject* group = gameObject().parent();
    if (!other || !group) return nullptr;
    GameObject* go = group->FindChild(other);
    return go ? go->GetComponent<Handgun>() : nullptr;
}

Handgun& Handgun::StatsOwner() {
    // Falls back to this weapon when RedShotgun has no Shotgun beside it, so the result is a valid
    // object either way.
    Handgun* twin = gameObject().name == "RedShotgun" ? Twin() : nullptr;
    return twin ? *twin : *this;
}

void Handgun::CopyAmmoToTwin() {
    if (Handgun* twin = Twin()) {
        twin->currAmmo = currAmmo;
        twin->bagAmmo = bagAmmo;
    }
}

void Handgun::Trigger(const char* name) {
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(name);
}

void Handgun::PlayOneShot(const AudioClipRef& clip) {
    if (!clip) return;
    AudioSource* src = GetComponent<AudioSource>();
    // A weapon without its own source plays through the player's.
    if (!src)
        if (Player* p = Player::InstanceOrNull()) src = p->audioSource.get();
    if (src) src->PlayOneShot(clip);
}

bool Handgun::InHand() const {
    Player* p = Player::InstanceOrNull();
    return p && p->activeWeaponComponent.get() == this;
}

Camera* Handgun::ShotCamera() const {
    // A camera set on the weapon goes before the main one.
    if (Camera* c = mainCamera.get()) return c;
    return Camera::main();
}

ASH_REGISTER(Handgun, Component) {
    t.Field("damage", &Handgun::damage);
    t.Field("additionalDamage", &Handgun::additionalDamage, kRuntime);
    t.Field("rateOfFire", &Handgun::rateOfFire);
    t.Field("reloadSpeed", &Handgun::reloadSpeed);
    t.Field("additionalShootSpeed", &Handgun::additionalShootSpeed);
    t.Field("maxAmmo", &Handgun::maxAmmo);
    t.Field("bagAmmo", &Handgun::bagAmmo);
    t.Field("clipAmmo", &Handgun::clipAmmo);
    t.Field("currAmmo", &Handgun::currAmmo);
    t.Field("infinityAmmo", &Handgun::infinityAmmo);
    t.Field("reloadSoundStart", &Handgun::reloadSoundStart);
    t.Field("reloadSoundEnd", &Handgun::reloadSoundEnd);
    t.Field("shootSound", &Handgun::shootSound);
    t.Field("extraSound", &Handgun::extraSound);
    t.Field("reloadClip", &Handgun::reloadClip);
    t.Field("thisIsMainWeapon", &Handgun::thisIsMainWeapon);
    t.Field("muzzleEFFECT", &Handgun::muzzleEFFECT);
    t.Field("fxAfterShoot", &Handgun::fxAfterShoot);
    t.Field("bullet", &Handgun::bullet);
    t.Field("bulletPoint", &Handgun::bulletPoint);
    t.Field("shakeAnimationName", &Handgun::shakeAnimationName);
    t.Field("weaponIcon", &Handgun::weaponIcon);
    t.Field("totalKill", &Handgun::totalKill, kRuntime);
    t.Field("totalShoot", &Handgun::totalShoot, kRuntime);
    t.Field("totalHit", &Handgun::totalHit, kRuntime);
    t.Field("totalMiss", &Handgun::totalMiss, kRuntime);
    t.Field("mainCamera", &Handgun::mainCamera);
    t.Field("_rateoffire", &Handgun::_rateoffire, kRuntime);
    t.Field("_reloading", &Handgun::_reloading, kRuntime);
    t.Field("_shooting", &Handgun::_shooting, kRuntime);
    // No method above calls EndReloadingSound, PlayExtraSound or MeleeAttack; these names let them
    // be reached from outside, so a changed string breaks whatever refers to it.
    t.Method("Shooting", &Handgun::Shooting);
    t.Method("Shoot", &Handgun::Shoot);
    t.Method("ReloadWeapon", &Handgun::ReloadWeapon);
    t.Method("EndReloading", &Handgun::EndReloading);
    t.Method("EndReloadingSound", &Handgun::EndReloadingSound);
    t.Method("PlayExtraSound", &Handgun::PlayExtraSound);
    t.Method("MeleeAttack", &Handgun::MeleeAttack);
    t.Method("AddAmmo", &Handgun::AddAmmo);
    t.Method("SetAmmo", &Handgun::SetAmmo);
    t.Method("SetCurrAmmo", &Handgun::SetCurrAmmo);
    t.Method("SetReloadingSpeed", &Handgun::SetReloadingSpeed);
    t.Method("GetTotalAmmo", &Handgun::GetTotalAmmo);
    t.Method("AddBonusShootPower", &Handgun::AddBonusShootPower);
    t.Method("ClearBonusShootPower", &Handgun::ClearBonusShootPower);
    t.Method("AddWeaponKillStatistic", &Handgun::AddWeaponKillStatistic);
}

}  // namespace ash
