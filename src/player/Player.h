#pragma once
// The player character of a level: vitals, damage and death, the firearms under "_weapon" and which
// of them is in hand, the centre-ray aim with auto-fire, the quick turn-about, the gamepad buttons and
// the per-frame loop. It copies the game state into itself when the level starts (Initialize).
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController.h"
#include "player/Handgun.h"
#include "platform/core/Math.h"
#include "platform/core/Coroutine.h"
#include "platform/core/SingleInstance.h"
#include "platform/physics/Physics.h"

#include <array>
#include <string>
#include <string_view>

namespace ash {

class AudioSource;
class Camera;
class FirstPersonController;
class Collider;
class Handgun;
class Item;
class Provider;

class Player : public SingleInstance<Player> {
  public:
    static constexpr const char* kTypeName = "Player";
    // The firearms under "_weapon", in the inventory's order.
    static constexpr std::array<const char*, 6> kWeaponNames{"Handgun", "Shotgun", "RedShotgun",
                                                             "Automat", "Plasmer", "Quasar"};
    static constexpr float kAimRayLength = 70;

    bool autoShooting = false;
    float maxHp = 100, hp = 100;
    float maxMp = 50, mp = 50;
    float maxArmor = 50, armor = 0;
    Ref<GameObject> activeWeapon;
    Ref<Handgun> activeWeaponComponent;
    bool shotgun = false, redShotgun = false, automat = false, plasmer = false, quasar = false;
    AudioClipRef hitSound;
    AudioClipRef deathSound;
    Ref<AudioSource> audioSource;
    Ref<Camera> mainCamera;
    Ref<GameObject> minimapMarker;
    Ref<FirstPersonController> fpsContoller;
    Ref<GameObject> targetEnemy;
    Quat endRotation{1, 0, 0, 0};
    RaycastHit aimRay;
    float aimRayDistance = 37.5f;
    bool _death = false;
    bool _rotateProcess = false;

    void Start() override;
    void Update() override;
    // Items and contact hazards, by the touched object's tag (PlayerPickups.cpp).
    void OnTriggerEnter(Collider& other) override;
    void PickUp(Item& item);
    // The one blow a hazard's tag deals on contact; 0 for any other tag.
    static float ContactDamage(std::string_view tag);

    // Vitals: every change is clamped to [0, maximum] and shown on the HUD.
    void SetHealth(float count);
    void ChangeHealth(float delta);
    void SetEnergy(float count);
    void ChangeEnergy(float delta);
    void SetArmor(float count);
    void ChangeArmor(float delta);
    void SetMaxHealth(float value) { maxHp = value; }
    void SetMaxEnergy(float value) { maxMp = value; }
    void SetMaxArmor(float value) { maxArmor = value; }

    // `attacker` may be null (a trap without an object); only an enemy's blow offers resurrection.
    void Hit(float damage, GameObject* attacker);
    void Death();
    void Initialize();

    void ChangeWeapon(std::string name);
    void LoadCharacter(std::string name) { ChangeWeapon(std::move(name)); }
    void ChangeWeaponNext();
    void ChangeWeaponPrevious();
    void Rotate();
    void CheckBonusAmmoButton();
    void SetInfinityAmmoForAllWeapons();

    // The firearm object and component called `name` under "_weapon", or null.
    GameObject* Weapon(std::string_view name) const;
    Handgun* WeaponComponent(std::string_view name) const;
    // Whether the inventory offers `name` (with the red shotgun owned, "Shotgun" is not offered).
    bool Owns(std::string_view name) const;
    // Whether the player owns the firearm `name` in this level (the pistol always).
    bool HasWeapon(std::string_view name) const;

    // Shows the control layout of the "InterfaceStyle" preference and binds the HUD to it (also when
    // the settings change it during the level).
    void SelectInterfaceStyle();

  private:
    void ApplyPreferences();
    void LoadWeapons(const Provider& p);
    void LoadPsi(const Provider& p);
    void ShowSwitchButtons();
    void ChangeWeaponBy(int step);
    void Aim();
    void Turn();
    void Gamepad();
    void EndTurn();
    Task TurnTimeout();
    GameObject* WeaponGroup() const;
};

}  // namespace ash
