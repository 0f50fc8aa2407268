#pragma once
// The player's PSI powers: which are owned, their strengths from the game state, and the one selected
// for the HUD's PSI button.
#include "platform/core/SingleInstance.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace ash {

class PSI : public SingleInstance<PSI> {
  public:
    static constexpr const char* kTypeName = "PSI";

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
};

}  // namespace ash
