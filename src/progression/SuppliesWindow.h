#pragma once
// The HUD's small supplies window: restores a vital or fills a bag, a few times per level, from the
// allowances the upgrade window and the HUD's rescue buttons share. Game time keeps running.
#include "platform/audio/AudioClip.h"
#include "platform/core/SingleInstance.h"

#include <string>

namespace ash {

class SuppliesWindow : public SingleInstance<SuppliesWindow> {
  public:
    static constexpr const char* kTypeName = "SuppliesWindow";

    Ref<GameObject> noNeedInform;
    Ref<GameObject> window;  // the part shown and hidden; empty: this object
    AudioClipRef hpSound, mpSound, armorSound;

    void ShowWindow();
    void UpdateWindow();
    void ButtonRestoreHP();
    void ButtonRestoreMP();
    void ButtonRestoreARMOR();
    void ButtonRestorePISTOL();
    void ButtonRestoreSHOTGUN();
    void ButtonRestoreRIFLE();
    void GetSuppliesReward(std::string suppliesRewardIdent);
    void HideWindow();

  private:
    void Request(const std::string& ident);
};

}  // namespace ash
