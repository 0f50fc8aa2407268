#include "player/PSI.h"

#include "flow/Vibration.h"
#include "hud/UI.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"

namespace ash {

void PSI::ChangePSI(std::string name) {
    const Sprite* icon = name == "EnergyShot"  ? &energyShotIcon
                         : name == "BreakMind" ? &breakMindIcon
                         : name == "HellFire"  ? &hellfireIcon
                                               : nullptr;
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
}

}  // namespace ash
