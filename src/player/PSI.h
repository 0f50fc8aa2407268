#pragma once
// The player's PSI powers: which are owned, their strengths from the game state, and the one selected
// for the HUD's PSI button. Every use costs 10 energy (one displayed point); a use whose conditions
// fail costs nothing.
#include "platform/audio/AudioClip.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace ash {

class Enemy;
class Player;

class PSI : public SingleInstance<PSI> {
  public:
    static constexpr const char* kTypeName = "PSI";
    static constexpr float kCost = 10;
    static constexpr float kEffectHeight = 1.5f;  // effects float this far above their enemy
    static constexpr float kHellfireRadius = 8;

    std::string activePsi;  // "", "EnergyShot", "BreakMind" or "HellFire"
    bool energyShot = false;
    float energyShotDamage = 0;
    Sprite energyShotIcon;
    bool breakMind = false;
    float breakMindTimer = 0;
    Sprite breakMindIcon;
    bool hellfire = false;
    float hellfireDamage = 0;
    Sprite hellfireIcon;

    // Selects a power by name and shows it on the HUD's PSI button; other names select nothing.
    void ChangePSI(std::string name);
    // Casts the selected power.
    void UsePSI();
    // A delayed blast on the enemy under the aim.
    void ActivateEnergyShot();
    // Freezes the enemy under the aim for breakMindTimer seconds (half of it for an enemy that keeps
    // animating while far away).
    void ActivateBreakMind();
    // Burns every living enemy within kHellfireRadius of the player.
    void ActivateHellfire();

  private:
    Player* Caster() const;
    bool CanPay(const Player& p) const;
    // The living enemy under the player's aim, or null.
    Enemy* AimedEnemy(const Player& p) const;
    // The effect `templateName` riding `enemy` above its head (a bare object when the HUD has none).
    GameObject* EffectOn(Enemy& enemy, const std::string& templateName, const char* fallbackName);
    // Pays for a use: energy, the casting flash, the cast sound, achievement progress.
    void Pay(Player& p, const AudioClipRef* castSound);
};

}  // namespace ash
