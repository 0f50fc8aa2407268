/*
 * Keeps the player's vitals, firearms, aim and turn-about for one level. Start fills in missing
 * component references, then Initialize applies preferences, copies the Provider state into the
 * player and its firearms, and puts one firearm in hand. Vitals go through clamping setters that
 * also refresh the HUD, and Hit feeds those setters and may end in Death. Firearm switches meet in
 * ChangeWeapon, which keeps activeWeapon and activeWeaponComponent in step. Update then aims,
 * advances a running turn and reads the gamepad each frame until _death is set.
 */
#include "player/Player.h"

#include "flow/SettingsKeys.h"

#include "enemies/Enemy.h"
#include "flow/LevelEngine.h"
#include "flow/Vibration.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Music.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"
#include "player/PlayerBlocks.h"
#include "state/Provider.h"
#include "player/Handgun.h"
#include "player/PSI.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {

// Returns a rotation at most maxDegrees from `from` on the way to `to`. A quaternion and its
// negative mean the same rotation, so the absolute dot product measures the shorter angle, and
// capping it at 1 keeps rounding from giving acos an invalid input. When 140 degrees remain and
// the limit is 40, the slerp fraction is 40 / 140, about 0.29.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float d = std::min(1.f, std::abs(glm::dot(from, to)));
    float angle = 2.f * std::acos(d) * math::kRad2Deg;
    // Returning the target itself makes the last step exact, and the zero test keeps the division
    // below from ever seeing a zero angle.
    if (angle <= maxDegrees || angle <= 0) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}
}  // namespace

GameObject* Player::WeaponGroup() const {
    return gameObject().FindChild("_weapon");
}

// Null is a normal result here: the group may be missing, the name empty or the firearm absent, so
// callers test it. Ownership plays no part; HasWeapon answers that.
GameObject* Player::Weapon(std::string_view name) const {
    GameObject* group = WeaponGroup();
    return group && !name.empty() ? group->FindChild(name) : nullptr;
}

Handgun* Player::WeaponComponent(std::string_view name) const {
    GameObject* go = Weapon(name);
    return go ? go->GetComponent<Handgun>() : nullptr;
}

bool Player::HasWeapon(std::string_view name) const {
    if (name == "Handgun") return true;
    if (name == "Shotgun") return shotgun;
    if (name == "RedShotgun") return redShotgun;
    if (name == "Automat") return automat;
    if (name == "Plasmer") return plasmer;
    if (name == "Quasar") return quasar;
    return false;
}

// Differs from HasWeapon only for "Shotgun". Initialize sets the shotgun flag whenever the red one
// is owned, so with both flags set HasWeapon("Shotgun") is true while this returns false.
bool Player::Owns(std::string_view name) const {
    if (name == "Shotgun") return shotgun && !redShotgun;
    return HasWeapon(name);
}

// References already assigned are kept; the lookups only fill the gaps. They must come before
// Initialize, which reaches the camera and the controller through them.
void Player::Start() {
    if (!audioSource)
        if (GameObject* a = gameObject().FindChild("Audio")) audioSource = a->GetComponent<AudioSource>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!fpsContoller) fpsContoller = GetComponent<FirstPersonController>();
    if (!mainCamera)
        if (GameObject* c = gameObject().FindChild("Camera/Camera")) mainCamera = c->GetComponent<Camera>();

    // The reward appears one unit below the player's position. Clearing the name afterwards makes
    // it a one-time gift, since the Provider would otherwise hand out the same item at the next
    // Start.
    if (Provider* p = Provider::Instance(); p && !p->pendingRewardItem.empty()) {
        Content::Instantiate(p->pendingRewardItem, transform().position() - Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        p->pendingRewardItem.clear();
    }
    Initialize();
}

// ---- vitals --------------------------------------------------------------------------------

void Player::SetHealth(float count) {
    // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined
    // when its bounds are reversed. SetEnergy and SetArmor rely on the same guard.
    hp = std::clamp(count, 0.f, std::max(0.f, maxHp));
    if (UI* ui = UI::Instance()) ui->UpdateHealthBar(hp, maxHp);
}

void Player::ChangeHealth(float delta) {
    SetHealth(hp + delta);
}

void Player::SetEnergy(float count) {
    mp = std::clamp(count, 0.f, std::max(0.f, maxMp));
    if (UI* ui = UI::Instance()) {
        // The button follows the clamped value, so spending more than is left gives exactly 0 and
        // disables it.
        if (mp > 0)
            ui->PsiButtonEnable();
        else
            ui->PsiButtonDisable();
        ui->UpdateEnergyBar(mp, maxMp);
    }
}

void Player::ChangeEnergy(float delta) {
    SetEnergy(mp + delta);
}

void Player::SetArmor(float count) {
    armor = std::clamp(count, 0.f, std::max(0.f, maxArmor));
    if (UI* ui = UI::Instance()) ui->UpdateArmorBar(armor, maxArmor);
}

void Player::ChangeArmor(float delta) {
    SetArmor(armor + delta);
}

// Armor takes 75 percent of a blow as far as it lasts, and health takes the rest. A blow of 40
// against 50 armor costs 30 armor and 10 health; against 10 armor it costs those 10 and 30 health.
// Damage is passed as a positive amount.
void Player::Hit(float damage, GameObject* attacker) {
    if (_death) return;
    // Health at 0 while alive: the resurrection offer is open and the game waits for the answer.
    if (hp <= 0) return;
    float healthDamage = damage;
    if (armor > 0) {
        float absorbed = damage * 75.f / 100.f;
        healthDamage = damage - absorbed;
        if (armor > absorbed) {
            ChangeArmor(-absorbed);
        } else {
            // What the armor could not cover returns to health, so the two losses still add up to
            // the full damage. This must read armor before the next line empties it.
            healthDamage += absorbed - armor;
            ChangeArmor(-armor);
        }
    }
    ChangeHealth(-healthDamage);

    if (AudioSource* a = audioSource.get(); a && hitSound) {
        a->pitch = Random::Range(0.8f, 1.1f);
        a->PlayOneShot(hitSound);
    }
    UI* ui = UI::Instance();
    if (ui) ui->ShowHitFX();
    flow::Vibrate(400);
    // The level's tally takes the whole blow, including the share absorbed by armor and any excess
    // beyond the remaining health.
    if (LevelEngine* level = LevelEngine::Instance()) level->getDamage += damage;

    Provider* p = Provider::Instance();
    // Offered from 60 percent of maximum health downwards, compared without a division so that a
    // maximum of 0 causes no trouble. With maxHp 100, a blow that leaves 60 shows the button and
    // one that leaves 61 does not.
    if (ui && p && hp * 100 <= maxHp * 60 && p->healthBonusLimit > 0) ui->ShowBonusHealthButton();
    if (hp <= 0) {
        // The search includes parents because the attacker passed in may be a child object of the
        // enemy. A null attacker counts as no enemy, so such a blow leads straight to Death.
        bool byEnemy = attacker && attacker->GetComponentInParent<Enemy>();
        if (p && p->resurrectBonusLimit > 0 && byEnemy) {
            if (ui) ui->ShowResurrectPanel();
        } else {
            Death();
        }
    }
}

void Player::Death() {
    // Makes a repeated call harmless: the sound, the panel and the stored death count happen once
    // for each death.
    if (_death) return;
    if (AudioSource* a = audioSource.get(); a && deathSound) a->PlayOneShot(deathSound);
    if (LevelEngine* level = LevelEngine::Instance())
        if (GameObject* music = level->gameObject().FindChild("Music"))
            if (auto* src = music->GetComponent<AudioSource>()) src->Stop();
    // The level's piece plays on the music player that carries music between scenes.
    if (MusicPlayer* player = MusicPlayer::Get(false)) player->CrossfadeTo(nullptr, 0, 0);
    if (UI* ui = UI::Instance()) ui->ShowDeathPanel();
    Prefs::SetInt("PLAYER_DEATH_COUNT", Prefs::GetInt("PLAYER_DEATH_COUNT", 0) + 1);
    _death = true;
}

// ---- initialisation ------------------------------------------------------------------------

void Player::ApplyPreferences() {
    MouseLook* look = fpsContoller ? fpsContoller->m_MouseLook.get() : GetComponent<MouseLook>();
    if (look) {
        look->smooth = Prefs::GetInt("CameraSmooth", 1) == 1;
        float sensitivity = Prefs::GetFloat("CameraSensetivity", 14);
        // The two divisors make vertical look slower than horizontal. The default of 14 gives 0.14
        // across and about 0.078 up and down.
        look->XSensitivity = sensitivity / 100.f;
        look->YSensitivity = sensitivity / 180.f;
        bool free = Prefs::GetInt("CameraMode", 1) != 0;
        // With CameraMode 0 both limits are 0, which leaves the X axis no range; any other value
        // allows 28.5 either way.
        look->MinimumX = free ? -28.5f : 0.f;
        look->MaximumX = free ? 28.5f : 0.f;
    }
    float view = Prefs::GetFloat("ViewDistance", 22);
    // The three distances are tied together: a view of 22 puts the far plane and the end of the
    // fog at 19 and the aim limit at 18. Enemies therefore stop counting as targets just before
    // they would be clipped or fully fogged, so change these offsets together.
    if (Camera* cam = mainCamera.get()) cam->farClipPlane = view - 3;
    if (RenderSettings* rs = RenderSettings::Current()) rs->fogEnd = view - 3;
    aimRayDistance = view - 4;
}

void Player::SelectInterfaceStyle() {
    UI* ui = UI::Instance();
    if (!ui) return;
    GameObject& root = ui->gameObject();
    autoShooting = Prefs::GetString("auto_fire", "False") == "True";

    if (GameObject* aims = root.FindChild("AIM"); aims && aims->childCount() > 0) {
        int index = Prefs::GetInt("AIM", 0);
        // A stored index can be negative or exceed the markers present. It falls back to 0 for
        // this run, and the preference itself is left as it was.
        if (index < 0 || static_cast<size_t>(index) >= aims->childCount()) {
            Log::Warn("[Player] AIM preference {} names no aim marker (there are {}); using 0", index,
                      aims->childCount());
            index = 0;
        }
        for (size_t i = 0; i < aims->childCount(); ++i)
            aims->GetChild(i)->SetActive(static_cast<int>(i) == index);
        ui->activeAim = aims->GetChild(static_cast<size_t>(index))->GetComponent<Image>();
    }

    bool ashvale = settings::InterfaceStyle() == settings::kAshvaleStyle;
    GameObject* chosen = root.FindChild(ashvale ? "Controller_AshvaleStyle" : "Controller_ClassicStyle");
    GameObject* other = root.FindChild(ashvale ? "Controller_ClassicStyle" : "Controller_AshvaleStyle");
    // The unused layout is hidden first, then the chosen one is shown and bound. `chosen` may be
    // null if the HUD lacks that layout, and BindController receives it either way.
    if (other) other->SetActive(false);
    if (chosen) chosen->SetActive(true);
    if (FirstPersonController* fps = fpsContoller.get()) fps->isAshvaleController = ashvale;
    ui->BindController(chosen);
}

// Copies each owned block of the state into its firearm, and into the block's twin where it has
// one, so both start with the same ammunition and speeds. A missing firearm is logged and skipped,
// and the others still load.
void Player::LoadWeapons(const Provider& p) {
    for (const WeaponBlock& b : kWeaponBlocks) {
        // A block without an ownership member is always loaded. The block tied to the shotgun flag
        // also loads when only the red shotgun is owned, matching the way Initialize sets the
        // player's own flags.
        bool owned = !b.owned || p.*b.owned || (b.owned == &Provider::shotgun && p.redShotgun);
        if (!owned) continue;
        for (const char* name : {b.weapon, b.twin}) {
            if (!name) continue;
            Handgun* h = WeaponComponent(name);
            if (!h) {
                Log::Error("[Player] {} has no firearm \"{}\" under _weapon", gameObject().Path(), name);
                continue;
            }
            h->maxAmmo = p.*b.max;
            h->SetAmmo(p.*b.bag);
            h->clipAmmo = p.*b.clip;
            h->SetCurrAmmo(p.*b.curr);
            h->rateOfFire = p.*b.speed;
            h->SetReloadingSpeed(p.*b.reload);
            // This compares pointers, not text, and works because `name` is a copy of b.weapon or
            // b.twin. The kill and shot counters go to the main firearm alone, so totals summed
            // over both twins would not count them twice.
            if (name == b.weapon) {
                h->totalKill = p.*b.kill;
                h->totalShoot = p.*b.shoot;
                h->totalHit = p.*b.hit;
                h->totalMiss = p.*b.miss;
            }
        }
    }
    ShowSwitchButtons();
}

void Player::ShowSwitchButtons() {
    if (shotgun || redShotgun || automat || plasmer || quasar)
        if (UI* ui = UI::Instance()) ui->ShowWeaponSwitchButtons();
}

// The order matters. Maximums are set before their values because the setters clamp: with maxHp
// still 100, a stored 140 of 150 would be cut to 100. Ownership flags come before ChangeWeapon,
// which refuses a firearm that HasWeapon denies.
void Player::Initialize() {
    ApplyPreferences();
    SelectInterfaceStyle();
    Provider* p = Provider::Instance();
    if (!p) {
        // Without a game state (a scene started on its own) the player keeps its configured kit.
        ChangeWeapon(activeWeapon ? activeWeapon->name : std::string("Handgun"));
        ShowSwitchButtons();
        return;
    }
    maxHp = p->maxHp;
    SetHealth(p->hp);
    maxMp = p->maxMp;
    SetEnergy(p->mp);
    maxArmor = p->maxArmor;
    SetArmor(p->armor);
    if (FirstPersonController* fps = fpsContoller.get()) fps->maxStamina = p->stamina;

    // Ownership first: the firearm in hand may be any owned one.
    shotgun = p->shotgun || p->redShotgun;
    redShotgun = p->redShotgun;
    automat = p->automat;
    plasmer = p->plasmer;
    quasar = p->quasar;
    ChangeWeapon(p->activeWeapon);
    LoadWeapons(*p);
    // The rates have just been loaded: the firearm in hand is ready as on any switch.
    if (Handgun* h = activeWeaponComponent.get()) h->_rateoffire = h->rateOfFire;

    LoadPsi(*p);

    const std::string& bonus = p->weaponForIncreasePower;
    // The bonus uses its own names, so "Pistol" has to be translated to "Handgun". A null result
    // means either no bonus or an unknown name, and only the unknown one is logged. The shotgun
    // bonus goes to both shotguns, so it holds whichever is in hand.
    const char* boosted = bonus == "Pistol"    ? "Handgun"
                          : bonus == "Automat" ? "Automat"
                          : bonus == "Plasmer" ? "Plasmer"
                          : bonus == "Quasar"  ? "Quasar"
                          : bonus == "Shotgun" ? "Shotgun"
                                               : nullptr;
    if (boosted) {
        if (Handgun* h = WeaponComponent(boosted)) h->AddBonusShootPower();
        if (bonus == "Shotgun")
            if (Handgun* h = WeaponComponent("RedShotgun")) h->AddBonusShootPower();
    } else if (!bonus.empty()) {
        Log::Warn("[Player] weaponForIncreasePower \"{}\" names no firearm", bonus);
    }
    if (p->infinityAmmoIsGet) SetInfinityAmmoForAllWeapons();
}

// Only skills the state owns are written; for the others the PSI component keeps its present
// values. The active skill is chosen last, after the flags and strengths are in place.
void Player::LoadPsi(const Provider& p) {
    if (p.energyShot || p.breakMind || p.hellFire)
        if (UI* ui = UI::Instance()) ui->ShowInventoryButton();
    PSI* psi = gameObject().GetComponent<PSI>();
    if (!psi) return;
    if (p.energyShot) {
        psi->energyShot = true;
        psi->energyShotDamage = p.energyShotDmg;
    }
    if (p.breakMind) {
        psi->breakMind = true;
        psi->breakMindTimer = p.breakMindTimer;
    }
    if (p.hellFire) {
        psi->hellfire = true;
        psi->hellfireDamage = p.hellFireDmg;
    }
    if (!p.activePSI.empty()) psi->ChangePSI(p.activePSI);
}

// ---- firearms ------------------------------------------------------------------------------

void Player::ChangeWeapon(std::string name) {
    if (!HasWeapon(name) || !Weapon(name)) {
        if (name != "Handgun")
            Log::Warn("[Player] cannot take \"{}\" in hand (not owned or no such firearm); taking the pistol",
                      name);
        name = "Handgun";
    }
    UI* ui = UI::Instance();
    // The outgoing firearm may be in the middle of a reload or a burst. Its flags and muzzle
    // effect are reset here, so it does not come back in that state when it is next taken in hand.
    if (Handgun* old = activeWeaponComponent.get()) {
        old->_reloading = false;
        old->_shooting = false;
        if (ParticleSystem* fx = old->muzzleEFFECT.get()) fx->gameObject().SetActive(false);
    }
    if (ui) {
        ui->SetShootButtonsInteractable(true);
        ui->HideReloadingSlider();
    }
    // Hiding every firearm, not just the old one, also corrects a scene that starts with several
    // active.
    for (const char* n : kWeaponNames)
        if (GameObject* w = Weapon(n)) w->SetActive(false);
    GameObject* w = Weapon(name);
    if (!w) {
        Log::Error("[Player] {} has no pistol under _weapon", gameObject().Path());
        activeWeapon = nullptr;
        activeWeaponComponent = nullptr;
        return;
    }
    w->SetActive(true);
    activeWeapon = w;
    activeWeaponComponent = w->GetComponent<Handgun>();
    if (Handgun* h = activeWeaponComponent.get()) {
        h->RefreshAmmoDisplay();
        if (ui)
            for (GameObject* b : {ui->mainShootButton.get(), ui->secondShootButton.get()})
                if (GameObject* icon = b ? b->FindChild("WeaponIcon") : nullptr)
                    if (Image* img = icon->GetComponent<Image>()) img->SetSprite(h->weaponIcon);
    }
    flow::VibrateShortly();
}

void Player::ChangeWeaponNext() {
    ChangeWeaponBy(1);
}

void Player::ChangeWeaponPrevious() {
    ChangeWeaponBy(-1);
}

// Steps through the inventory's own buttons, so the order and the offered firearms are those of
// the HUD, and the switch itself is left to the pressed button. The inventory is active only while
// this runs, and it is hidden at the end even if it was open before.
void Player::ChangeWeaponBy(int step) {
    UI* ui = UI::Instance();
    GameObject* inventory = ui ? ui->gameObject().FindChild("WeaponInventory") : nullptr;
    if (!inventory) {
        Log::Error("[Player] the HUD has no WeaponInventory");
        return;
    }
    inventory->SetActive(true);
    // The refresh has to come before the scan below, which takes only the buttons that are active.
    ui->UpdateInventory();

    std::vector<GameObject*> buttons;
    for (auto& child : inventory->children())
        if (child->activeSelf() && child->GetComponent<Button>())
            for (const char* n : kWeaponNames)
                if (child->name == std::string("Button") + n) buttons.push_back(child.get());
    if (!buttons.empty()) {
        std::string inHand = activeWeapon ? activeWeapon->name : std::string("Handgun");
        auto find = [&](const std::string& weapon) {
            for (size_t i = 0; i < buttons.size(); ++i)
                if (buttons[i]->name == "Button" + weapon) return static_cast<int>(i);
            return -1;
        };
        int at = find(inHand);
        // The inventory shows one button for the two shotguns: the red one's, once it is owned.
        if (at < 0 && inHand == "Shotgun") at = find("RedShotgun");
        if (at < 0) at = 0;
        int n = static_cast<int>(buttons.size());
        // In C++ the remainder of a negative number is negative, so n is added and the remainder
        // taken again. With 3 buttons, stepping back from 0 gives -1, then 2, the last button;
        // stepping on from 2 gives 0.
        int next = ((at + step) % n + n) % n;
        buttons[static_cast<size_t>(next)]->GetComponent<Button>()->Press();
    }
    inventory->SetActive(false);
}

// Offers ammunition only when every owned block is empty in both clip and bag. Twins count as one
// block, read through the main firearm if it exists. An owned block without a firearm component
// raises only `owned`, so the counts differ and nothing is offered.
void Player::CheckBonusAmmoButton() {
    int owned = 0, empty = 0;
    for (const WeaponBlock& b : kWeaponBlocks) {
        bool has = !b.owned || HasWeapon(b.weapon) || (b.twin && HasWeapon(b.twin));
        if (!has) continue;
        ++owned;
        Handgun* h = WeaponComponent(b.weapon);
        if (!h && b.twin) h = WeaponComponent(b.twin);
        if (h && h->currAmmo <= 0 && h->bagAmmo <= 0) ++empty;
    }
    if (owned == empty)
        if (UI* ui = UI::Instance()) ui->ShowBonusAmmoButton();
}

void Player::SetInfinityAmmoForAllWeapons() {
    // Unowned firearms are marked as well, because WeaponComponent does not look at ownership.
    for (const char* n : kWeaponNames)
        if (Handgun* h = WeaponComponent(n)) {
            h->infinityAmmo = true;
            h->RefreshAmmoDisplay();
        }
}

// ---- turn-about ----------------------------------------------------------------------------

void Player::Rotate() {
    // Multiplying on the right turns about the player's own up axis, not the world's.
    endRotation = transform().rotation() * math::AngleAxis(180, Vec3(0, 1, 0));
    if (FirstPersonController* fps = fpsContoller.get()) fps->SetEnabled(false);
    _rotateProcess = true;
    StartCoroutine(TurnTimeout());
}

// Bounds how long the controller can stay off. The coroutine is not cancelled when Turn finishes
// sooner, so EndTurn can run twice for one turn and must tolerate that.
Task Player::TurnTimeout() {
    co_await WaitForSeconds(0.2f);
    EndTurn();
}

void Player::EndTurn() {
    if (FirstPersonController* fps = fpsContoller.get()) {
        // Init is given the new body and camera transforms before the controller is enabled, so
        // that looking around continues from the new heading.
        if (MouseLook* look = fps->m_MouseLook.get(); look && mainCamera)
            look->Init(transform(), mainCamera->transform());
        fps->SetEnabled(true);
    }
    _rotateProcess = false;
}

void Player::Turn() {
    if (!_rotateProcess) return;
    // The limit of 40 degrees applies per frame and is not scaled by time. A half turn leaves 140,
    // 100, 60, 20 and then 0, so it takes five frames. Below about 25 frames per second the 0.2
    // second timeout comes first, and the player stays at the angle reached.
    Quat q = RotateTowards(transform().rotation(), endRotation, 40);
    transform().SetRotation(q);
    // The absolute value accepts either sign of the quaternion. The threshold is met within
    // roughly 0.16 degrees, and the exact target is then set so that no error remains.
    if (std::abs(glm::dot(transform().rotation(), endRotation)) > 0.999999f) {
        transform().SetRotation(endRotation);
        EndTurn();
    }
}

// ---- the loop ------------------------------------------------------------------------------

void Player::Aim() {
    Camera* cam = mainCamera.get();
    UI* ui = UI::InstanceOrNull();
    if (!cam || !cam->isActiveAndEnabled()) return;
    aimRay = RaycastHit{};
    bool onEnemy = Physics::Raycast(cam->transform().position(), cam->transform().forward(), aimRay,
                                    kAimRayLength, Layers::kShot) &&
                   aimRay.gameObject() && aimRay.gameObject()->CompareTag("Enemy") &&
                   aimRay.distance <= aimRayDistance;
    if (onEnemy) {
        targetEnemy = aimRay.gameObject();
        if (ui) ui->AimToRed();
        // Shoot is requested on every frame the enemy stays in the aim; nothing here spaces the
        // shots.
        if (autoShooting)
            if (Handgun* h = activeWeaponComponent.get()) h->Shoot();
    } else {
        targetEnemy = nullptr;
        if (ui) ui->AimToWhite();
    }
}

void Player::Gamepad() {
    UI* ui = UI::InstanceOrNull();
    if (!ui) return;
    // A press over a HUD element is ignored so that it does not also fire. The release below has
    // no such test, so a shot begun in the open can end anywhere.
    if (Input::GetJoystickButtonDown(0) && !EventSystem::IsPointerOverGameObject()) ui->ShootButtonDown();
    if (Input::GetJoystickButtonUp(0)) ui->ShootButtonUp();
    if (Input::GetJoystickButtonDown(1)) ui->ReloadButton();
    if (Input::GetJoystickButtonDown(2)) ui->UsePsi();
    // Button 3 (and T) turns round through the controller, which already answers it.
    if (Input::GetJoystickButtonDown(4)) {
        if (ui->itemSelectorOpen)
            ui->TakeItem(0);
        else
            ChangeWeaponPrevious();
    }
    if (Input::GetJoystickButtonDown(5)) {
        if (ui->itemSelectorOpen)
            ui->TakeItem(1);
        else
            ChangeWeaponNext();
    }
    if (Input::GetJoystickButtonDown(7)) {
        if (ui->menuOpen)
            ui->ContinueGame();
        else
            ui->ShowGameMenu();
    }
    if (Input::GetJoystickButtonDown(8)) ui->ClickOnRunButton();
}

void Player::Update() {
    if (_death) return;
    if (GameObject* marker = minimapMarker.get()) {
        marker->transform().SetPosition(transform().position() - Vec3(0, 1, 0));
        marker->transform().SetRotation(transform().rotation());
    }
    // Aim runs before Turn, so during a turn-about the ray uses the heading from before this
    // frame's step.
    Aim();
    Turn();
    Gamepad();
}

}  // namespace ash
