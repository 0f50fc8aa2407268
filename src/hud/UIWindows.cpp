// The windows the HUD opens over a level: upgrades and supplies.
#include "hud/UI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/SuppliesWindow.h"
#include "progression/UpgradeWindow.h"

namespace ash {

void UI::ShowUpgradeWindow() {
    if (UpgradeWindow* w = UpgradeWindow::Instance()) w->ShowWindow();
}

void UI::ShowSuppliesWindow() {
    GameObject* held = gameObject().FindChild("SuppliesWindow");
    SuppliesWindow* w = held ? held->GetComponent<SuppliesWindow>() : SuppliesWindow::Instance();
    if (w) w->ShowWindow();
}

void UI::HideHealthBonusButton() {
    if (GameObject* b = gameObject().FindChild("BonusHealthButton")) b->SetActive(false);
}

}  // namespace ash
