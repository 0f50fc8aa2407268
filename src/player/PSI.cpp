/*
 * Casts the three powers the player can select. ChangePSI stores a name, UsePSI maps it to one of
 * the Activate methods, and each of those checks the caster and the energy, does its work and
 * calls Pay last, so an early return costs nothing. The two aimed powers take their enemy from the
 * player's targetEnemy and hang an effect object on it whose components carry the power on, while
 * hell fire deals its damage within the call. Without a HUD the powers still work, but without
 * icon, flash or sound.
 */
#include "player/PSI.h"

#include "enemies/Enemy.h"
#include "flow/Vibration.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Graphic.h"
#include "player/BreakMind.h"
#include "player/EnergyShot.h"
#include "player/Player.h"
#include "player/PsiTarget.h"
#include "progression/Achievements.h"
#include "world/DisableTimer.h"

namespace ash {

void PSI::ChangePSI(std::string name) {
    const Sprite* icon = name == "EnergyShot"  ? &energyShotIcon
                         : name == "BreakMind" ? &breakMindIcon
                         : name == "HellFire"  ? &hellfireIcon
                                               : nullptr;
    // An unknown name keeps the previous selection and button, though the vibration below still
    // runs.
    if (icon) {
        activePsi = name;
        if (UI* ui = UI::InstanceOrNull(); ui && ui->psiButton.get()) {
            if (GameObject* child = ui->psiButton->FindChild("Icon"))
                if (auto* image = child->GetComponent<Image>()) image->sprite = *icon;
            ui->psiButton->SetActive(true);
        }
    }
    flow::VibrateShortly();
}

void PSI::UsePSI() {
    if (activePsi == "EnergyShot")
        ActivateEnergyShot();
    else if (activePsi == "BreakMind")
        ActivateBreakMind();
    else if (activePsi == "HellFire")
        ActivateHellfire();
    else if (!activePsi.empty())
        Log::Warn("[PSI] no power called \"{}\"", activePsi);
}

Player* PSI::Caster() const {
    if (Player* p = GetComponent<Player>()) return p;
    return Player::Instance();
}

bool PSI::CanPay(const Player& p) const {
    // Exactly 10 energy is enough and leaves 0; 9.9 is refused.
    return !p._death && p.mp >= kCost;
}

Enemy* PSI::AimedEnemy(const Player& p) const {
    GameObject* aimed = p.targetEnemy.get();
    // The aim may rest on a child object of the enemy, so the component is looked up through the
    // parents.
    Enemy* enemy = aimed ? aimed->GetComponentInParent<Enemy>() : nullptr;
    return PsiCanReach(enemy) ? enemy : nullptr;
}

GameObject* PSI::EffectOn(Enemy& enemy, const std::string& templateName, const char* fallbackName) {
    GameObject& host = enemy.gameObject();
    Vec3 at = host.transform().position() + Vec3(0, kEffectHeight, 0);
    if (!templateName.empty())
        if (GameObject* fx = Content::Instantiate(templateName, at, Quat(1, 0, 0, 0), &host)) return fx;
    // A missing template must not cancel the power: the plain object made here carries the
    // components the callers add. They use the result without a null check, so this path has to
    // return an object.
    Log::Warn("[PSI] no effect template \"{}\" for {}; the power works unseen", templateName, fallbackName);
    GameObject* fx = GameObject::Create(fallbackName, &host);
    fx->transform().SetPosition(at);
    return fx;
}

void PSI::Pay(Player& p, const AudioClipRef* castSound) {
    // Conditions are not checked again here; callers must have passed CanPay first.
    p.ChangeEnergy(-kCost);
    if (UI* ui = UI::InstanceOrNull()) {
        if (!ui->magicFX.empty()) {
            // In front of the eyes, where the casting hand would be.
            Camera* cam = p.mainCamera.get();
            Vec3 at = cam ? cam->transform().position() + cam->transform().forward() * 0.8f
                          : p.transform().position() + Vec3(0, 0.7f, 0);
            if (!Content::Instantiate(ui->magicFX, at, p.transform().rotation()))
                Log::Warn("[PSI] no casting flash template \"{}\"", ui->magicFX);
        }
        // The sound belongs to the HUD object, so callers pass null when there is none.
        if (castSound)
            if (AudioSource* source = p.audioSource.get()) source->PlayOneShot(*castSound);
    }
    if (Achievements* a = Achievements::Instance()) a->AddAchievementProgress("Superman", 3);
}

void PSI::ActivateEnergyShot() {
    Player* p = Caster();
    if (!p || !CanPay(*p)) return;
    Enemy* enemy = AimedEnemy(*p);
    if (!enemy) return;
    UI* ui = UI::InstanceOrNull();
    GameObject* fx = EffectOn(*enemy, ui ? ui->energyShotFab : std::string(), "EnergyShot");
    EnergyShot* shot = fx->GetComponent<EnergyShot>();
    if (!shot) shot = fx->AddComponent<EnergyShot>();
    // Target and damage are set on each cast, whether the component came with the template or was
    // just added.
    shot->targetEnemy = enemy;
    shot->dmg = energyShotDamage;
    Pay(*p, ui ? &ui->energyShotCastSound : nullptr);
}

void PSI::ActivateBreakMind() {
    Player* p = Caster();
    if (!p || !CanPay(*p)) return;
    Enemy* enemy = AimedEnemy(*p);
    // An enemy already under this power is refused before Pay, so a second cast neither costs
    // energy nor extends the time.
    if (!enemy || enemy->breakMind) return;
    // An enemy that keeps animating while far away is the stronger kind: half the time.
    float duration = enemy->disableForOptimization ? breakMindTimer : breakMindTimer * 0.5f;
    enemy->SetBreakMind();
    UI* ui = UI::InstanceOrNull();
    GameObject* fx = EffectOn(*enemy, ui ? ui->breakMindFab : std::string(), "BreakMind");
    BreakMind* aura = fx->GetComponent<BreakMind>();
    if (!aura) aura = fx->AddComponent<BreakMind>();
    aura->targetEnemy = enemy;
    // A timer from the template is reused, but its action, start flag and time are overwritten
    // below. They must be set before startCorout, so that the countdown runs with this cast's
    // values.
    DisableTimer* timer = fx->GetComponent<DisableTimer>();
    if (!timer) {
        timer = fx->AddComponent<DisableTimer>();
        timer->stopCorout();  // it started on being added
    }
    // Destroying the aura is what clears the confusion, whatever the template says.
    timer->action = DisableTimer::Action::destroy;
    timer->startOnEnable = false;
    timer->time = duration;
    timer->startCorout();
    Pay(*p, ui ? &ui->breakMindCastSound : nullptr);
}

void PSI::ActivateHellfire() {
    Player* p = Caster();
    if (!p || !CanPay(*p)) return;
    UI* ui = UI::InstanceOrNull();
    Vec3 origin = p->transform().position();
    // The flames are only the visible part: with no template the damage and the cost still apply.
    if (ui && !ui->hellfireFab.empty())
        if (!Content::Instantiate(ui->hellfireFab, origin - Vec3(0, 1, 0), Quat(1, 0, 0, 0)))
            Log::Warn("[PSI] no hell fire template \"{}\"", ui->hellfireFab);
    const std::string& attacker = p->gameObject().name;
    // Sight boxes and wake-up zones are no part of an enemy's body.
    int mask = Layers::AllBut({Layers::EnemyDetector, Layers::OptimizationZone});
    for (Collider* c : Physics::OverlapSphere(origin, kHellfireRadius, mask)) {
        GameObject& go = c->gameObject();
        // Colliders of other objects in the sphere are skipped by tag before the costlier parent
        // lookup.
        if (!go.CompareTag("Enemy")) continue;
        Enemy* enemy = go.GetComponentInParent<Enemy>();
        if (!PsiCanReach(enemy)) continue;
        // An end boss takes only the share that EnergyShot defines, so changing that constant
        // changes hell fire too.
        float dmg = enemy->isEndBoss ? hellfireDamage * EnergyShot::kBossShare : hellfireDamage;
        enemy->Hit(dmg, enemy->transform().position() + Vec3(0, 1, 0), attacker);
    }
    // Hell fire needs no target, so it is paid for even when no enemy was in range.
    Pay(*p, ui ? &ui->hellfireCastSound : nullptr);
}

// The Activate methods are registered beside UsePSI; calling one by name casts that power whatever
// activePsi holds, with the same energy check.
ASH_REGISTER(PSI, Component) {
    t.Field("activePsi", &PSI::activePsi);
    t.Field("energyShot", &PSI::energyShot);
    t.Field("energyShotDamage", &PSI::energyShotDamage);
    t.Field("energyShotIcon", &PSI::energyShotIcon);
    t.Field("breakMind", &PSI::breakMind);
    t.Field("breakMindTimer", &PSI::breakMindTimer);
    t.Field("breakMindIcon", &PSI::breakMindIcon);
    t.Field("hellfire", &PSI::hellfire);
    t.Field("hellfireDamage", &PSI::hellfireDamage);
    t.Field("hellfireIcon", &PSI::hellfireIcon);
    t.Method("ChangePSI", &PSI::ChangePSI);
    t.Method("UsePSI", &PSI::UsePSI);
    t.Method("ActivateEnergyShot", &PSI::ActivateEnergyShot);
    t.Method("ActivateBreakMind", &PSI::ActivateBreakMind);
    t.Method("ActivateHellfire", &PSI::ActivateHellfire);
}

}  // namespace ash
