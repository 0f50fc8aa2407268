#pragma once
// The one weapon component of every firearm of the player (a child of the player's "_weapon"): shot
// timer, clip and bag, reload through the reload clip's events, ray or projectile shots, the pistol's
// melee strike, statistics and the HUD's ammunition display. The two shotguns share one clip, one bag
// and the shotgun's statistics.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace ash {

class Camera;
class ParticleSystem;

class Handgun : public Component {
  public:
    float damage = 10;
    float additionalDamage = 0;
    float rateOfFire = 0.1f;
    float reloadSpeed = 1;
    float additionalShootSpeed = 0;
    int32_t maxAmmo = 0;
    int32_t bagAmmo = 0;
    int32_t clipAmmo = 0;
    int32_t currAmmo = 0;
    bool infinityAmmo = false;
    AudioClipRef reloadSoundStart;
    AudioClipRef reloadSoundEnd;
    AudioClipRef shootSound;
    AudioClipRef extraSound;
    std::string reloadClip;  // the reload clip of the firearm's animation controller
    bool thisIsMainWeapon = false;
    Ref<ParticleSystem> muzzleEFFECT;
    std::string fxAfterShoot;  // template spawned at the muzzle on each shot
    std::string bullet;        // projectile template; empty: the firearm casts a ray
    Ref<GameObject> bulletPoint;
    std::string shakeAnimationName;
    Sprite weaponIcon;
    int32_t totalKill = 0;
    int32_t totalShoot = 0;
    int32_t totalHit = 0;
    int32_t totalMiss = 0;
    RaycastHit Hit;
    Ref<Camera> mainCamera;
    float _rateoffire = 0;
    bool _reloading = false;
    bool _shooting = false;

    static constexpr float kRayLength = 4000;
    static constexpr float kMeleeReach = 2.3f;
    static constexpr float kEffectLife = 3;  // seconds a spawned shell or smoke stays

    void OnEnable() override;
    void Update() override;

    void Shooting(bool enabled);
    void Shoot();
    void ReloadWeapon();
    void EndReloading();
    void EndReloadingSound();
    void PlayExtraSound();
    void MeleeAttack();
    void AddAmmo(int32_t count);
    void SetAmmo(int32_t count);
    void SetCurrAmmo(int32_t count);
    void SetReloadingSpeed(float speed);
    int32_t GetTotalAmmo() const { return currAmmo + bagAmmo; }
    void AddBonusShootPower();
    void ClearBonusShootPower();
    void AddWeaponKillStatistic();

    // Refreshes the fire buttons' texts and gauge (when in hand) and the inventory button (when open).
    void RefreshAmmoDisplay();

    // The other shotgun for a shotgun, else null; statistics are kept on the result of StatsOwner.
    Handgun* Twin() const;
    Handgun& StatsOwner();

  private:
    void FireRay(const Vec3& origin, const Vec3& direction);
    void FireProjectile();
    void Trigger(const char* name);
    void PlayOneShot(const AudioClipRef& clip);
    void CopyAmmoToTwin();
    bool InHand() const;
    Camera* ShotCamera() const;
};

}  // namespace ash
