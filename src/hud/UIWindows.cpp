// The windows the HUD opens over a level: upgrades and supplies.
#include "hud/UI.h"

#include "flow/Vibration.h"
#include "platform/audio/Audio.h"
#include "platform/device/Analytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/SuppliesWindow.h"
#include "progression/UpgradeWindow.h"

namespace ash {

void UI::ShowUpgradeWindow() {
    // The transition object is switched off before the window opens; either one may be missing
    // without stopping the other step.
    if (GameObject* t = gameObject().FindChild("UpgradeWindowTransition")) t->SetActive(false);
    if (UpgradeWindow* w = UpgradeWindow::Instance()) w->ShowWindow();
}

void UI::ShowSuppliesWindow() {
    GameObject* held = gameObject().FindChild("SuppliesWindow");
    // The singleton is asked only when the HUD has no child of that name. A child without the
    // component gives null, and nothing opens.
    SuppliesWindow* w = held ? held->GetComponent<SuppliesWindow>() : SuppliesWindow::Instance();
    if (!w) return;
    w->ShowWindow();
    // Reached only once a window was found, so a failed lookup gives no sound, vibration or
    // report.
    if (auto* src = gameObject().GetComponent<AudioSource>(); src && menuButtonSound)
        src->PlayOneShot(menuButtonSound);
    flow::VibrateShortly();
    Analytics::Report("Show Supplies Window");
}

}  // namespace ash
